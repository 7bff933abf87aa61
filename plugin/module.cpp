/*
 * Holds the one module record and handles the loader's events. Load builds settings from the
 * defaults and then the settings files, and a thread attach rereads the file beside the module.
 */
#include "plugin/module.h"

#include "platform/platform.h"
#include "settings/settings_startup.h"

namespace {

constinit LoadedModule g_module;

}  // namespace

LoadedModule& TheModule() noexcept { return g_module; }

void OnProcessAttach() noexcept {
  InitModuleState(g_module.state);
  PluginSettings settings;
  LoadCurrentDirectorySettings(settings);
  TidyBesideModule(platform::ModulePath());
  ReloadBesideModule(settings, platform::ModulePath());
  g_module.published.Publish(settings);
}

void OnThreadAttach() noexcept {
  // Starts from the published values, not the defaults, so the file is read over what load or
  // earlier attaches set.
  PluginSettings settings = g_module.published.Current();
  ReloadBesideModule(settings, platform::ModulePath());
  g_module.published.Publish(settings);
}

void EnterModule() noexcept { platform::NoteCallingThread(&OnThreadAttach); }
