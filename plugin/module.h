// The loaded module, put together in one place: its one state, its one
// settings record, and what it does on the loader's events. Both systems
// follow the same order:
//   load:          the state in its load-time condition, then the
//                  current-directory file over the defaults, then what a
//                  killed host left beside the module removed, then the
//                  file beside the module read (or created), then published;
//   thread attach: the file beside the module read (or created) over the
//                  values published last, then published.
// The events come from load_win32.cpp (DllMain) or load_posix.cpp (a
// load-time constructor, and a thread's first call into the module).
//
// Everything here is constant-initialised: nothing depends on the order in
// which the system runs the module's static initialisers.
#pragma once

#include <cstdint>

#include "plugin/frame_driver.h"
#include "settings/published_settings.h"

struct LoadedModule {
  ModuleState state;        // [load] [host] [frame]
  PluginSettings settings;  // [frame] the copy of the published record the frames run on
  uint32_t seen = PublishedSettings::kNothingSeen;  // [frame] which copy that is
  PublishedSettings published;                      // [attach] writes, [frame] copies
};

// The one module. Does not allocate.
LoadedModule& TheModule() noexcept;

// [load] The load event, on the loading thread. May allocate.
void OnProcessAttach() noexcept;

// [attach] A thread attach, possibly while a frame runs on the simulation
// thread. May allocate.
void OnThreadAttach() noexcept;

// What every entry point does first: lets the platform notice a thread it
// has not seen (the POSIX stand-in for the loader's thread attach).
// Does not allocate unless that thread attaches.
void EnterModule() noexcept;
