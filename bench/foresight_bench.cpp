// What the settings check's foresight costs, which the preview page pays on
// every keystroke. Beside each case, a minute of 16-ms frames of the same
// channel through the module's frame driver, so that each figure reads as so
// many minutes of driving.
#include <benchmark/benchmark.h>

#include <array>

#include "plugin/frame_driver.h"
#include "tools/explain/foresight.h"
#include "tools/explain/settings_check.h"

namespace {

// The first relay, slot 1 into slot 101, Delay 750 and Interval 150 (the
// defaults), with this keep count.
PluginSettings Relay(int32_t keep) {
  PluginSettings s;
  s.first.InputIndex = 1;
  s.first.OutputIndex = 101;
  s.first.SaveDataNumber = keep;
  return s;
}

// The baseline: a minute of frames, the relay's input changing at every one.
void BM_MinuteOfFrames(benchmark::State& st) {
  const PluginSettings s = Relay(5);
  std::array<int32_t, kPanelSlots> panel{};
  for (auto _ : st) {
    ModuleState state;
    InitModuleState(state);
    for (int32_t f = 0; f < 60000 / 16; ++f) {
      panel[1] = f;
      RunFrame(state, s, 16 * f, panel.data());
    }
    benchmark::DoNotOptimize(panel[101]);
  }
}
BENCHMARK(BM_MinuteOfFrames)->Name("Foresight/baseline:minute-of-frames");

// One channel foreseen: with keep 5 it neither steps back nor skips (one
// look); with keep 4 it steps back, and the keep count to advise is searched.
void BM_ForeseeChannel(benchmark::State& st) {
  const PluginSettings s = Relay(static_cast<int32_t>(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(explain::ForeseeChannel(s, 2));
}
BENCHMARK(BM_ForeseeChannel)->Name("Foresight/channel:keep")->Arg(5)->Arg(4);

// The nearest Delay and Interval for a keep count an author chose.
void BM_NearestTiming(benchmark::State& st) {
  const PluginSettings s = Relay(4);
  for (auto _ : st) benchmark::DoNotOptimize(explain::NearestTiming(s, 2));
}
BENCHMARK(BM_NearestTiming)->Name("Foresight/nearest-timing");

// What the page does on a keystroke: the whole check of a file with all four
// channels on, at the defaults (three of them step back), and with the keep
// counts the check advises.
constexpr char kDefaults[] =
    "[NotchValue]\nPowerIndex=10\nBrakeIndex=11\n"
    "[FirstPanelValue]\nInputIndex=1\nOutputIndex=101\n"
    "[SecondPanelValue]\nInputIndex=1\nOutputIndex=102\n";
constexpr char kAdvised[] =
    "[NotchValue]\nPowerIndex=10\nPowerSaveDataNumber=8\nBrakeIndex=11\n"
    "[FirstPanelValue]\nInputIndex=1\nOutputIndex=101\nSaveDataNumber=5\n"
    "[SecondPanelValue]\nInputIndex=1\nOutputIndex=102\nSaveDataNumber=5\n";

void BM_CheckFile(benchmark::State& st, const char* file) {
  for (auto _ : st) benchmark::DoNotOptimize(explain::CheckSettingsText(file));
}
BENCHMARK_CAPTURE(BM_CheckFile, defaults, kDefaults)->Name("Foresight/check-file:defaults");
BENCHMARK_CAPTURE(BM_CheckFile, advised, kAdvised)->Name("Foresight/check-file:advised");

}  // namespace
