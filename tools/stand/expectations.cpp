#include "expectations.h"

#include "platform/platform.h"
#include "tools/common/file_limits.h"
#include "tools/common/files.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"

namespace stand {
namespace {

namespace fs = std::filesystem;

std::string ReadsOnlyFiles(const std::string& shown) {
  return shown +
         " is not a regular file (a folder, pipe or device): an \"expect file\" step reads only "
         "files";
}

std::string TooLarge(const std::string& shown) {
  return shown + " is " + tools::LargerThanAnySettingsFile() +
         ": an \"expect file\" step reads at most that";
}

std::string CannotRead(const std::string& shown, const std::string& why) {
  return "cannot read " + shown + " for an \"expect file\" step: " + why;
}

std::string Missing(const std::string& shown) { return shown + " does not exist"; }

// The first line at which `got` differs from `want`, both shown.
std::string Differs(const std::string& shown, std::string_view got, std::string_view want) {
  size_t line = 1, start = 0, i = 0;
  for (; i < got.size() && i < want.size() && got[i] == want[i]; ++i) {
    if (got[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  auto lineAt = [&](std::string_view text) {
    if (start >= text.size()) return std::string("the end of the file");
    const size_t end = text.find('\n', start);
    return "'" +
           tools::Echo(text.substr(start, end == std::string_view::npos ? end : end - start)) + "'";
  };
  return shown + " differs from the expected bytes at line " + std::to_string(line) +
         ": it holds " + lineAt(got) + " where " + lineAt(want) + " is expected";
}

// The bytes of a file an expectation reads: only a regular file (a pipe
// would block, a device never end), and not past the cap; a read that
// fails is refused with its reason. Nothing when there is no file.
std::optional<std::string> Contents(const fs::path& path, const std::string& shown) {
  tools::WholeFile file = tools::ReadWholeFile(tools::Utf8Of(path), tools::kLargestSettingsFile);
  switch (file.problem) {
    case tools::FileProblem::None:
      break;
    case tools::FileProblem::Missing:
      return std::nullopt;
    case tools::FileProblem::Folder:
    case tools::FileProblem::NotRegular:
      throw ScenarioError(ReadsOnlyFiles(shown));
    case tools::FileProblem::Failed:
      throw ScenarioError(CannotRead(shown, file.error));
  }
  if (file.larger) throw ScenarioError(TooLarge(shown));
  return std::move(file.bytes);
}

std::optional<std::string> FileUnmet(const ExpectFile& e, const World& world) {
  const fs::path path = world.file(e.what->name);
  const std::string shown = tools::ShownPath(tools::Utf8Of(path.filename()));
  std::error_code error;
  switch (e.state) {
    case ExpectFile::State::Exists:
    case ExpectFile::State::Missing:
    case ExpectFile::State::Directory: {
      const bool isFile = fs::is_regular_file(path, error);
      const bool isDirectory = fs::is_directory(path, error);
      const bool exists = fs::exists(fs::symlink_status(path, error));
      const bool ok = e.state == ExpectFile::State::Exists    ? isFile
                      : e.state == ExpectFile::State::Missing ? !exists
                                                              : isDirectory;
      if (ok) return std::nullopt;
      const char* want = e.state == ExpectFile::State::Exists    ? "a file"
                         : e.state == ExpectFile::State::Missing ? "missing"
                                                                 : "a directory";
      return shown + " should be " + want + ", but it " +
             (isFile        ? "is a file"
              : isDirectory ? "is a directory"
                            : "does not exist");
    }
    case ExpectFile::State::Holds: {
      if (!Contents(path, shown)) return Missing(shown);
      // A marker unlike the value wanted tells a missing key from a wrong one.
      const ExpectFile::What& w = *e.what;
      const int32_t marker = w.value ^ 0x5A5A5A5A;
      profile::ProfileInt entry{w.section.c_str(), w.key.c_str(), marker};
      platform::ProfileReadInts(tools::Utf8Of(fs::absolute(path)).c_str(), {&entry, 1});
      if (entry.value == w.value) return std::nullopt;
      return shown + " [" + tools::Echo(w.section) + "] " + tools::Echo(w.key) + " " +
             (entry.value == marker ? "is missing" : "is " + std::to_string(entry.value)) +
             ", expected " + std::to_string(w.value);
    }
    case ExpectFile::State::Bytes: {
      const std::optional<std::string> got = Contents(path, shown);
      if (!got) return Missing(shown);
      if (*got == e.what->bytes) return std::nullopt;
      return Differs(shown, *got, e.what->bytes);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WhatIsUnmet(const Action& expectation, const World& world) {
  if (const auto* e = std::get_if<ExpectSlot>(&expectation)) {
    const int32_t got = world.panel[e->slot];
    if (!e->value) {
      if (got == world.placed[e->slot]) return std::nullopt;
      return "slot " + std::to_string(e->slot) + " holds " + std::to_string(got) +
             ", but the module should not have written it (it was " +
             std::to_string(world.placed[e->slot]) + ")";
    }
    if (got == *e->value) return std::nullopt;
    return "slot " + std::to_string(e->slot) + " is " + std::to_string(got) + ", expected " +
           std::to_string(*e->value);
  }
  if (std::holds_alternative<ExpectPanelUntouched>(expectation)) {
    for (int s = 0; s < kPanelSlots; ++s) {
      if (world.panel[s] != world.placed[s]) {
        return "the module wrote " + std::to_string(world.panel[s]) + " into slot " +
               std::to_string(s) + " (it held " + std::to_string(world.placed[s]) + ")";
      }
    }
    return std::nullopt;
  }
  if (const auto* e = std::get_if<ExpectCommand>(&expectation)) {
    for (const auto& [field, want] : e->fields) {
      const int32_t got = field == "brake"      ? world.command.Brake
                          : field == "power"    ? world.command.Power
                          : field == "reverser" ? world.command.Reverser
                                                : world.command.ConstantSpeed;
      if (got != want) {
        return "command " + field + " is " + std::to_string(got) + ", expected " +
               std::to_string(want);
      }
    }
    return std::nullopt;
  }
  if (const auto* e = std::get_if<ExpectVersion>(&expectation)) {
    const int32_t got = world.version();
    if (got == e->value) return std::nullopt;
    return "version is " + std::to_string(got) + ", expected " + std::to_string(e->value);
  }
  if (const auto* e = std::get_if<ExpectFile>(&expectation)) return FileUnmet(*e, world);
  return std::nullopt;
}

}  // namespace stand
