/*
 * Checks one expectation of a scenario against the World the last frame left: a panel slot, the
 * whole panel, the handle command, the module's version, or a file the scenario names. WhatIsUnmet
 * dispatches on the kind of Action and returns nothing when the expectation holds, or a message in
 * the language of the messages. File expectations go through FileUnmet, which classifies what
 * stands at the path, reads a key through the platform's profile reader, or compares whole bytes.
 * Contents reads files under the settings-file cap, and Differs turns a byte mismatch into the
 * first differing line.
 */
#include "expectations.h"

#include "platform/platform.h"
#include "tools/common/file_limits.h"
#include "tools/common/files.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/lang/lang.h"

namespace stand {
namespace {

namespace fs = std::filesystem;

// What an "expect file F exists|missing|directory" step found instead.
enum class There { File, Folder, Nothing, Other };
// Picks the message for what was wanted and what was found; Directory is the default case. The
// pairing where what was found matches what was wanted is never passed in, because FileUnmet
// returns before calling this whenever the state holds.
lang::Msg WhatIsThereInstead(ExpectFile::State wanted, There there) {
  switch (wanted) {
    case ExpectFile::State::Exists:
      return there == There::Folder    ? lang::Msg("stand.expect.should_be_file.folder")
             : there == There::Nothing ? lang::Msg("stand.expect.should_be_file.nothing")
                                       : lang::Msg("stand.expect.should_be_file.other");
    case ExpectFile::State::Missing:
      return there == There::File     ? lang::Msg("stand.expect.should_be_missing.file")
             : there == There::Folder ? lang::Msg("stand.expect.should_be_missing.folder")
                                      : lang::Msg("stand.expect.should_be_missing.other");
    default:
      return there == There::File      ? lang::Msg("stand.expect.should_be_folder.file")
             : there == There::Nothing ? lang::Msg("stand.expect.should_be_folder.nothing")
                                       : lang::Msg("stand.expect.should_be_folder.other");
  }
}

// The first line at which `got` differs from `want`, both shown.
std::string Differs(const std::string& shown, std::string_view got, std::string_view want) {
  // Walks the common prefix, counting lines from 1; start tracks the offset of the current line's
  // first byte. For example, with got "a=1\nb=2\n" and want "a=1\nb=3\n", the loop stops at i=6
  // after one newline, so line=2 and start=4.
  size_t line = 1, start = 0, i = 0;
  for (; i < got.size() && i < want.size() && got[i] == want[i]; ++i) {
    if (got[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto lineAt = [&](std::string_view text) {
    // A side that ends exactly where the differing line would begin is shown as end of file. For
    // example, with got "a\n" and want "a\nb", start is 2, so got shows end of file.
    if (start >= text.size()) return lang::Say("stand.expect.end_of_file");
    // When the last line has no newline, npos as the length takes the rest of the text. In the
    // example above, the search from 4 finds 7, so the lines shown are "b=2" and "b=3".
    const size_t end = text.find('\n', start);
    return lang::Say("stand.expect.line_text",
                     {{"text", tools::Echo(text.substr(
                                   start, end == std::string_view::npos ? end : end - start))}});
  };
  return lang::Say("stand.expect.bytes_differ",
                   {{"file", shown}, {"line", line}, {"got", lineAt(got)}, {"want", lineAt(want)}});
}

// The bytes of a file an expectation reads: only a regular file (a pipe
// would block, a device never end), and not past the cap; a read that
// fails is refused with its reason. Nothing when there is no file.
std::optional<std::string> Contents(const fs::path& path, const std::string& shown) {
  // Reads at most kLargestSettingsFile bytes. Each problem maps to one outcome: a missing file
  // gives nothing, a folder or non-regular file gives a refusal, and a failed read gives a refusal
  // with its reason.
  tools::WholeFile file = tools::ReadWholeFile(tools::Utf8Of(path), tools::kLargestSettingsFile);
  switch (file.problem) {
    case tools::FileProblem::None:
      break;
    case tools::FileProblem::Missing:
      return std::nullopt;
    case tools::FileProblem::Folder:
    case tools::FileProblem::NotRegular:
      throw ScenarioError(lang::Say("stand.expect.not_regular", {{"file", shown}}));
    case tools::FileProblem::Failed:
      throw ScenarioError(
          lang::Say("stand.expect.cannot_read", {{"file", shown}, {"why", file.error}}));
  }
  // A file past the cap is refused rather than compared. Shifting the cap right by 20 states it in
  // MiB for the message.
  if (file.larger) {
    throw ScenarioError(lang::Say("stand.expect.too_large",
                                  {{"file", shown}, {"mib", tools::kLargestSettingsFile >> 20}}));
  }
  return std::move(file.bytes);
}

std::optional<std::string> FileUnmet(const ExpectFile& e, const World& world) {
  // world.file maps the scenario's name to a path; messages show only its last component.
  const fs::path path = world.file(e.what->name);
  const std::string shown = tools::ShownPath(tools::Utf8Of(path.filename()));
  std::error_code error;
  switch (e.state) {
    case ExpectFile::State::Exists:
    case ExpectFile::State::Missing:
    case ExpectFile::State::Directory: {
      // These use the error_code overloads, so a failing query gives false instead of throwing.
      // The one error_code is overwritten by each call and never read.
      const bool isFile = fs::is_regular_file(path, error);
      const bool isDirectory = fs::is_directory(path, error);
      // symlink_status does not follow a link, so a link that leads nowhere counts as existing.
      // Missing is therefore unmet for it, and it is reported as Other.
      const bool exists = fs::exists(fs::symlink_status(path, error));
      const bool ok = e.state == ExpectFile::State::Exists    ? isFile
                      : e.state == ExpectFile::State::Missing ? !exists
                                                              : isDirectory;
      if (ok) return std::nullopt;
      // What is there instead: a file, a folder, nothing, or something else
      // (a pipe, a device, a link that leads nowhere).
      const There there = isFile        ? There::File
                          : isDirectory ? There::Folder
                          : exists      ? There::Other
                                        : There::Nothing;
      return lang::Say(WhatIsThereInstead(e.state, there), {{"file", shown}});
    }
    case ExpectFile::State::Holds: {
      // Calling Contents first means a missing file reads as absent, and a folder, device or
      // oversized file throws, all before the profile read.
      if (!Contents(path, shown)) return lang::Say("stand.expect.absent", {{"file", shown}});
      // A marker unlike the value wanted tells a missing key from a wrong one.
      const ExpectFile::What& w = *e.what;
      // XOR with a nonzero constant always changes the value, so the marker never equals the value
      // wanted. If the read leaves the marker, the key is reported missing; this includes a key
      // that holds exactly the marker's value.
      const int32_t marker = w.value ^ 0x5A5A5A5A;
      profile::ProfileInt entry{w.section.c_str(), w.key.c_str(), marker};
      // The profile reader is given the absolute path, not the one as the scenario names it.
      platform::ProfileReadInts(tools::Utf8Of(fs::absolute(path)).c_str(), {&entry, 1});
      if (entry.value == w.value) return std::nullopt;
      return lang::Say(entry.value == marker ? lang::Msg("stand.expect.key_missing")
                                             : lang::Msg("stand.expect.key"),
                       {{"file", shown},
                        {"section", tools::Echo(w.section)},
                        {"key", tools::Echo(w.key)},
                        {"got", entry.value},
                        {"want", w.value}});
    }
    case ExpectFile::State::Bytes: {
      const std::optional<std::string> got = Contents(path, shown);
      if (!got) return lang::Say("stand.expect.absent", {{"file", shown}});
      // Compares the whole contents byte for byte. Only on a mismatch is Differs asked to find the
      // first differing line.
      if (*got == e.what->bytes) return std::nullopt;
      return Differs(shown, *got, e.what->bytes);
    }
  }
  // Reached only for a state outside the listed cases.
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WhatIsUnmet(const Action& expectation, const World& world) {
  if (const auto* e = std::get_if<ExpectSlot>(&expectation)) {
    const int32_t got = world.panel[e->slot];
    // An ExpectSlot without a value means the slot must still hold what the scenario placed there,
    // that is, the module did not write it.
    if (!e->value) {
      if (got == world.placed[e->slot]) return std::nullopt;
      return lang::Say("stand.expect.slot_written",
                       {{"slot", e->slot}, {"got", got}, {"was", world.placed[e->slot]}});
    }
    if (got == *e->value) return std::nullopt;
    return lang::Say("stand.expect.slot", {{"slot", e->slot}, {"got", got}, {"want", *e->value}});
  }
  if (std::holds_alternative<ExpectPanelUntouched>(expectation)) {
    // Reports only the lowest-numbered slot whose value differs from what was placed.
    for (int s = 0; s < kPanelSlots; ++s) {
      if (world.panel[s] != world.placed[s]) {
        return lang::Say("stand.expect.panel_written",
                         {{"value", world.panel[s]}, {"slot", s}, {"held", world.placed[s]}});
      }
    }
    return std::nullopt;
  }
  if (const auto* e = std::get_if<ExpectCommand>(&expectation)) {
    // Checks fields in order and reports the first mismatch. Any field name other than brake,
    // power or reverser reads ConstantSpeed.
    for (const auto& [field, want] : e->fields) {
      const int32_t got = field == "brake"      ? world.command.Brake
                          : field == "power"    ? world.command.Power
                          : field == "reverser" ? world.command.Reverser
                                                : world.command.ConstantSpeed;
      if (got != want) {
        return lang::Say("stand.expect.command", {{"field", field}, {"got", got}, {"want", want}});
      }
    }
    return std::nullopt;
  }
  if (const auto* e = std::get_if<ExpectVersion>(&expectation)) {
    // version() asks the module each time this check runs.
    const int32_t got = world.version();
    if (got == e->value) return std::nullopt;
    return lang::Say("stand.expect.version", {{"got", got}, {"want", e->value}});
  }
  if (const auto* e = std::get_if<ExpectFile>(&expectation)) return FileUnmet(*e, world);
  // Any other Action is not an expectation, so it counts as met.
  return std::nullopt;
}

}  // namespace stand
