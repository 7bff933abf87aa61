// marovane-settings: what the module makes of settings files, through the
// module's own settings code (the same table, reader, exchange and start-up
// rules, and on Windows the same profile functions).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "settings/plugin_settings.h"
#include "settings/settings_file.h"
#include "settings/settings_startup.h"
#include "tools/common/code_page.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/foresight.h"
#include "tools/explain/messages.h"
#include "tools/explain/settings_check.h"
#include "tools/settings/settings_files.h"

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

using settings_tool::CheckFile;
using settings_tool::Failure;
using settings_tool::Write;

constexpr char kUsage[] =
    "usage: marovane-settings check [--quiet] [--codepage N] PATH\n"
    "           every mistake in a settings file, as FILE:LINE: error|warning|note: what the\n"
    "           module does instead and what to write; exit status 0 clean (notes only), 1\n"
    "           warnings, 2 errors or a file it cannot read\n"
    "       marovane-settings report [--codepage N] PATH [CURRENT_FOLDER]\n"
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
    "PATH is a vehicle folder, a module (Marovane.dll) or its settings file (Marovane.ini).\n"
    "--codepage N shows the text of a file saved in code page N (932 Japanese Shift-JIS,\n"
    "1252 Western European...) as typed; a file in UTF-8 or UTF-16 needs none. Named none,\n"
    "the tool takes Windows' ANSI code page, or elsewhere that of a Japanese, Chinese or\n"
    "Korean locale.\n";

// A path or name as the author gave it, on one line.
std::string Shown(const std::string& given) { return tools::Echo(given, tools::kWhole); }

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
        Shown(given) + " holds no Marovane.dll or Marovane.ini" +
        (found.empty() ? std::string() : " and more than one module with a settings file") +
        ": give the path of the module (a renamed DLL reads the .ini of its own name)"};
  }
  const std::string name = Utf8Of(path.filename());
  if (EndsWithNoCase(name, ".ini")) return {Utf8Of(path), "", Shown(given)};
  std::string ini, shown;
  if (!SettingsPathFor(Utf8Of(path), ini) || !SettingsPathFor(given, shown)) {
    throw Failure{Shown(given) +
                  " is not a vehicle folder, a module (.dll) or a settings file (.ini): give one "
                  "of those"};
  }
  if (!fs::is_regular_file(path, error)) {
    throw Failure{Shown(given) +
                  ": no such module; check the path (the module is the DLL the train "
                  "loads, and its settings file lies beside it)"};
  }
  return {ini, Utf8Of(path), Shown(shown)};
}

// How the findings show the text of an 8-bit file that is not UTF-8: in the
// code page the author names, else the system's (tools::SystemCodePage),
// else byte by byte.
explain::ByteDecoder DecoderFor(std::optional<uint32_t> named) {
  const uint32_t page = named ? *named : tools::SystemCodePage();
  if (page == 0) return {};
  return [page](std::string_view bytes) { return tools::FromCodePage(bytes, page); };
}

// The number after --codepage, taken out of `rest`; nothing when not given.
std::optional<uint32_t> CodePageOption(std::vector<std::string>& rest) {
  for (auto it = rest.begin(); it != rest.end(); ++it) {
    if (*it != "--codepage") continue;
    if (it + 1 == rest.end()) throw Failure{"--codepage needs a code page number, such as 932"};
    const std::string text = *(it + 1);
    rest.erase(it, it + 2);
    uint32_t page = 0;
    bool number = !text.empty() && text.size() <= 5;
    for (char c : text) {
      number = number && c >= '0' && c <= '9';
      if (number) page = page * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!number || page == 0) {
      throw Failure{"--codepage " + text +
                    " is no code page number; give one such as 932 (Japanese Shift-JIS) or "
                    "1252 (Western European)"};
    }
    if (!tools::CanDecode(page)) {
      throw Failure{"code page " + text +
                    " is not one this system can decode; give another, such as 932 (Japanese "
                    "Shift-JIS) or 1252 (Western European)"};
    }
    return page;
  }
  return std::nullopt;
}

int Check(const std::string& given, bool quiet, const explain::ByteDecoder& decode) {
  const Target target = Resolve(given);
  const explain::CheckedFile checked =
      CheckFile(target.ini, target.shown, PluginSettings{}, decode);
  if (!quiet) {
    for (const explain::Finding& f : checked.findings) {
      std::printf("%s\n", explain::FormatFinding(target.shown, f).c_str());
    }
  }
  return explain::ExitStatusFor(checked.findings);
}

int Report(const std::string& given, const std::optional<std::string>& currentFolder,
           const explain::ByteDecoder& decode) {
  const Target target = Resolve(given);
  PluginSettings settings;
  std::vector<std::string> sources(kSettingCount, "default");
  std::vector<std::string> findings;
  auto overlay = [&](const std::string& path, const std::string& shown) {
    const explain::CheckedFile checked = CheckFile(path, shown, settings, decode);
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
    const std::string cwdShown = Shown(Utf8Of(PathOf(*currentFolder) / "Marovane.ini"));
    std::error_code error;
    if (!fs::is_directory(fs::absolute(PathOf(*currentFolder)), error)) {
      throw Failure{Shown(*currentFolder) +
                    " is not a folder: give the simulator's current folder"};
    }
    if (fs::exists(PathOf(cwdFile), error)) {
      overlay(cwdFile, cwdShown);
      std::printf("current folder's file: %s (read first; the module's file wins key by key)\n",
                  cwdShown.c_str());
    } else {
      std::printf("current folder's file: none (%s holds no Marovane.ini)\n",
                  Shown(*currentFolder).c_str());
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
  size_t channel = 0;
  for (const ChannelView& c : DescribeChannels(settings)) {
    const std::string stepsBack = explain::ForesightForReport(settings, channel++);
    std::printf("%s: %s%s%s%s\n", c.name, c.on ? "on, " : "",
                explain::DescribeChannel(settings, c).c_str(), stepsBack.empty() ? "" : "; ",
                stepsBack.c_str());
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

// The values as the module reads them, read by its own code and checked
// line by line as well: a reading that failed is said, never printed as the
// file's content.
int Dump(const std::vector<std::string>& files) {
  PluginSettings s;
  for (const std::string& given : files) s = CheckFile(Absolute(given), Shown(given), s).settings;
  for (const SettingRow& row : kSettingRows) {
    std::printf("%s/%s = %d\n", row.section, row.name, static_cast<int>(ReadRow(s, row)));
  }
  return 0;
}

int Table() {
  std::printf(
      "| # | Section | Key, as the module writes it | What it is | Default |\n"
      "|---|---|---|---|---|\n");
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    std::printf("| %d | `%s` | `%s` | %s | %d |\n", i + 1, row.section, row.key,
                explain::message::KindMeaning(row.kind).c_str(),
                static_cast<int>(row.defaultValue));
  }
  return 0;
}

std::string UnknownOption(const std::string& option) {
  return "unknown option " + option + " (a file whose name starts with '-' follows \"--\")";
}

// A command's words: its options (each once, however often given) and its
// operands; "--" ends the options.
struct Words {
  std::vector<std::string> operands;
  std::vector<std::string> options;
  bool Has(const char* option) const {
    return std::find(options.begin(), options.end(), option) != options.end();
  }
};

Words Split(const std::vector<std::string>& args, std::initializer_list<const char*> known) {
  Words w;
  bool operandsOnly = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (operandsOnly || a.size() < 2 || a[0] != '-') {
      w.operands.push_back(a);
    } else if (a == "--") {
      operandsOnly = true;
    } else if (std::find_if(known.begin(), known.end(), [&](const char* k) { return a == k; }) !=
               known.end()) {
      w.options.push_back(a);
    } else {
      throw Failure{UnknownOption(a) + "\n" + kUsage};
    }
  }
  return w;
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "check") {
    std::vector<std::string> words = args;
    const explain::ByteDecoder decode = DecoderFor(CodePageOption(words));
    const Words w = Split(words, {"--quiet", "-q"});
    if (w.operands.size() == 1) {
      return Check(w.operands[0], w.Has("--quiet") || w.Has("-q"), decode);
    }
  } else if (command == "report") {
    std::vector<std::string> words = args;
    const explain::ByteDecoder decode = DecoderFor(CodePageOption(words));
    const Words w = Split(words, {});
    if (w.operands.size() == 1) return Report(w.operands[0], std::nullopt, decode);
    if (w.operands.size() == 2) return Report(w.operands[0], w.operands[1], decode);
  } else if (command == "dump") {
    const Words w = Split(args, {});
    if (!w.operands.empty()) return Dump(w.operands);
  } else if (command == "write") {
    const Words w = Split(args, {"--force"});
    if (w.operands.size() == 1) {
      std::vector<std::string> notes;
      Write(w.operands[0], w.Has("--force"), notes);
      for (const std::string& note : notes)
        std::fprintf(stderr, "marovane-settings: note: %s\n", note.c_str());
      return 0;
    }
  } else if (command == "table") {
    if (Split(args, {}).operands.empty()) return Table();
  }
  std::fputs(kUsage, stderr);
  return 2;
}

std::string OutOfMemory() { return "out of memory; close other programs and try again"; }

}  // namespace

int ToolMain(int argc, char** argv) {
  tools::SayWhyWhenTerminated("marovane-settings");
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Failure& f) {
    std::fprintf(stderr, "marovane-settings: %s\n", f.message.c_str());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "marovane-settings: %s\n", OutOfMemory().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "marovane-settings: %s\n", e.what());
  }
  return 2;
}
