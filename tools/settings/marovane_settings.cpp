// marovane-settings: what the module makes of settings files, through the
// module's own settings code (the same table, exchange and start-up rules,
// and on Windows the same profile functions).
//
//   marovane-settings dump FILE...
//       reads each FILE in turn over the defaults and prints the sixteen values
//   marovane-settings report MODULE [CURRENT_DIR]
//       the values a module file MODULE (its path, e.g. trains/x/Marovane.dll)
//       would run on at load, with where each came from, and warnings
#include <cstdio>
#include <cstring>
#include <string>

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
    Write(row.field(shifted), static_cast<int32_t>(static_cast<uint32_t>(ReadRow(s, row)) + 1));
  }
  if (!LoadSettings(s, path)) return false;
  LoadSettings(shifted, path);
  for (int i = 0; i < kSettingCount; ++i) {
    if (ReadRow(s, kSettingRows[i]) == ReadRow(shifted, kSettingRows[i])) sources[i] = source;
  }
  return true;
}

void Warn(const PluginSettings& s) {
  struct Channel {
    const char* name;
    const SettingValue* slots[2];
    const SettingValue* keep;
  };
  const Channel channels[] = {
      {"power notch", {&s.notch.PowerIndex, nullptr}, &s.notch.PowerSaveDataNumber},
      {"brake notch", {&s.notch.BrakeIndex, nullptr}, &s.notch.BrakeSaveDataNumber},
      {"first relay", {&s.first.InputIndex, &s.first.OutputIndex}, &s.first.SaveDataNumber},
      {"second relay", {&s.second.InputIndex, &s.second.OutputIndex}, &s.second.SaveDataNumber},
  };
  for (const Channel& c : channels) {
    bool on = true;
    for (const SettingValue* slot : c.slots) {
      if (slot == nullptr) continue;
      const int32_t v = Read(*slot);
      if (static_cast<uint32_t>(v) > 255) {
        on = false;
        std::printf("%s: off, a slot is %d (slots are 0 to 255)\n", c.name, static_cast<int>(v));
      }
    }
    if (on) std::printf("%s: on\n", c.name);
    if (on && Read(*c.keep) < 0) {
      std::printf("warning: %s keeps every change (keep count %d): its queue grows without bound\n",
                  c.name, static_cast<int>(Read(*c.keep)));
    }
  }
}

int Report(const char* module, const char* currentDir) {
  PluginSettings s;
  const char* sources[kSettingCount];
  for (const char*& source : sources) source = "default";

  std::string cwdFile = std::string(currentDir) + "/" + "Marovane.ini";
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
  Warn(s);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argc - 2, argv + 2);
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "report") == 0) {
    return Report(argv[2], argc == 4 ? argv[3] : ".");
  }
  std::fprintf(stderr,
               "usage: marovane-settings dump FILE...\n"
               "       marovane-settings report MODULE [CURRENT_DIR]\n");
  return 2;
}
