#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "settings/settings_file.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/settings/replace.h"
#include "tools/settings/settings_files.h"

namespace settings_tool {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

std::string Exists(const std::string& given) {
  return given +
         " exists, and write never replaces a file; pass --force to replace it with the defaults";
}

std::string NamesAFolder(const std::string& given) {
  return "cannot write " + given +
         ": a path that ends in a separator names a folder, and write writes a file; give the "
         "file's name";
}

std::string NoFolder(const std::string& given) {
  return "cannot write " + given + ": its folder does not exist";
}

std::string NotAFolder(const std::string& given, const std::string& folder) {
  return "cannot write " + given + ": " + folder + " is a file, not a folder";
}

std::string ReplacesOnlyAFile(const std::string& given, const std::string& there) {
  return given + " " + there +
         "; write --force replaces only a settings file (a regular file), and nothing else: "
         "remove what is there first, or give another name";
}

std::string IsALink(const std::string& given) {
  return given +
         " is a symbolic link; write --force never writes through a link: give the path of the "
         "file it leads to, or remove the link";
}

std::string ReadOnly(const std::string& given) {
  return given +
         " is read-only; write --force does not replace a file made read-only: make it writable "
         "first";
}

std::string ChangedMeanwhile(const std::string& given) {
  return given +
         " was replaced by something else while write was at work, and that was left as it is; "
         "nothing was written: look at what is there, then run write again";
}

std::string CannotReplace(const std::string& given, const std::string& why) {
  return "cannot replace " + given + ": " + why;
}

std::string CannotCreate(const std::string& given, const std::string& why) {
  return "cannot create " + given + ": " + why;
}

std::string NotReadBack(const std::string& given) {
  return given + " was written but does not read back as the defaults";
}

std::string NameTooLong(size_t bytes) {
  return "its name of " + std::to_string(bytes) +
         " bytes is too long for the file beside it that the module writes first (a hidden name "
         "a dozen bytes or so longer, which this system does not allow): give a shorter name";
}

std::string DiskFull() { return "the disk is full; free some space and try again"; }

std::string NotWritable(const std::string& why) {
  return why + "; check that the folder may be written";
}

std::string Unknown() { return "the settings could not be written there"; }

std::string OwnerLost(const std::string& given) {
  return given +
         " was another user's: it is now yours, as only the system's administrator may "
         "give a file to another user";
}

std::string GroupLost(const std::string& given) {
  return given + " belonged to a group you are not in: it now belongs to your group";
}

std::string SetIdDropped(const std::string& given) {
  return given +
         " had a set-user-ID or set-group-ID bit, which a settings file never needs: the new file "
         "has neither";
}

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
  if (!path.has_filename()) throw Failure{NamesAFolder(shown)};
  const fs::path folder = path.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    if (fs::exists(folder, error))
      throw Failure{
          NotAFolder(shown, tools::Echo(Utf8Of(PathOf(given).parent_path()), tools::kWhole))};
    throw Failure{NoFolder(shown)};
  }
  const std::string there = WhatIsThere(path);
  const bool exists = there != kMissing;
  if (exists && !force) throw Failure{Exists(shown)};
  if (exists && !there.empty()) throw Failure{ReplacesOnlyAFile(shown, there)};
  const fs::file_status status = fs::symlink_status(path, error);
  if (exists && fs::is_symlink(status)) throw Failure{IsALink(shown)};
  if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    throw Failure{ReadOnly(shown)};
  }
  PluginSettings defaults;
  // Created whole as the module creates a file, under a name of this tool's
  // beside it, then put in the old one's place: no other file is touched.
  std::random_device seed;
  const fs::path fresh =
      exists ? folder / (".marovane-write-" + std::to_string(seed()) + ".new") : path;
  if (!CreateSettingsFile(defaults, Utf8Of(fresh).c_str())) {
    // Another write (or the module) may have made it meanwhile.
    if (!exists && WhatIsThere(path) != kMissing) throw Failure{Exists(shown)};
    throw Failure{CannotCreate(shown, WhyNoFileIn(folder, Utf8Of(path.filename())))};
  }
  if (exists) {
    const Replacement r = ReplaceRegularFile(Utf8Of(path), Utf8Of(fresh));
    switch (r.outcome) {
      case Replacement::Outcome::Replaced:
        break;
      case Replacement::Outcome::NotRegular:
      case Replacement::Outcome::Changed:
        throw Failure{ChangedMeanwhile(shown)};
      case Replacement::Outcome::Failed:
        throw Failure{CannotReplace(shown, r.why)};
    }
    if (!r.ownerKept) notes.push_back(OwnerLost(shown));
    if (!r.groupKept) notes.push_back(GroupLost(shown));
    if (r.setIdDropped) notes.push_back(SetIdDropped(shown));
  }
  PluginSettings readBack;
  for (const SettingRow& row : kSettingRows) row.field(readBack) = ~row.defaultValue;
  ReadSettingsFile(readBack, Utf8Of(path).c_str());
  if (Values(readBack) != Values(defaults)) throw Failure{NotReadBack(shown)};
}

}  // namespace settings_tool
