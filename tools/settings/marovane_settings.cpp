// marovane-settings: what the module makes of settings files, through the
// module's own settings code (the same table, reader, exchange and start-up
// rules, and on Windows the same profile functions).
#include <algorithm>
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
#include "tools/lang/lang.h"
#include "tools/settings/settings_files.h"

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

using settings_tool::CheckFile;
using settings_tool::Failure;
using settings_tool::Write;

// The usage text, in the language of the messages.
std::string Usage() { return lang::Say("settings.usage", {{"languages", lang::Codes()}}); }

// A path or name as the author gave it, on one line.
std::string Shown(const std::string& given) { return tools::Echo(given, tools::kWhole); }

// A line of the output.
void Line(const std::string& text) { lang::Out(text + "\n"); }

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
    if (fs::is_regular_file(path / kSettingsFileName, error)) {
      return {Utf8Of(path / kSettingsFileName), "", Utf8Of(folder / kSettingsFileName)};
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
    throw Failure{lang::Say(found.empty() ? lang::Msg("settings.path.folder_without_module")
                                          : lang::Msg("settings.path.folder_of_modules"),
                            {{"path", Shown(given)}})};
  }
  const std::string name = Utf8Of(path.filename());
  if (EndsWithNoCase(name, ".ini")) return {Utf8Of(path), "", Shown(given)};
  std::string ini, shown;
  if (!SettingsPathFor(Utf8Of(path), ini) || !SettingsPathFor(given, shown)) {
    throw Failure{lang::Say("settings.path.not_a_target", {{"path", Shown(given)}})};
  }
  if (!fs::is_regular_file(path, error)) {
    throw Failure{lang::Say("settings.path.no_such_module", {{"path", Shown(given)}})};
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
    if (it + 1 == rest.end()) throw Failure{lang::Say("settings.codepage.no_value")};
    const std::string text = *(it + 1);
    rest.erase(it, it + 2);
    uint32_t page = 0;
    bool number = !text.empty() && text.size() <= 5;
    for (char c : text) {
      number = number && c >= '0' && c <= '9';
      if (number) page = page * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!number || page == 0) {
      throw Failure{lang::Say("settings.codepage.not_a_number", {{"value", Shown(text)}})};
    }
    if (!tools::CanDecode(page)) {
      throw Failure{lang::Say("settings.codepage.unknown", {{"value", Shown(text)}})};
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
      lang::Out(explain::FormatFinding(target.shown, f) + "\n");
    }
  }
  return explain::ExitStatusFor(checked.findings);
}

int Report(const std::string& given, const std::optional<std::string>& currentFolder,
           const explain::ByteDecoder& decode) {
  const Target target = Resolve(given);
  PluginSettings settings;
  std::vector<std::string> sources(kSettingCount);  // empty: the default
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
    const std::string cwdFile = Utf8Of(fs::absolute(PathOf(*currentFolder)) / kSettingsFileName);
    const std::string cwdShown = Shown(Utf8Of(PathOf(*currentFolder) / kSettingsFileName));
    std::error_code error;
    if (!fs::is_directory(fs::absolute(PathOf(*currentFolder)), error)) {
      throw Failure{
          lang::Say("settings.report.current_not_a_folder", {{"folder", Shown(*currentFolder)}})};
    }
    if (fs::exists(PathOf(cwdFile), error)) {
      overlay(cwdFile, cwdShown);
      Line(lang::Say("settings.report.current_file", {{"file", cwdShown}}));
    } else {
      Line(lang::Say("settings.report.current_none", {{"folder", Shown(*currentFolder)}}));
    }
  } else {
    Line(lang::Say("settings.report.current_not_given"));
  }
  std::error_code error;
  if (!target.module.empty() && !fs::exists(PathOf(target.ini), error)) {
    Line(lang::Say("settings.report.settings_file_missing", {{"file", target.shown}}));
  } else {
    overlay(target.ini, target.shown);
    Line(lang::Say("settings.report.settings_file", {{"file", target.shown}}));
  }

  Line("");
  size_t channel = 0;
  for (const ChannelView& c : DescribeChannels(settings)) {
    const std::string name = explain::ChannelName(c);
    const std::string description = explain::DescribeChannel(settings, c);
    const std::string stepsBack = explain::ForesightForReport(settings, channel++);
    const lang::Msg line = !c.on               ? lang::Msg("settings.report.channel_off")
                           : stepsBack.empty() ? lang::Msg("settings.report.channel_on")
                                               : lang::Msg("settings.report.channel_steps_back");
    Line(lang::Say(line,
                   {{"channel", name}, {"description", description}, {"steps_back", stepsBack}}));
  }
  Line("");
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    Line(lang::Say(sources[i].empty() ? lang::Msg("settings.report.value_default")
                                      : lang::Msg("settings.report.value_from"),
                   {{"section", row.section},
                    {"key", row.name},
                    {"value", ReadRow(settings, row)},
                    {"where", sources[i]}}));
  }
  if (!findings.empty()) {
    Line("");
    for (const std::string& f : findings) Line(f);
  }
  return 0;
}

// The values as the module reads them, read by its own code and checked
// line by line as well: a reading that failed is said, never printed as the
// file's content.
int Dump(const std::vector<std::string>& files) {
  PluginSettings s;
  for (const std::string& given : files) s = CheckFile(Absolute(given), Shown(given), s).settings;
  std::string out;
  for (const SettingRow& row : kSettingRows) {
    out.append(row.section).append("/").append(row.name);
    out.append(" = ").append(std::to_string(ReadRow(s, row))).append("\n");
  }
  lang::Out(out);
  return 0;
}

// The key table for the documentation, in the language of the messages:
// the rows' sections, keys and defaults as the module reads them, what each
// holds in words.
int Table() {
  std::string out = lang::Say("settings.table.head") + "\n";
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    out.append("| ").append(std::to_string(i + 1));
    out.append(" | `").append(row.section).append("` | `").append(row.key).append("` | ");
    out.append(explain::message::KindMeaning(row.kind));
    out.append(" | ").append(std::to_string(row.defaultValue)).append(" |\n");
  }
  lang::Out(out);
  return 0;
}

std::string UnknownOption(const std::string& option) {
  return lang::Say("settings.unknown_option", {{"option", Shown(option)}});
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
      throw Failure{UnknownOption(a) + "\n" + Usage()};
    }
  }
  return w;
}

int Run(const std::vector<std::string>& args) {
  const std::string command = args.empty() ? "" : args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    lang::Out(Usage());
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
      for (const std::string& note : notes) {
        lang::Err(lang::Say("settings.write.note", {{"note", note}}) + "\n");
      }
      return 0;
    }
  } else if (command == "table") {
    if (Split(args, {}).operands.empty()) return Table();
  }
  lang::Err(Usage());
  return 2;
}

// "marovane-settings: " and what went wrong, on standard error.
void SayFailure(const std::string& message) { lang::Err("marovane-settings: " + message + "\n"); }

}  // namespace

int ToolMain(int argc, char** argv) {
  tools::SayWhyWhenTerminated("marovane-settings");
  try {
    // The system's language, unless --lang names another, for every word
    // from here on.
    lang::Use(lang::SystemLanguage());
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::string wrong = lang::TakeLangOption(args); !wrong.empty()) {
      throw Failure{wrong};
    }
    return Run(args);
  } catch (const Failure& f) {
    SayFailure(f.message);
  } catch (const std::bad_alloc&) {
    tools::SayOutOfMemory("marovane-settings");
  } catch (const std::exception& e) {
    SayFailure(e.what());
  }
  return 2;
}
