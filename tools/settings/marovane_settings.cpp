// marovane-settings: what the module makes of settings files, through the
// module's own settings code (the same table, exchange and start-up rules,
// and on Windows the same profile functions).
//
//   marovane-settings dump FILE...
//       reads each FILE in turn over the defaults and prints the sixteen values
//   marovane-settings write FILE
//       writes the defaults into a new FILE, as a module creates its file
//   marovane-settings table
//       the sixteen rows as a Markdown table, for the authors' documentation
//   marovane-settings report MODULE [CURRENT_DIR]
//       the values a module file MODULE (its path, e.g. trains/x/Marovane.dll)
//       would run on at load, with where each came from, and warnings
#include <cstdio>
#include <cstring>
#include <string>

#include "channels/panel.h"
#include "settings/plugin_settings.h"
#include "settings/settings_file.h"
#include "settings/settings_startup.h"

namespace {

void Print(const PluginSettings& s, const char* const* sources) {
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    std::printf("%s/%s = %d", row.section, row.name, static_cast<int>(ReadRow(s, row)));
    if (sources != nullptr) std::printf("    (%s)", sources[i]);
    std::printf("\n");
  }
}

int WriteDefaults(const char* path) {
  PluginSettings s;
  ExchangeSettings(s, path, ExchangeMode::Write);
  return 0;
}

int Table() {
  std::printf("| # | Section | Key (exactly, between the quotes) | Default |\n|---|---|---|---|\n");
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    std::printf("| %d | `%s` | `\"%s\"` | %d |\n", i + 1, row.section, row.key,
                static_cast<int>(row.defaultValue));
  }
  return 0;
}

int Dump(int count, char** files) {
  PluginSettings s;
  for (int i = 0; i < count; ++i) ExchangeSettings(s, files[i], ExchangeMode::Read);
  Print(s, nullptr);
  return 0;
}

// Marks the rows that a file sets: a row whose value does not depend on the
// value held before the read comes from the file.
// Says whether the file (or a directory of that name) exists.
bool Overlay(PluginSettings& s, const char* path, const char* source, const char** sources) {
  PluginSettings shifted;
  for (const SettingRow& row : kSettingRows) {
    row.field(shifted) = static_cast<int32_t>(static_cast<uint32_t>(ReadRow(s, row)) + 1);
  }
  if (!LoadSettings(s, path)) return false;
  LoadSettings(shifted, path);
  for (int i = 0; i < kSettingCount; ++i) {
    if (ReadRow(s, kSettingRows[i]) == ReadRow(shifted, kSettingRows[i])) sources[i] = source;
  }
  return true;
}

// One line a channel: on or off, and a warning for a file value that turns
// it off without a word (a slot outside 0 to 255) or that lets its queue grow
// without bound (a negative keep count never trims).
void Warn(const PluginSettings& s, const char* const* sources) {
  struct Channel {
    const char* name;
    int slotRows[2];  // rows of its slot settings (-1: none)
    int keepRow;
  };
  const Channel channels[] = {{"power notch", {0, -1}, 1},
                              {"brake notch", {2, -1}, 3},
                              {"first relay", {6, 7}, 8},
                              {"second relay", {11, 12}, 13}};
  for (const Channel& c : channels) {
    std::string slots;
    bool on = true;
    for (int row : c.slotRows) {
      if (row < 0) continue;
      const int32_t v = ReadRow(s, kSettingRows[row]);
      const bool valid = IsValidSlot(v);
      on = on && valid;
      slots +=
          std::string(slots.empty() ? "" : ", ") + kSettingRows[row].name + " " + std::to_string(v);
      if (!valid && std::strcmp(sources[row], "default") != 0) {
        std::printf("warning: %s is off: %s/%s = %d (from the %s) is outside 0 to 255\n", c.name,
                    kSettingRows[row].section, kSettingRows[row].name, static_cast<int>(v),
                    sources[row]);
      }
    }
    std::printf("%s: %s (%s)\n", c.name, on ? "on" : "off", slots.c_str());
    const int32_t keep = ReadRow(s, kSettingRows[c.keepRow]);
    if (on && keep < 0) {
      std::printf("warning: %s keeps every change (%s/%s = %d): its queue grows without bound\n",
                  c.name, kSettingRows[c.keepRow].section, kSettingRows[c.keepRow].name,
                  static_cast<int>(keep));
    }
  }
}

int Report(const char* module, const char* currentDir) {
  PluginSettings s;
  const char* sources[kSettingCount];
  for (const char*& source : sources) source = "default";

  const std::string cwdFile = std::string(currentDir) + "/Marovane.ini";
  Overlay(s, cwdFile.c_str(), "current-directory file", sources);

  std::string moduleFile;
  if (!SettingsPathFor(module, moduleFile)) {
    std::printf("%s: no settings path (the file name ends neither in .dll nor .so)\n", module);
  } else {
    const bool exists = Overlay(s, moduleFile.c_str(), "module file", sources);
    std::printf("settings file: %s%s\n", moduleFile.c_str(),
                exists ? "" : " (missing: the module creates it with these values)");
  }
  Print(s, sources);
  Warn(s, sources);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argc - 2, argv + 2);
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return WriteDefaults(argv[2]);
  if (argc == 2 && std::strcmp(argv[1], "table") == 0) return Table();
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "report") == 0) {
    return Report(argv[2], argc == 4 ? argv[3] : ".");
  }
  std::fprintf(stderr,
               "usage: marovane-settings dump FILE...\n"
               "       marovane-settings write FILE\n"
               "       marovane-settings table\n"
               "       marovane-settings report MODULE [CURRENT_DIR]\n");
  return 2;
}
