#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "settings/settings_file.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/lang/lang.h"
#include "tools/settings/replace.h"
#include "tools/settings/settings_files.h"

namespace settings_tool {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

std::string Exists(const std::string& given) {
  return lang::Say("settings.write.exists", {{"file", given}});
}

std::string ReplacesOnlyAFile(const std::string& given, There there) {
  return lang::Say(there == There::DanglingLink
                       ? lang::Msg("settings.write.replaces_only.dangling_link")
                   : there == There::Folder ? lang::Msg("settings.write.replaces_only.folder")
                                            : lang::Msg("settings.write.replaces_only.not_regular"),
                   {{"file", given}});
}

std::string NameTooLong(size_t bytes) {
  return lang::Say("settings.write.name_too_long", {{"bytes", bytes}});
}

std::string DiskFull() { return lang::Say("settings.write.disk_full"); }

std::string NotWritable(const std::string& why) {
  return lang::Say("settings.write.not_writable", {{"why", why}});
}

std::string Unknown() { return lang::Say("settings.write.unknown"); }

// Tries to create a new file of `bytes` bytes named `name` in `folder`, and
// removes it; the system's error number for the first failure, or 0.
int Probe(const fs::path& folder, const std::string& name, size_t bytes) {
  const fs::path probe = folder / PathOf(name);
  errno = 0;
  int error = 0;
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out) {
      error = errno != 0 ? errno : EACCES;
    } else {
      const std::string block(bytes, ' ');
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      out.flush();
      if (!out) error = errno != 0 ? errno : EIO;
    }
  }
  std::error_code ignored;
  fs::remove(probe, ignored);
  return error;
}

// Why a new file named `name` cannot be written in `folder`, found by
// writing one there (under a name of this tool's that no one else uses): the
// system's own words, a full disk or a name too long called so.
std::string WhyNoFileIn(const fs::path& folder, const std::string& name) {
  std::random_device seed;
  const std::string probe = ".marovane-probe-" + std::to_string(seed());
  if (const int error = Probe(folder, probe, 4096); error != 0) {
    return error == ENOSPC ? DiskFull() : NotWritable(std::strerror(error));
  }
  // A name about as long as the module's hidden file beside this one.
  const std::string longer = "." + name + ".marovane";
  if (Probe(folder, longer, 0) == ENAMETOOLONG) return NameTooLong(name.size());
  return Unknown();
}

}  // namespace

void Write(const std::string& given, bool force, std::vector<std::string>& notes) {
  const std::string shown = tools::Echo(given, tools::kWhole);
  const fs::path path = fs::absolute(PathOf(given));
  if (!path.has_filename()) {
    throw Failure{lang::Say("settings.write.names_a_folder", {{"file", shown}})};
  }
  const fs::path folder = path.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    if (fs::exists(folder, error)) {
      throw Failure{
          lang::Say("settings.write.not_a_folder",
                    {{"file", shown},
                     {"folder", tools::Echo(Utf8Of(PathOf(given).parent_path()), tools::kWhole)}})};
    }
    throw Failure{lang::Say("settings.write.no_folder", {{"file", shown}})};
  }
  const There there = WhatIsThere(path);
  const bool exists = there != There::Nothing;
  if (exists && !force) throw Failure{Exists(shown)};
  if (exists && there != There::File) throw Failure{ReplacesOnlyAFile(shown, there)};
  const fs::file_status status = fs::symlink_status(path, error);
  if (exists && fs::is_symlink(status)) {
    throw Failure{lang::Say("settings.write.is_a_link", {{"file", shown}})};
  }
  if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    throw Failure{lang::Say("settings.write.read_only", {{"file", shown}})};
  }
  PluginSettings defaults;
  // Created whole as the module creates a file, under a name of this tool's
  // beside it, then put in the old one's place: no other file is touched.
  std::random_device seed;
  const fs::path fresh =
      exists ? folder / (".marovane-write-" + std::to_string(seed()) + ".new") : path;
  if (!ExchangeSettings(defaults, Utf8Of(fresh).c_str(), ExchangeMode::Write)) {
    // Another write (or the module) may have made it meanwhile.
    if (!exists && WhatIsThere(path) != There::Nothing) throw Failure{Exists(shown)};
    throw Failure{
        lang::Say("settings.write.cannot_create",
                  {{"file", shown}, {"why", WhyNoFileIn(folder, Utf8Of(path.filename()))}})};
  }
  if (exists) {
    const Replacement r = ReplaceRegularFile(Utf8Of(path), Utf8Of(fresh));
    switch (r.outcome) {
      case Replacement::Outcome::Replaced:
        break;
      case Replacement::Outcome::NotRegular:
      case Replacement::Outcome::Changed:
        throw Failure{lang::Say("settings.write.changed_meanwhile", {{"file", shown}})};
      case Replacement::Outcome::Failed:
        throw Failure{
            lang::Say("settings.write.cannot_replace", {{"file", shown}, {"why", r.why}})};
    }
    if (!r.ownerKept) notes.push_back(lang::Say("settings.write.owner_lost", {{"file", shown}}));
    if (!r.groupKept) notes.push_back(lang::Say("settings.write.group_lost", {{"file", shown}}));
    if (r.setIdDropped) {
      notes.push_back(lang::Say("settings.write.set_id_dropped", {{"file", shown}}));
    }
  }
  PluginSettings readBack;
  for (const SettingRow& row : kSettingRows) row.field(readBack) = ~row.defaultValue;
  ExchangeSettings(readBack, Utf8Of(path).c_str(), ExchangeMode::Read);
  if (SettingValues(readBack) != SettingValues(defaults)) {
    throw Failure{lang::Say("settings.write.not_read_back", {{"file", shown}})};
  }
}

}  // namespace settings_tool
