#include <algorithm>
#include <fstream>

#include "settings/settings_file.h"
#include "tools/common/file_limits.h"
#include "tools/common/paths.h"
#include "tools/settings/settings_files.h"

namespace settings_tool {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

// What stands at a path that holds no settings file, in words; empty when a
// regular file is there.
std::string WhatIsThere(const fs::path& path) {
  std::error_code error;
  const fs::file_status link = fs::symlink_status(path, error);
  if (!fs::exists(link)) return kMissing;
  const fs::file_status target = fs::status(path, error);
  if (fs::is_symlink(link) && !fs::exists(target)) {
    return "is a symbolic link that leads nowhere (to a missing file, or round in a loop)";
  }
  if (fs::is_regular_file(target)) return "";
  if (fs::is_directory(target)) return "is a folder";
  return "is not a regular file (a pipe, a device or a socket)";
}

// A settings file that must be there: a regular file, or a failure that says
// what is there instead and what to do.
void RequireSettingsFile(const std::string& path) {
  const std::string there = WhatIsThere(PathOf(path));
  if (there.empty()) return;
  if (there == kMissing) {
    throw Failure{path +
                  " does not exist; the module creates it with its defaults when it loads, and "
                  "`marovane-settings write " +
                  path + "` creates it now"};
  }
  throw Failure{path + " " + there +
                ", so the module reads nothing from it; remove it and give the module a "
                "settings file"};
}

std::vector<int32_t> Values(const PluginSettings& s) {
  std::vector<int32_t> out;
  for (const SettingRow& row : kSettingRows) out.push_back(ReadRow(s, row));
  return out;
}

// Reads the file as the module does, with the platform's profile functions,
// and holds the check's reading against it: where they differ, what the
// module reads counts, and the line says so.
void CrossCheck(const std::string& path, const PluginSettings& before,
                explain::CheckedFile& checked) {
  std::error_code error;
  // The system's profile functions hold the whole file, the check a line.
  if (fs::file_size(PathOf(path), error) > tools::kLargestSettingsFile) {
    checked.findings.push_back(explain::Finding{
        0, explain::Severity::Note,
        "the file is larger than 1 MiB, far larger than any settings file, so the check did not "
        "also read it with the system's own profile functions"});
    return;
  }
  PluginSettings module = before;
  ReadSettingsFile(module, path.c_str());
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    const int32_t mine = ReadRow(checked.settings, row), theirs = ReadRow(module, row);
    if (mine == theirs) continue;
    checked.findings.push_back(explain::Finding{
        checked.lines[i], explain::Severity::Error,
        std::string("the system's profile functions read ") + row.name + " as " +
            std::to_string(theirs) + ", not " + std::to_string(mine) +
            " as written (they read at most a few dozen characters of a value), and the module "
            "runs on " +
            std::to_string(theirs) + "; write " + row.name + "=" + std::to_string(mine) +
            ", the number alone"});
    row.field(checked.settings) = theirs;
  }
  std::stable_sort(
      checked.findings.begin(), checked.findings.end(),
      [](const explain::Finding& a, const explain::Finding& b) { return a.line < b.line; });
}

explain::CheckedFile CheckFile(const std::string& path, const PluginSettings& before,
                               const explain::ByteDecoder& decode) {
  RequireSettingsFile(path);
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw Failure{"cannot read " + path + "; check that you may read it"};
  explain::SettingsCheck check(before, decode);
  std::string chunk(64 * 1024, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    check.Feed(std::string_view(chunk).substr(0, static_cast<size_t>(in.gcount())));
  }
  if (in.bad()) throw Failure{"cannot read " + path + "; check that you may read it"};
  explain::CheckedFile checked = check.Finish();
  CrossCheck(path, before, checked);
  return checked;
}

}  // namespace settings_tool
