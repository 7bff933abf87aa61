// The stand's own scenario for a settings file: it moves the source of every
// channel that runs through its range (the handles through the train's
// notches, a relay's input slot up in a ramp and down in steps), each value
// held long enough to show, so that an author's first picture needs no
// scenario; then, after a hold longer than any Delay, it changes every
// source at every sampling for as long as the channels' foresight
// (tools/explain/foresight.h) says a keep count that steps back needs to
// show it, so that the picture shows what the settings make of a source
// that keeps changing. Pure; allocates; foresees each channel (some
// thousands of frames of the module's own code).
#pragma once

#include <string>

#include "settings/plugin_settings.h"

namespace stand {

// A train's notch counts: its handles go from 0 to these.
struct Notches {
  int power = 5;
  int brake = 8;
};
// The most notches a handle may be given: a train has a few dozen at most.
inline constexpr int kMostNotches = 255;

// The width the stand draws its own scenario at, pixels: the whole run on a
// screen, each held value wide enough to read.
inline constexpr double kAutoPictureWidth = 1280;

// The scenario, as text a scenario file could hold.
std::string AutoScenario(const PluginSettings& settings, const Notches& notches = {});

}  // namespace stand
