#include "settings/settings_startup.h"

#include "platform/platform.h"
#include "settings/settings_file.h"
#include "text/ascii.h"

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  return ascii::SameNoCase(name.substr(name.size() - ending.size()), ending);
}

bool LoadSettings(PluginSettings& settings, const char* path) noexcept {
  if (path == nullptr || *path == '\0') path = kCurrentDirectorySettingsPath.data();
  if (!platform::PathExists(path)) return false;
  ExchangeSettings(settings, path, ExchangeMode::Read);
  return true;
}

bool SettingsPathFor(std::string_view modulePath, std::string& out) {
  const size_t separator = modulePath.find_last_of("/\\");
  const std::string_view name =
      separator == std::string_view::npos ? modulePath : modulePath.substr(separator + 1);
  for (std::string_view ending : {std::string_view(".dll"), std::string_view(".so")}) {
    if (EndsWithNoCase(name, ending)) {
      out.assign(modulePath.substr(0, modulePath.size() - ending.size()));
      out += ".ini";
      return true;
    }
  }
  return false;
}

void LoadCurrentDirectorySettings(PluginSettings& settings) noexcept { LoadSettings(settings, ""); }

void TidyBesideModule(const char* modulePath) noexcept {
  if (modulePath == nullptr) return;
  try {
    std::string path;
    if (!SettingsPathFor(modulePath, path)) return;
    // A leftover holds a leading part of a new file: these sections and keys,
    // with any values.
    SettingsPass pass;
    FillPass(PluginSettings{}, pass);
    platform::RemoveLeftovers(path.c_str(), pass.strings);
  } catch (...) {
    // Out of memory while building the path: nothing is removed.
  }
}

void ReloadBesideModule(PluginSettings& settings, const char* modulePath) noexcept {
  if (modulePath == nullptr) return;
  try {
    std::string path;
    if (!SettingsPathFor(modulePath, path)) return;
    if (!LoadSettings(settings, path.c_str())) {
      ExchangeSettings(settings, path.c_str(), ExchangeMode::Write);
    }
  } catch (...) {
    // Out of memory while building the path: keep the values held.
  }
}
