#include "expectations.h"

#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "tools/common/file_limits.h"
#include "tools/common/paths.h"

namespace stand {
namespace {

namespace fs = std::filesystem;

// A file whose content is to be read: only a regular file (a pipe would
// block, a device never end), and not past the cap. Missing: false.
bool ReadableFile(const fs::path& path, const std::string& shown) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return false;
  if (!fs::is_regular_file(status)) {
    throw ScenarioError(shown +
                        " is not a regular file (a folder, pipe or device): an \"expect "
                        "file\" step reads only files");
  }
  if (fs::file_size(path, error) > tools::kLargestSettingsFile) {
    throw ScenarioError(shown +
                        " is larger than 1 MiB, which no settings file is: an \"expect "
                        "file\" step reads at most that");
  }
  return true;
}

std::optional<std::string> FileUnmet(const ExpectFile& e, const World& world) {
  const fs::path path = world.file(e.name);
  const std::string shown = tools::Utf8Of(path.filename());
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
      if (!ReadableFile(path, shown)) return shown + " does not exist";
      // A marker unlike the value wanted tells a missing key from a wrong one.
      const int32_t marker = e.value ^ 0x5A5A5A5A;
      profile::ProfileInt entry{e.section.c_str(), e.key.c_str(), marker};
      platform::ProfileReadInts(tools::Utf8Of(fs::absolute(path)).c_str(), {&entry, 1});
      if (entry.value == e.value) return std::nullopt;
      return shown + " [" + e.section + "] " + e.key + " " +
             (entry.value == marker ? "is missing" : "is " + std::to_string(entry.value)) +
             ", expected " + std::to_string(e.value);
    }
    case ExpectFile::State::Bytes: {
      std::string want;
      for (const std::string& line : e.lines) want += line + "\r\n";
      if (!ReadableFile(path, shown)) return shown + " does not exist";
      std::ifstream in(path, std::ios::binary);
      std::ostringstream got;
      got << in.rdbuf();
      if (got.str() == want) return std::nullopt;
      return shown + " differs from the expected bytes; it holds:\n" + got.str();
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
