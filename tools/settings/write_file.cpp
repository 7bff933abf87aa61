#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "settings/settings_file.h"
#include "tools/common/paths.h"
#include "tools/settings/settings_files.h"

namespace settings_tool {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

// Why a new file cannot be written in `folder`, found by writing one: the
// system's own words for the first failure, a full disk called so.
std::string WhyNoFileIn(const fs::path& folder) {
  std::random_device seed;
  const fs::path probe = folder / (".marovane-probe-" + std::to_string(seed()));
  errno = 0;
  std::string why;
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out) {
      why = std::strerror(errno != 0 ? errno : EACCES);
    } else {
      const std::string block(4096, ' ');
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      out.flush();
      if (!out) why = std::strerror(errno != 0 ? errno : EIO);
    }
  }
  const int error = errno;
  std::error_code ignored;
  fs::remove(probe, ignored);
  if (error == ENOSPC) return "the disk is full; free some space and try again";
  if (why.empty()) return "the settings could not be written there";
  return why + "; check that the folder may be written";
}

}  // namespace

int Write(const std::string& given, bool force) {
  const fs::path path = fs::absolute(PathOf(given));
  const std::string there = WhatIsThere(path);
  const bool exists = there != kMissing;
  if (exists && !force) {
    throw Failure{given +
                  " exists, and write never replaces a file; pass --force to replace it "
                  "with the defaults"};
  }
  if (exists && !there.empty()) {
    throw Failure{given + " " + there +
                  "; write --force replaces only a settings file (a regular file), and "
                  "nothing else: remove what is there first, or give another name"};
  }
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (exists && fs::is_symlink(status)) {
    throw Failure{given +
                  " is a symbolic link; write --force never writes through a link: give the "
                  "path of the file it leads to, or remove the link"};
  }
  if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    throw Failure{given +
                  " is read-only; write --force does not replace a file made read-only: make "
                  "it writable first"};
  }
  if (!fs::is_directory(path.parent_path(), error)) {
    throw Failure{"cannot write " + given + ": its folder does not exist"};
  }
  PluginSettings defaults;
  // Created whole as the module creates a file, under a name of its own
  // beside it, then moved over the old one: no other file is touched.
  std::random_device seed;
  const fs::path fresh = exists ? path.parent_path() / (Utf8Of(path.filename()) + ".marovane-" +
                                                        std::to_string(seed()) + ".new")
                                : path;
  if (!CreateSettingsFile(defaults, Utf8Of(fresh).c_str())) {
    throw Failure{"cannot create " + given + ": " + WhyNoFileIn(path.parent_path())};
  }
  if (exists) {
    fs::permissions(fresh, status.permissions(), error);
    fs::rename(fresh, path, error);
    if (error) {
      const std::string why = error.message();
      fs::remove(fresh, error);
      throw Failure{"cannot replace " + given + ": " + why};
    }
  }
  PluginSettings readBack;
  for (const SettingRow& row : kSettingRows) row.field(readBack) = ~row.defaultValue;
  ReadSettingsFile(readBack, Utf8Of(path).c_str());
  if (Values(readBack) != Values(defaults)) {
    throw Failure{given + " was written but does not read back as the defaults"};
  }
  return 0;
}

}  // namespace settings_tool
