// The foresight against what the module's channels do in long runs: a
// table of settings with what is foreseen, then a wide search of random
// settings under a fixed seed. A long run here is a freshly loaded module
// driven for tens of seconds of 16-ms frames from a clock that starts on
// any of the 16 phases, with only the channel on and its source rising, so
// that a value shown after a larger one is a step back, whatever the
// foresight's own machinery says.
#include "tools/explain/foresight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "plugin/frame_driver.h"
#include "tools/explain/settings_check.h"
#include "tools/explain/words.h"

namespace {

using explain::ForeseeChannel;
using explain::Foresight;

constexpr size_t kPower = 0, kBrake = 1, kFirst = 2, kSecond = 3;

// One channel on (or both notch channels, with `both`), on slots of its own.
PluginSettings Channel(size_t channel, int32_t delay, int32_t interval, int32_t keep,
                       bool both = false) {
  PluginSettings s;
  if (channel < 2) {
    s.notch.Delay = delay;
    s.notch.Interval = interval;
    (channel == kPower ? s.notch.PowerIndex : s.notch.BrakeIndex) = 10 + static_cast<int>(channel);
    (channel == kPower ? s.notch.PowerSaveDataNumber : s.notch.BrakeSaveDataNumber) = keep;
    if (both) (channel == kPower ? s.notch.BrakeIndex : s.notch.PowerIndex) = 11 - channel;
  } else {
    PanelValue& r = channel == kFirst ? s.first : s.second;
    r.InputIndex = 1;
    r.OutputIndex = channel == kFirst ? 101 : 102;
    r.Delay = delay;
    r.Interval = interval;
    r.SaveDataNumber = keep;
  }
  return s;
}

int32_t& KeepOf(PluginSettings& s, size_t channel) {
  return channel == kPower   ? s.notch.PowerSaveDataNumber
         : channel == kBrake ? s.notch.BrakeSaveDataNumber
         : channel == kFirst ? s.first.SaveDataNumber
                             : s.second.SaveDataNumber;
}

struct LongRun {
  int stepBacks = 0;  // frames at which the slot shows a smaller value than the frame before
  int skips = 0;      // queued values never shown while later ones were
};

// A freshly loaded module, frames every 16 ms from `phase`, the channel's
// source (handle or slot 1) rising by `rise(frame)` before each frame (0:
// it holds), counted over the second half of the run.
template <typename Rise>
LongRun RunLong(const PluginSettings& s, size_t channel, int32_t phase, int frames, Rise rise) {
  ModuleState state;
  InitModuleState(state);
  std::array<int32_t, kPanelSlots> panel{};
  const int32_t out = channel == kPower   ? s.notch.PowerIndex
                      : channel == kBrake ? s.notch.BrakeIndex
                      : channel == kFirst ? s.first.OutputIndex
                                          : s.second.OutputIndex;
  const TimedChangeQueue& queue = channel == kPower   ? state.notches.power
                                  : channel == kBrake ? state.notches.brake
                                  : channel == kFirst ? state.firstRelay.queue
                                                      : state.secondRelay.queue;
  std::vector<int32_t> queued;
  std::vector<int32_t> shown;
  LongRun run;
  int32_t source = 0, before = 0;
  for (int f = 0; f < frames; ++f) {
    source += rise(f);
    state.latch.power = state.latch.brake = panel[1] = source;
    const uint32_t size = queue.Size();
    const TimedChange back = size > 0 ? queue.At(size - 1) : TimedChange{INT32_MIN, 0};
    const int32_t now = phase + 16 * f;
    RunFrame(state, s, now, panel.data());
    const uint32_t after = queue.Size();
    if (after > 0 && queue.At(after - 1).time == now &&
        (back.time != now || back.value != queue.At(after - 1).value) && f >= frames / 2 &&
        f < frames - 64) {
      queued.push_back(queue.At(after - 1).value);
    }
    if (f >= frames / 2) {
      run.stepBacks += panel[out] < before ? 1 : 0;
      shown.push_back(panel[out]);
    }
    before = panel[out];
  }
  std::sort(shown.begin(), shown.end());
  const int32_t newest = shown.empty() ? 0 : shown.back();
  for (int32_t v : queued) {
    run.skips += v < newest && !std::binary_search(shown.begin(), shown.end(), v) ? 1 : 0;
  }
  return run;
}

// Frames of a long run: long enough to fill the queue and go round the
// pattern of samplings many times over.
int FramesFor(const PluginSettings& s, size_t channel) {
  const ChannelView c = DescribeChannels(s)[channel];
  const int64_t step = std::max<int64_t>(c.step, 16) / 16 + 2;
  const int64_t keep = std::clamp<int64_t>(*c.keep, 0, 40);
  return static_cast<int>(2 * (std::max(*c.delay, 0) / 16 + (keep + 40) * step) + 400);
}

// A source that holds still for longer than the delay, then changes at every
// frame for a while, over and over: each hold a frame longer than the one
// before, so that the changes start on every frame of the samplings' pattern.
auto Pauses(const PluginSettings& s, size_t channel) {
  const ChannelView c = DescribeChannels(s)[channel];
  const int hold = std::max(*c.delay, 0) / 16 + 4;
  const int changes = hold + 3 * static_cast<int>(std::max<int64_t>(c.step, 16) / 16) + 4;
  return [hold, changes](int frame) {
    for (int cycle = 0;; ++cycle) {
      const int length = hold + cycle + changes;
      if (frame < length) return frame < hold + cycle ? 0 : 1;
      frame -= length;
    }
  };
}

// The worst of the 16 phases of the clock, with a source that changes at
// every frame, and with one that pauses.
LongRun WorstLongRun(const PluginSettings& s, size_t channel) {
  LongRun worst;
  const ChannelView c = DescribeChannels(s)[channel];
  const int cycles = 20;
  const int pausing = cycles * (2 * (std::max(*c.delay, 0) / 16 + 4) + cycles +
                                3 * static_cast<int>(std::max<int64_t>(c.step, 16) / 16) + 4);
  for (int32_t phase = 0; phase < 16; ++phase) {
    for (const LongRun& run :
         {RunLong(s, channel, phase, FramesFor(s, channel), [](int) { return 1; }),
          RunLong(s, channel, phase, 2 * pausing, Pauses(s, channel))}) {
      worst.stepBacks = std::max(worst.stepBacks, run.stepBacks);
      worst.skips = std::max(worst.skips, run.skips);
    }
  }
  return worst;
}

// The prediction says what the long runs do, and the advised keep count
// makes them step back and skip never.
void ExpectForesightHolds(const PluginSettings& s, size_t channel, const Foresight& f) {
  ASSERT_TRUE(f.known);
  const LongRun worst = WorstLongRun(s, channel);
  EXPECT_EQ(f.stepsBack, worst.stepBacks > 0);
  EXPECT_EQ(f.skips, worst.skips > 0);
  if (f.Clean()) return;
  PluginSettings advised = s;
  KeepOf(advised, channel) = f.keep;
  const LongRun after = WorstLongRun(advised, channel);
  EXPECT_EQ(after.stepBacks, 0) << "with the advised keep count " << f.keep;
  EXPECT_EQ(after.skips, 0) << "with the advised keep count " << f.keep;
}

struct Row {
  size_t channel;
  int32_t delay, interval, keep;
  bool stepsBack, skips;
  int64_t every;   // ms between step backs while the source changes at every sampling
  int64_t inARow;  // changes in a row after a hold at the first step back
  int32_t advised;
};

// The settings and their neighbours. A count steps back from 2 up to
// one more than the changes that wait for Delay: with changes at every
// sampling only the last of them, after a hold each at its own change.
TEST(Foresight, TheKeepCountsThatStepBack) {
  const Row rows[] = {
      // The release's defaults on a relay, and the author's tries.
      {kFirst, 750, 150, 4, true, false, 300, 3, 5},
      {kSecond, 750, 150, 4, true, false, 300, 3, 5},
      {kFirst, 750, 150, 3, true, false, 0, 2, 5},
      {kFirst, 750, 150, 2, true, false, 0, 1, 1},
      {kFirst, 750, 150, 1, false, false, 0, 0, 1},
      {kFirst, 750, 150, 0, false, false, 0, 0, 0},
      {kFirst, 750, 150, 5, false, false, 0, 0, 5},
      {kFirst, 750, 150, 10, false, false, 0, 0, 10},
      {kFirst, 750, 150, -1, false, false, 0, 0, -1},
      {kFirst, 1000, 250, 4, true, false, 1000, 3, 5},
      {kFirst, 600, 150, 4, true, false, 600, 3, 5},
      {kFirst, 500, 100, 4, true, false, 200, 3, 5},
      {kFirst, 250, 100, 3, true, false, 200, 2, 4},
      {kFirst, 250, 100, 4, false, false, 0, 0, 4},
      {kFirst, 1000, 500, 3, true, false, 2000, 2, 4},
      {kFirst, 1000, 500, 4, false, false, 0, 0, 4},
      // Sampling slower than the delay: only 2 steps back.
      {kFirst, 750, 1000, 2, true, false, 2000, 1, 3},
      {kFirst, 16, 150, 2, true, false, 300, 1, 3},
      // The notch channels sample every Interval, so more changes wait: at
      // the defaults 2 to 7 step back, the power notch's 6 among them.
      {kPower, 750, 150, 6, true, false, 0, 5, 8},
      {kPower, 750, 150, 7, true, false, 1200, 6, 8},
      {kPower, 750, 150, 4, true, false, 0, 3, 1},
      {kBrake, 750, 150, 9, false, false, 0, 0, 9},
      {kPower, 750, 150, 8, false, false, 0, 0, 8},
      {kPower, 400, 100, 6, false, false, 0, 0, 6},
      // Every frame samples: changes never come in steps while the source
      // keeps changing, but after a hold every count from 2 up to the
      // frames in Delay steps back.
      {kFirst, 750, 0, 4, true, false, 0, 3, 1},
      {kFirst, 750, -1, 12, true, false, 0, 11, 1},
      {kPower, 750, 0, 6, true, false, 0, 5, 1},
      // Sampling about as quick as the frames: it skips as well.
      {kPower, 97, 21, 7, true, true, 70, 6, 8},
      // No delay, or a negative one: each change is due as it comes.
      {kFirst, 0, 150, 4, false, false, 0, 0, 4},
      {kFirst, -100, 150, 2, false, false, 0, 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("channel " + std::to_string(row.channel) + ", Delay " + std::to_string(row.delay) +
                 ", Interval " + std::to_string(row.interval) + ", keep " +
                 std::to_string(row.keep));
    const PluginSettings s = Channel(row.channel, row.delay, row.interval, row.keep);
    const Foresight f = ForeseeChannel(s, row.channel);
    ASSERT_TRUE(f.known);
    EXPECT_EQ(f.stepsBack, row.stepsBack);
    EXPECT_EQ(f.skips, row.skips);
    EXPECT_EQ(f.every, row.every);
    EXPECT_EQ(f.inARow, row.inARow);
    EXPECT_EQ(f.keep, row.advised);
    EXPECT_EQ(f.framesBehind, row.stepsBack ? 1 : 0);
    ExpectForesightHolds(s, row.channel, f);
  }
}

// Random settings, many of them near the usual ones: the prediction agrees
// with the worst long runs both ways (it never says "never steps back" where
// one does, nor the other way round), and the advised keep count is clean in
// them. Sources of chance, which change, rise by more, and hold for a frame
// or for seconds as they like, step back only where it is foreseen.
TEST(Foresight, AgreesWithLongRunsOfRandomSettings) {
  std::mt19937 random(3100);
  int checked = 0, steppingBack = 0;
  for (int i = 0; i < 300; ++i) {
    const size_t channel = random() % 4;
    int32_t delay = static_cast<int32_t>(random() % 2600) - 60;
    int32_t interval = static_cast<int32_t>(random() % 720) - 20;
    int32_t keep = static_cast<int32_t>(random() % 14) - 1;
    if (random() % 3 == 0) {
      delay = std::array{250, 500, 600, 750, 1000}[random() % 5];
      interval = std::array{100, 150, 250, 500}[random() % 4];
      keep = 2 + static_cast<int32_t>(random() % 7);
    }
    const PluginSettings s = Channel(channel, delay, interval, keep);
    const Foresight f = ForeseeChannel(s, channel);
    SCOPED_TRACE("channel " + std::to_string(channel) + ", Delay " + std::to_string(delay) +
                 ", Interval " + std::to_string(interval) + ", keep " + std::to_string(keep));
    ExpectForesightHolds(s, channel, f);
    // Holds of a frame now and then; holds of up to twice the delay between
    // runs of changes.
    auto flicker = [&](int) { return random() % 4 == 0 ? 0 : 1 + random() % 5; };
    int left = 0;
    bool holding = false;
    auto spells = [&](int) {
      if (left-- <= 0) {
        holding = !holding;
        left = static_cast<int>(random() % (holding ? 2 * std::max(delay, 16) / 16 : 80));
      }
      return holding ? 0 : 1 + static_cast<int>(random() % 3);
    };
    const int32_t phase = static_cast<int32_t>(random() % 16);
    for (const LongRun& run : {RunLong(s, channel, phase, FramesFor(s, channel), flicker),
                               RunLong(s, channel, phase, 4 * FramesFor(s, channel), spells)}) {
      EXPECT_TRUE(run.stepBacks == 0 || f.stepsBack);
      EXPECT_TRUE(run.skips == 0 || f.skips);
    }
    // A count skips only where it steps back too, with sampling about as
    // quick as the frames.
    if (f.skips) {
      EXPECT_TRUE(f.stepsBack);
      EXPECT_LT(DescribeChannels(s)[channel].step, 2 * kFramePeriod);
    }
    ++checked;
    steppingBack += f.stepsBack ? 1 : 0;
  }
  // The search met both kinds.
  EXPECT_GT(steppingBack, 30);
  EXPECT_GT(checked - steppingBack, 100);
}

// A Delay of hours would take a run of hours: not foreseen, and nothing said.
TEST(Foresight, SaysNothingBeyondItsReach) {
  const PluginSettings s = Channel(kFirst, 10000000, 150, 4);
  EXPECT_FALSE(ForeseeChannel(s, kFirst).known);
  EXPECT_EQ(explain::ForesightForReport(s, kFirst), "");
  EXPECT_TRUE(ForeseeChannel(Channel(kFirst, 20000, 150, 4), kFirst).known);
}

TEST(Foresight, WordsForTheCheckAndTheReport) {
  const PluginSettings relay = Channel(kSecond, 750, 150, 4);
  const ChannelView second = DescribeChannels(relay)[kSecond];
  const Foresight f = ForeseeChannel(relay, kSecond);
  const SettingRow& keep = kSettingRows[SettingRowOf(relay, second.keep)];
  EXPECT_EQ(explain::StepBackFinding(second, f, keep, true, {}),
            "the second relay's slot 102 steps back to an older value for one frame, about every "
            "300 ms while slot 1 keeps changing; write SaveDataNumber=5, or -1 to keep every "
            "change");
  // Without a keep count in the file, one to add under the section.
  EXPECT_EQ(explain::StepBackFinding(second, f, keep, false, {}),
            "the second relay's slot 102 steps back to an older value for one frame, about every "
            "300 ms while slot 1 keeps changing; add SaveDataNumber under [SecondPanelValue]: "
            "SaveDataNumber=5, or -1 to keep every change");
  // Of a Delay and an Interval, the one nearer for its size.
  EXPECT_EQ(explain::StepBackFinding(second, f, keep, true, {.delay = 900, .interval = 140}),
            "the second relay's slot 102 steps back to an older value for one frame, about every "
            "300 ms while slot 1 keeps changing; write SaveDataNumber=5, or -1 to keep every "
            "change; or, keeping SaveDataNumber=4, Interval 140 does as well");
  EXPECT_EQ(explain::StepBackFinding(second, f, keep, true, {.delay = 700, .interval = 200}),
            "the second relay's slot 102 steps back to an older value for one frame, about every "
            "300 ms while slot 1 keeps changing; write SaveDataNumber=5, or -1 to keep every "
            "change; or, keeping SaveDataNumber=4, Delay 700 does as well");
  // After a hold, at its own change in a row.
  const PluginSettings three = Channel(kFirst, 750, 150, 3);
  EXPECT_EQ(explain::ForesightForReport(three, kFirst),
            "slot 101 steps back to an older value for one frame when slot 1, after holding "
            "still, changes 2 times in a row, one sampling (300 ms) apart (SaveDataNumber=5 avoids "
            "it)");
  EXPECT_EQ(explain::ForesightForReport(Channel(kPower, 750, 150, 6), kPower),
            "slot 10 steps back to an older notch for one frame when the power handle, after "
            "resting, moves 5 times in a row, one sampling (150 ms) apart (PowerSaveDataNumber=8 "
            "avoids it)");
  EXPECT_EQ(explain::ForesightForReport(relay, kSecond),
            "slot 102 steps back to an older value for one frame, about every 300 ms while slot "
            "1 keeps changing (SaveDataNumber=5 avoids it)");
  const PluginSettings notch = Channel(kPower, 97, 21, 7);
  EXPECT_EQ(explain::ForesightForReport(notch, kPower),
            "slot 10 steps back to an older notch for one frame and skips notches it never "
            "shows, about every 70 ms while the power handle keeps moving "
            "(PowerSaveDataNumber=8 avoids it)");
  EXPECT_EQ(explain::ForesightForReport(Channel(kFirst, 750, 150, 5), kFirst), "");
}

// The Delay or Interval offered instead of a keep count is clean in long
// runs; for a notch channel, so is the other notch channel, which shares it.
TEST(Foresight, TheNearestTimingIsClean) {
  struct Case {
    size_t channel;
    int32_t delay, interval, keep;
    bool both;
  };
  for (const Case& c : {Case{kFirst, 750, 150, 4, false}, Case{kFirst, 1000, 250, 4, false},
                        Case{kPower, 750, 150, 7, true}, Case{kPower, 750, 150, 5, false}}) {
    const PluginSettings s = Channel(c.channel, c.delay, c.interval, c.keep, c.both);
    const explain::TimingFix fix = explain::NearestTiming(s, c.channel);
    ASSERT_TRUE(fix.delay || fix.interval);
    for (const bool delay : {true, false}) {
      if (!(delay ? fix.delay : fix.interval)) continue;
      PluginSettings moved = s;
      (c.channel < 2 ? (delay ? moved.notch.Delay : moved.notch.Interval)
                     : (delay ? moved.first.Delay : moved.first.Interval)) =
          delay ? *fix.delay : *fix.interval;
      for (size_t other : {c.channel, size_t{1} - c.channel}) {
        if (other != c.channel && !c.both) continue;
        SCOPED_TRACE("channel " + std::to_string(other) + (delay ? ", Delay " : ", Interval ") +
                     std::to_string(delay ? *fix.delay : *fix.interval));
        const LongRun worst = WorstLongRun(moved, other);
        EXPECT_EQ(worst.stepBacks, 0);
        EXPECT_EQ(worst.skips, 0);
      }
    }
  }
}

// The check's advice taken at its word: the file with the keep count it
// names reads clean for that channel, whether the file had the key or left
// it to the default.
TEST(SettingsCheckForesight, TheAdvisedKeepCountReadsClean) {
  std::mt19937 random(31);
  const std::regex advice(
      "write (PowerSaveDataNumber|BrakeSaveDataNumber|SaveDataNumber)=(-?[0-9]+)");
  int advised = 0;
  for (int i = 0; i < 60; ++i) {
    const int32_t delay = std::array{250, 500, 600, 750, 1000}[random() % 5];
    const int32_t interval = std::array{100, 150, 250, 500}[random() % 4];
    const bool written = random() % 2 == 0;
    const std::string keepLine =
        written ? "SaveDataNumber=" + std::to_string(2 + random() % 4) + "\n" : "";
    const std::string file = "[SecondPanelValue]\nInputIndex=1\nOutputIndex=102\n" + keepLine +
                             "Delay=" + std::to_string(delay) +
                             "\nInterval=" + std::to_string(interval) + "\n";
    const explain::CheckedFile checked = explain::CheckSettingsText(file);
    for (const explain::Finding& finding : checked.findings) {
      std::smatch m;
      if (!std::regex_search(finding.message, m, advice)) continue;
      ++advised;
      EXPECT_EQ(finding.line, written ? 4 : 1) << file;
      const std::string fixed =
          "[SecondPanelValue]\nInputIndex=1\nOutputIndex=102\nSaveDataNumber=" + m[2].str() +
          "\nDelay=" + std::to_string(delay) + "\nInterval=" + std::to_string(interval) + "\n";
      EXPECT_TRUE(explain::CheckSettingsText(fixed).findings.empty()) << fixed;
    }
  }
  EXPECT_GT(advised, 10);
}

}  // namespace
