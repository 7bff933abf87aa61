// marovane-settings: what the module makes of settings files, through the
// module's own settings code (the same table, reader, exchange and start-up
// rules, and on Windows the same profile functions).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "settings/plugin_settings.h"
#include "settings/settings_file.h"
#include "settings/settings_startup.h"
#include "tools/common/paths.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/settings_check.h"

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

constexpr char kUsage[] =
    "usage: marovane-settings check [--quiet] PATH\n"
    "           every mistake in a settings file, as FILE:LINE: error|warning|note: what the\n"
    "           module does instead and what to write; exit status 0 clean (notes only), 1\n"
    "           warnings, 2 errors or a file it cannot read\n"
    "       marovane-settings report PATH [CURRENT_FOLDER]\n"
    "           what each channel does and where each value comes from; CURRENT_FOLDER is the\n"
    "           simulator's current folder, whose Marovane.ini is read first\n"
    "       marovane-settings dump FILE...\n"
    "           the sixteen values after reading each FILE in turn over the defaults\n"
    "       marovane-settings write [--force] FILE\n"
    "           a new FILE with the defaults, as a module creates it; --force replaces a file\n"
    "       marovane-settings table\n"
    "           the settings table in Markdown, for the documentation\n"
    "       marovane-settings --help\n"
    "           this text\n"
    "PATH is a vehicle folder, a module (Marovane.dll) or its settings file (Marovane.ini).\n";

// A failure the author can act on: what went wrong and what to do.
struct Failure {
  std::string message;
};

// Paths handed to the profile functions are absolute: on Windows a bare name
// would be looked up in the Windows folder, not the current one.
std::string Absolute(const std::string& path) { return Utf8Of(fs::absolute(PathOf(path))); }

// The settings file a path names, and the module it belongs to when there is
// one: a module file gives its own settings file; a folder, the file of the
// module in it.
struct Target {
  std::string ini;     // absolute, for the profile functions
  std::string module;  // empty when the path named the settings file itself
  std::string shown;   // the settings file as the author named it, for messages
};

Target Resolve(const std::string& given) {
  const fs::path path = fs::absolute(PathOf(given));
  std::error_code error;
  if (fs::is_directory(path, error)) {
    const fs::path folder = PathOf(given);
    for (const char* name : {"Marovane.dll", "Marovane.so"}) {
      if (fs::is_regular_file(path / name, error)) return Resolve(Utf8Of(folder / name));
    }
    if (fs::is_regular_file(path / "Marovane.ini", error)) {
      return {Utf8Of(path / "Marovane.ini"), "", Utf8Of(folder / "Marovane.ini")};
    }
    std::vector<Target> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
      std::string ini;
      if (entry.is_regular_file(error) && SettingsPathFor(Utf8Of(entry.path()), ini) &&
          fs::is_regular_file(PathOf(ini), error)) {
        found.push_back(Resolve(Utf8Of(folder / entry.path().filename())));
      }
    }
    if (found.size() == 1) return found.front();
    throw Failure{
        given + " holds no Marovane.dll or Marovane.ini" +
        (found.empty() ? std::string() : " and more than one module with a settings file") +
        ": give the path of the module (a renamed DLL reads the .ini of its own name)"};
  }
  const std::string name = Utf8Of(path.filename());
  if (EndsWithNoCase(name, ".ini")) return {Utf8Of(path), "", given};
  std::string ini, shown;
  if (!SettingsPathFor(Utf8Of(path), ini) || !SettingsPathFor(given, shown)) {
    throw Failure{given +
                  " is not a vehicle folder, a module (.dll) or a settings file (.ini): give one "
                  "of those"};
  }
  if (!fs::is_regular_file(path, error)) {
    throw Failure{given +
                  ": no such module; check the path (the module is the DLL the train "
                  "loads, and its settings file lies beside it)"};
  }
  return {ini, Utf8Of(path), shown};
}

// What stands at a path that holds no settings file, in words; empty when a
// regular file is there.
std::string WhatIsThere(const fs::path& path) {
  std::error_code error;
  const fs::file_status link = fs::symlink_status(path, error);
  if (!fs::exists(link)) return "does not exist";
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
  if (there == "does not exist") {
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

// Files up to this size are also read by the system's own profile functions,
// which hold the whole file; the check itself holds a line at a time.
constexpr uintmax_t kLargestCrossChecked = 1 << 20;

// Reads the file as the module does, with the platform's profile functions,
// and holds the check's reading against it: where they differ, what the
// module reads counts, and the line says so.
void CrossCheck(const std::string& path, const PluginSettings& before,
                explain::CheckedFile& checked) {
  std::error_code error;
  if (fs::file_size(PathOf(path), error) > kLargestCrossChecked) {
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
            " as written (they read at most a few dozen characters of a value); the module "
            "runs on " +
            std::to_string(theirs) + ": write the value alone, as a plain number"});
    row.field(checked.settings) = theirs;
  }
  std::stable_sort(
      checked.findings.begin(), checked.findings.end(),
      [](const explain::Finding& a, const explain::Finding& b) { return a.line < b.line; });
}

explain::CheckedFile CheckFile(const std::string& path, const PluginSettings& before) {
  RequireSettingsFile(path);
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw Failure{"cannot read " + path + "; check that you may read it"};
  explain::SettingsCheck check(before);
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

int Check(const std::string& given, bool quiet) {
  const Target target = Resolve(given);
  const explain::CheckedFile checked = CheckFile(target.ini, PluginSettings{});
  if (!quiet) {
    for (const explain::Finding& f : checked.findings) {
      std::printf("%s\n", explain::FormatFinding(target.shown, f).c_str());
    }
  }
  return explain::ExitStatusFor(checked.findings);
}

int Report(const std::string& given, const std::optional<std::string>& currentFolder) {
  const Target target = Resolve(given);
  PluginSettings settings;
  std::vector<std::string> sources(kSettingCount, "default");
  std::vector<std::string> findings;
  auto overlay = [&](const std::string& path, const std::string& shown) {
    const explain::CheckedFile checked = CheckFile(path, settings);
    settings = checked.settings;
    for (int i = 0; i < kSettingCount; ++i) {
      if (checked.lines[i] != 0) sources[i] = shown + ":" + std::to_string(checked.lines[i]);
    }
    for (const explain::Finding& f : checked.findings) {
      findings.push_back(explain::FormatFinding(shown, f));
    }
  };

  if (currentFolder) {
    const std::string cwdFile = Utf8Of(fs::absolute(PathOf(*currentFolder)) / "Marovane.ini");
    const std::string cwdShown = Utf8Of(PathOf(*currentFolder) / "Marovane.ini");
    std::error_code error;
    if (!fs::is_directory(fs::absolute(PathOf(*currentFolder)), error)) {
      throw Failure{*currentFolder + " is not a folder: give the simulator's current folder"};
    }
    if (fs::exists(PathOf(cwdFile), error)) {
      overlay(cwdFile, cwdShown);
      std::printf("current folder's file: %s (read first; the module's file wins key by key)\n",
                  cwdShown.c_str());
    } else {
      std::printf("current folder's file: none (%s holds no Marovane.ini)\n",
                  currentFolder->c_str());
    }
  } else {
    std::printf(
        "current folder's file: not considered (give the simulator's current folder as a second "
        "argument: a Marovane.ini there is read first)\n");
  }
  std::error_code error;
  if (!target.module.empty() && !fs::exists(PathOf(target.ini), error)) {
    std::printf(
        "settings file: %s (missing: the module creates it with these values when it "
        "loads)\n",
        target.shown.c_str());
  } else {
    overlay(target.ini, target.shown);
    std::printf("settings file: %s\n", target.shown.c_str());
  }

  std::printf("\n");
  for (const ChannelView& c : DescribeChannels(settings)) {
    std::printf("%s: %s%s\n", c.name, c.on ? "on, " : "",
                explain::DescribeChannel(settings, c).c_str());
  }
  std::printf("\n");
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    std::printf("%s/%s = %d    (%s)\n", row.section, row.name,
                static_cast<int>(ReadRow(settings, row)), sources[i].c_str());
  }
  if (!findings.empty()) {
    std::printf("\n");
    for (const std::string& f : findings) std::printf("%s\n", f.c_str());
  }
  return 0;
}

int Dump(const std::vector<std::string>& files) {
  PluginSettings s;
  for (const std::string& given : files) {
    const std::string path = Absolute(given);
    RequireSettingsFile(path);  // there, or a failure that says so
    ReadSettingsFile(s, path.c_str());
  }
  for (const SettingRow& row : kSettingRows) {
    std::printf("%s/%s = %d\n", row.section, row.name, static_cast<int>(ReadRow(s, row)));
  }
  return 0;
}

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

int Write(const std::string& given, bool force) {
  const fs::path path = fs::absolute(PathOf(given));
  const std::string there = WhatIsThere(path);
  const bool exists = there != "does not exist";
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

const char* Meaning(SettingKind kind) {
  switch (kind) {
    case SettingKind::Slot:
      return "panel slot, 0 to 255 (anything else: off)";
    case SettingKind::Keep:
      return "keep count (-1: keep all)";
    case SettingKind::Delay:
      return "delay, ms";
    case SettingKind::Interval:
      return "sampling interval, ms (0 or less: every frame)";
  }
  return "";
}

int Table() {
  std::printf(
      "| # | Section | Key, as the module writes it | What it is | Default |\n"
      "|---|---|---|---|---|\n");
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    std::printf("| %d | `%s` | `%s` | %s | %d |\n", i + 1, row.section, row.key, Meaning(row.kind),
                static_cast<int>(row.defaultValue));
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  auto flag = [&](const char* name) {
    for (auto it = rest.begin(); it != rest.end(); ++it) {
      if (*it == name) {
        rest.erase(it);
        return true;
      }
    }
    return false;
  };
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "check") {
    const bool quiet = flag("--quiet") || flag("-q");
    if (rest.size() == 1) return Check(rest[0], quiet);
  } else if (command == "report") {
    if (rest.size() == 1) return Report(rest[0], std::nullopt);
    if (rest.size() == 2) return Report(rest[0], rest[1]);
  } else if (command == "dump") {
    if (!rest.empty()) return Dump(rest);
  } else if (command == "write") {
    const bool force = flag("--force");
    if (rest.size() == 1) return Write(rest[0], force);
  } else if (command == "table") {
    if (rest.empty()) return Table();
  }
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int ToolMain(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Failure& f) {
    std::fprintf(stderr, "marovane-settings: %s\n", f.message.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "marovane-settings: %s\n", e.what());
  }
  return 2;
}
