#include <algorithm>
#include <array>

#include "settings/settings_file.h"
#include "tools/common/file_limits.h"
#include "tools/common/files.h"
#include "tools/common/paths.h"
#include "tools/lang/lang.h"
#include "tools/settings/settings_files.h"

namespace settings_tool {

namespace fs = std::filesystem;
using tools::PathOf;

namespace {

std::string CannotRead(const std::string& shown, const std::string& why) {
  return lang::Say("settings.read.cannot", {{"file", shown}, {"why", why}});
}

// How often a file is read anew while it keeps changing.
constexpr int kTries = 5;

std::string ChangedWhileChecked(const std::string& shown) {
  return lang::Say("settings.read.changed", {{"file", shown}, {"tries", kTries}});
}

std::string ModuleReadNothing(const std::string& shown) {
  return lang::Say("settings.read.module_read_nothing", {{"file", shown}});
}

std::string NotCrossChecked() {
  return lang::Say("settings.read.not_cross_checked", {{"mib", tools::kLargestSettingsFile >> 20}});
}

std::string ReadOtherwise(const SettingRow& row, int32_t theirs, int32_t mine) {
  return lang::Say("settings.read.otherwise",
                   {{"key", row.name}, {"theirs", theirs}, {"mine", mine}});
}

// The module's own reading of the file at `path` over `before`, and which
// rows it read: read over two records that differ in every row, a row read
// is the same in both.
struct ModuleReading {
  PluginSettings settings;
  std::array<bool, kSettingCount> read{};
};

ModuleReading ReadAsTheModule(const std::string& path, const PluginSettings& before) {
  ModuleReading reading{before, {}};
  PluginSettings other = before;
  for (const SettingRow& row : kSettingRows) row.field(other) = ~ReadRow(before, row);
  ExchangeSettings(reading.settings, path.c_str(), ExchangeMode::Read);
  ExchangeSettings(other, path.c_str(), ExchangeMode::Read);
  for (int i = 0; i < kSettingCount; ++i) {
    reading.read[i] = ReadRow(reading.settings, kSettingRows[i]) == ReadRow(other, kSettingRows[i]);
  }
  return reading;
}

// Holds the check's reading against the module's own, of the same bytes:
// where they differ, what the module reads counts, and the line says so.
void CrossCheck(const ModuleReading& module, const std::string& shown,
                explain::CheckedFile& checked) {
  const bool checkRead = std::any_of(checked.lines.begin(), checked.lines.end(),
                                     [](int64_t line) { return line != 0; });
  const bool moduleRead =
      std::any_of(module.read.begin(), module.read.end(), [](bool read) { return read; });
  if (checkRead && !moduleRead) throw Failure{ModuleReadNothing(shown)};
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    const int32_t mine = ReadRow(checked.settings, row);
    const int32_t theirs = ReadRow(module.settings, row);
    if (mine == theirs) continue;
    checked.findings.push_back(explain::Finding{checked.lines[i], explain::Severity::Error,
                                                ReadOtherwise(row, theirs, mine)});
    row.field(checked.settings) = theirs;
  }
  std::stable_sort(
      checked.findings.begin(), checked.findings.end(),
      [](const explain::Finding& a, const explain::Finding& b) { return a.line < b.line; });
}

// A file past the limit, checked as it is read, line by line.
explain::CheckedFile CheckLargeFile(const std::string& path, const std::string& shown,
                                    const PluginSettings& before,
                                    const explain::ByteDecoder& decode) {
  explain::SettingsCheck check(before, decode);
  tools::FileReader reader(path);
  std::string chunk;
  while (reader.Read(chunk, 64 * 1024)) check.Feed(chunk);
  if (!reader.Error().empty()) throw Failure{CannotRead(shown, reader.Error())};
  explain::CheckedFile checked = check.Finish();
  checked.findings.push_back(explain::Finding{0, explain::Severity::Note, NotCrossChecked()});
  return checked;
}

}  // namespace

There WhatIsThere(const fs::path& path) {
  std::error_code error;
  const fs::file_status link = fs::symlink_status(path, error);
  if (!fs::exists(link)) return There::Nothing;
  const fs::file_status target = fs::status(path, error);
  if (fs::is_symlink(link) && !fs::exists(target)) return There::DanglingLink;
  if (fs::is_regular_file(target)) return There::File;
  if (fs::is_directory(target)) return There::Folder;
  return There::Other;
}

void RequireSettingsFile(const std::string& path, const std::string& shown) {
  const There there = WhatIsThere(PathOf(path));
  if (there == There::File) return;
  throw Failure{lang::Say(there == There::Nothing        ? lang::Msg("settings.path.missing")
                          : there == There::DanglingLink ? lang::Msg("settings.path.dangling_link")
                          : there == There::Folder       ? lang::Msg("settings.path.folder")
                                                         : lang::Msg("settings.path.not_regular"),
                          {{"file", shown}})};
}

explain::CheckedFile CheckFile(const std::string& path, const std::string& shown,
                               const PluginSettings& before, const explain::ByteDecoder& decode) {
  RequireSettingsFile(path, shown);
  // A settings file is small: read whole, and read by the module's own code
  // as well, until both read the same file (an editor may save it anew by
  // rename while this runs): the same bytes at the path before and after
  // the module's reading, of the same file, held open meanwhile so that its
  // number names no other. The system's profile functions hold a whole
  // file, so a larger one is only checked line by line.
  for (int attempt = 1;; ++attempt) {
    tools::FileReader held(path);
    const tools::WholeFile file = tools::ReadWholeFile(held, tools::kLargestSettingsFile);
    if (file.larger) return CheckLargeFile(path, shown, before, decode);
    if (!file.error.empty()) throw Failure{CannotRead(shown, file.error)};
    const ModuleReading module = ReadAsTheModule(path, before);
    tools::FileReader again(path);
    const tools::WholeFile second = tools::ReadWholeFile(again, tools::kLargestSettingsFile);
    if (again.Identity() == held.Identity() && second.error.empty() && !second.larger &&
        second.bytes == file.bytes) {
      explain::CheckedFile checked = explain::CheckSettingsText(file.bytes, before, decode);
      CrossCheck(module, shown, checked);
      return checked;
    }
    if (attempt == kTries) throw Failure{ChangedWhileChecked(shown)};
  }
}

}  // namespace settings_tool
