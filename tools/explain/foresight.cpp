#include "tools/explain/foresight.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "channels/panel.h"
#include "tools/explain/messages.h"
#include "tools/explain/release_watch.h"
#include "tools/explain/words.h"
#include "tools/lang/lang.h"

namespace explain {
namespace {

// Frames that come `frames` to every `ms` milliseconds of the clock, as
// evenly as whole milliseconds allow.
struct FrameRhythm {
  int64_t ms, frames;
  int64_t TimeOf(int64_t frame) const { return frame / frames * ms + frame % frames * ms / frames; }
};
// The tools' frame period first, then a simulator at 120, 60 or 30 frames a
// second, its clock in whole milliseconds: frames of 8 and 9 ms, 16 and 17,
// or 33 and 34.
constexpr FrameRhythm kRhythms[] = {{kFramePeriod, 1}, {25, 3}, {50, 3}, {100, 3}};
constexpr const FrameRhythm& kToolsRhythm = kRhythms[0];

// Frames of margin: to settle, and to see a change shown soon after.
constexpr int64_t kMargin = 8;

// What the runs of one look saw.
struct Look {
  bool known = false;
  bool stepsBack = false;
  bool skips = false;
  int64_t framesBehind = 0;
  int64_t steadyStepBacks = 0;  // in the steady part looked at, the most of a run
  int64_t every = 0;            // ms between them
  int64_t inARow = 0;           // the fewest changes in a row after a hold at a step back
  bool Clean() const { return !stepsBack && !skips; }
};

// Only `channel` on, on slots of its own (0, and 1 for a relay's output),
// with this keep count, delay and interval.
PluginSettings Alone(size_t channel, int32_t keep, int32_t delay, int32_t interval) {
  PluginSettings alone;  // every channel off
  if (channel < 2) {
    alone.notch.Delay = delay;
    alone.notch.Interval = interval;
    (channel == 0 ? alone.notch.PowerIndex : alone.notch.BrakeIndex) = 0;
    (channel == 0 ? alone.notch.PowerSaveDataNumber : alone.notch.BrakeSaveDataNumber) = keep;
  } else {
    PanelValue& relay = channel == 2 ? alone.first : alone.second;
    relay = PanelValue{0, 1, keep, delay, interval};
  }
  return alone;
}

TimedChangeQueue& QueueOf(ModuleState& state, size_t channel) {
  return channel == 0   ? state.notches.power
         : channel == 1 ? state.notches.brake
         : channel == 2 ? state.firstRelay.queue
                        : state.secondRelay.queue;
}

// The runs of one look (see the header), with frames in `rhythm`. `budget`
// counts down the frames run.
Look LookAt(size_t channel, int32_t keep, int32_t delay, int32_t interval,
            const FrameRhythm& rhythm, int64_t& budget) {
  const PluginSettings alone = Alone(channel, keep, delay, interval);
  const int64_t step = DescribeChannels(alone)[channel].step;  // ms; 0: every frame
  // The frames repeat every rhythm.ms, the samplings every step; together
  // every lcm of the two (`period`), and a clock that starts gcd of them
  // later runs the same, shifted. A run starts on each offset of the clock
  // in rhythm.ms, so that the changes after the hold start on every frame
  // the samplings fall on; the runs of the first `steadyRuns` offsets go on
  // to look at the steady part over whole periods.
  const int64_t runs = step > 0 ? rhythm.ms : 1;
  const int64_t steadyRuns = step > 0 ? std::gcd(rhythm.ms, step) : 1;
  const int64_t period =
      (step > 0 ? std::lcm(rhythm.ms, step) : rhythm.ms) / rhythm.ms * rhythm.frames;
  const int64_t lateness = std::max<int64_t>(delay, 0);
  auto framesIn = [&](int64_t ms) { return (ms * rhythm.frames + rhythm.ms - 1) / rhythm.ms; };
  const int64_t due = framesIn(lateness) + rhythm.frames;  // a change's frames to fall due
  const int64_t burst = due + 2 * (framesIn(step) + 1) + kMargin;
  const int64_t warm = due + period + kMargin;
  const int64_t looked = period * ((kMargin + period - 1) / period);
  const int64_t steadyEnd = std::max(burst, warm + looked) + kMargin;
  const int64_t frames = runs * (burst + kMargin) + steadyRuns * (steadyEnd - burst - kMargin);
  Look look;
  if (frames > kFramesPerLook || frames > budget) return look;
  // As many queued changes as the keep count, all due, a millisecond apart,
  // up to what the run could fill: the queue after a long hold.
  const uint64_t held = std::min<uint64_t>(static_cast<uint32_t>(keep), steadyEnd + due + 4);
  // The runs start one frame period before a sampling (the phase's first
  // change from 0, at Interval after an even multiple of it), late enough
  // for the held changes to lie after the clock's 0.
  int64_t start = lateness + static_cast<int64_t>(held) + rhythm.ms + 1;
  if (interval > 0) {
    const int64_t grid = 2 * int64_t{interval};
    start = (start + rhythm.ms + grid - 1) / grid * grid + interval - rhythm.ms;
  }
  if (start + rhythm.ms + rhythm.TimeOf(steadyEnd) > INT32_MAX) return look;
  budget -= frames;
  look.known = true;

  std::array<int32_t, kPanelSlots> panel{};
  for (int64_t offset = 0; offset < runs; ++offset) {
    ModuleState state;
    InitModuleState(state);
    TimedChangeQueue& queue = QueueOf(state, channel);  // a relay's holds (0, 0) already
    for (uint64_t i = queue.Size(); i < held; ++i) {
      const int64_t time = start - lateness - static_cast<int64_t>(held - i);
      queue.AppendChange(static_cast<int32_t>(time), -1);
    }
    // Numbers below this are the changes of the hold, which the slot showed
    // before it: not skipped.
    const int64_t first = queue.Size();
    ReleaseWatch watch(state);
    const bool steady = offset < steadyRuns;
    const int64_t end = steady ? steadyEnd : burst + kMargin;
    // Changes the slot jumped over, and every change shown up to the end, a
    // margin further: a step back soon after may still show one that was
    // jumped over.
    std::vector<int64_t> jumped;
    std::vector<bool> shown(held + 2 + static_cast<size_t>(end));
    int64_t inARow = 0, steadyStepBacks = 0, behind = 0;
    for (int64_t f = 0; f < end; ++f) {
      // The hold's last frame, then a change at every frame.
      const int32_t value = static_cast<int32_t>(f);
      panel[0] = watch.Latch().power = watch.Latch().brake = value;
      const int32_t now = static_cast<int32_t>(start + offset + rhythm.TimeOf(f));
      const ChannelMark& mark = watch.Frame(alone, now, panel.data())[channel];
      inARow += mark.queued ? 1 : 0;
      if (mark.wrote) shown[static_cast<size_t>(mark.shown)] = true;
      if (f >= end - kMargin) continue;
      for (int64_t k = std::max(first, mark.shown - mark.skipped); k < mark.shown; ++k) {
        jumped.push_back(k);
      }
      if (mark.stepsBack) {
        look.stepsBack = true;
        if (look.inARow == 0 || inARow < look.inARow) look.inARow = inARow;
        if (steady && f >= warm && f < warm + looked) ++steadyStepBacks;
      }
      behind = mark.behind ? behind + 1 : 0;
      look.framesBehind = std::max(look.framesBehind, behind);
    }
    look.skips = look.skips || std::any_of(jumped.begin(), jumped.end(), [&](int64_t k) {
                   return !shown[static_cast<size_t>(k)];
                 });
    look.steadyStepBacks = std::max(look.steadyStepBacks, steadyStepBacks);
  }
  if (look.steadyStepBacks > 0) {
    look.every = (rhythm.TimeOf(looked) / look.steadyStepBacks + 5) / 10 * 10;
  }
  return look;
}

// The channel's own settings: keep count, delay, interval.
struct Timing {
  int32_t keep, delay, interval;
};
Timing TimingOf(const PluginSettings& s, size_t channel) {
  const ChannelView c = DescribeChannels(s)[channel];
  return {*c.keep, *c.delay, *c.interval};
}

// Budgets of frames: for what is foreseen of one channel and the keep count
// advised, and for the search of a nearest Delay and of a nearest Interval.
constexpr int64_t kFramesPerChannel = int64_t{1} << 18;
constexpr int64_t kFramesPerTiming = int64_t{1} << 16;

// A channel with its keep count.
struct Keeping {
  size_t channel;
  int32_t keep;
};

// Whether each of `channels` neither steps back nor skips with this delay
// and interval at each of `rhythms`, looked at rhythm by rhythm; false also
// when the budget does not reach.
bool CleanAt(std::initializer_list<Keeping> channels, int32_t delay, int32_t interval,
             std::span<const FrameRhythm> rhythms, int64_t& budget) {
  for (const FrameRhythm& rhythm : rhythms) {
    for (const Keeping& c : channels) {
      const Look look = LookAt(c.channel, c.keep, delay, interval, rhythm, budget);
      if (!look.known || !look.Clean()) return false;
    }
  }
  return true;
}

// The keep count to advise instead of `from`, which steps back or skips:
// the nearest each way that is clean at the tools' frame period, searched
// by doubling steps and then halving back; then, from the nearer of the two
// (the larger when as near) and from the other, outwards, the first that is
// clean at the simulators' rhythms too; failing that, the nearer. -1 when
// the budget runs out first.
int32_t SearchKeep(size_t channel, int32_t from, int32_t delay, int32_t interval, int64_t& budget) {
  auto clean = [&](int64_t keep) {
    return LookAt(channel, static_cast<int32_t>(keep), delay, interval, kToolsRhythm, budget)
        .Clean();
  };
  // The clean count nearest to `from` in the direction of `way` (+1 or -1),
  // within [0, INT32_MAX]; -1 when none is found.
  auto search = [&](int64_t way) -> int64_t {
    int64_t bad = from, good = -1;
    for (int64_t step = 1; good < 0 && budget > 0; step *= 2) {
      const int64_t keep = std::clamp<int64_t>(from + way * step, 0, INT32_MAX);
      if (keep == bad) break;
      if (clean(keep)) {
        good = keep;
      } else {
        bad = keep;
      }
    }
    while (good >= 0 && std::llabs(good - bad) > 1 && budget > 0) {
      const int64_t middle = bad + (good - bad) / 2;
      if (clean(middle)) {
        good = middle;
      } else {
        bad = middle;
      }
    }
    return good;
  };
  const int64_t up = search(+1);
  const int64_t down = from > 0 ? search(-1) : -1;
  if (up < 0 && down < 0) return -1;
  // The nearer first; from each, up to 8 counts outwards.
  const bool upNearer = down < 0 || (up >= 0 && up - from <= from - down);
  for (const int64_t nearest : {upNearer ? up : down, upNearer ? down : up}) {
    const int64_t way = nearest == up ? +1 : -1;
    for (int64_t keep = nearest; nearest >= 0 && keep >= 0 && keep <= INT32_MAX &&
                                 std::llabs(keep - nearest) < 8 && budget > 0;
         keep += way) {
      const int32_t k = static_cast<int32_t>(keep);
      if (CleanAt({{channel, k}}, delay, interval, kRhythms, budget)) return k;
    }
  }
  return static_cast<int32_t>(upNearer ? up : down);
}

// Whether the notch channel other than `channel` is on.
bool OtherNotchOn(const PluginSettings& s, size_t channel) {
  return channel < 2 && DescribeChannels(s)[1 - channel].on;
}

}  // namespace

Foresight ForeseeChannel(const PluginSettings& s, size_t channel) {
  const Timing t = TimingOf(s, channel);
  int64_t budget = kFramesPerChannel;
  const Look look = LookAt(channel, t.keep, t.delay, t.interval, kToolsRhythm, budget);
  Foresight f;
  if (!look.known) return f;
  f.known = true;
  f.stepsBack = look.stepsBack;
  f.skips = look.skips;
  f.framesBehind = look.framesBehind;
  f.every = look.every;
  f.inARow = look.inARow;
  f.keep = look.Clean() ? t.keep : SearchKeep(channel, t.keep, t.delay, t.interval, budget);
  return f;
}

int32_t AdvisedKeep(const PluginSettings& s, size_t channel) {
  const SettingRow& row = kSettingRows[SettingRowOf(s, DescribeChannels(s)[channel].keep)];
  PluginSettings withDefault = s;
  row.field(withDefault) = row.defaultValue;
  const Foresight f = ForeseeChannel(withDefault, channel);
  return f.known && f.keep >= 0 ? f.keep : row.defaultValue;
}

TimingFix NearestTiming(const PluginSettings& s, size_t channel) {
  const Timing t = TimingOf(s, channel);
  int64_t budget = 0;  // for each of the two searches
  // Clean for this channel, and for the other notch channel that shares it.
  auto clean = [&](int32_t delay, int32_t interval) {
    if (!OtherNotchOn(s, channel))
      return CleanAt({{channel, t.keep}}, delay, interval, kRhythms, budget);
    return CleanAt({{channel, t.keep}, {1 - channel, TimingOf(s, 1 - channel).keep}}, delay,
                   interval, kRhythms, budget);
  };
  // Whole tens, nearest first, up to one sampling step (at least 160 ms)
  // away, the lower first of two as near.
  const int64_t reach = std::max<int64_t>(DescribeChannels(s)[channel].step, 10 * kFramePeriod);
  auto nearest = [&](int32_t from, int32_t least, auto&& cleanAt) -> std::optional<int32_t> {
    std::vector<int64_t> candidates;
    for (int64_t v = (from - reach) / 10 * 10; v <= from + reach; v += 10) {
      if (v != from && v >= least && v <= INT32_MAX) candidates.push_back(v);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](int64_t a, int64_t b) {
      return std::llabs(a - from) < std::llabs(b - from);
    });
    for (int64_t v : candidates) {
      if (budget <= 0) break;
      if (cleanAt(static_cast<int32_t>(v))) return static_cast<int32_t>(v);
    }
    return std::nullopt;
  };
  TimingFix fix;
  budget = kFramesPerTiming;
  fix.delay = nearest(t.delay, 0, [&](int32_t d) { return clean(d, t.interval); });
  budget = kFramesPerTiming;
  if (t.interval > 0) {
    fix.interval = nearest(t.interval, 10, [&](int32_t i) { return clean(t.delay, i); });
  }
  return fix;
}

namespace {

// "steps back to an older value for one frame, about every 300 ms while
// slot 1 keeps changing"; "... when slot 1, after holding still, changes 2
// times in a row, one sampling (300 ms) apart".
std::string WhatTheCabDoes(const ChannelView& c, const Foresight& f) {
  const bool notch = c.input == nullptr;
  const bool many = f.framesBehind > 1;
  const lang::Msg what = !f.stepsBack ? (notch ? lang::Msg("check.cab.notch.skips")
                                               : lang::Msg("check.cab.value.skips"))
                         : notch ? (many ? (f.skips ? lang::Msg("check.cab.notch.back_many_skips")
                                                    : lang::Msg("check.cab.notch.back_many"))
                                         : (f.skips ? lang::Msg("check.cab.notch.back_one_skips")
                                                    : lang::Msg("check.cab.notch.back_one")))
                                 : (many ? (f.skips ? lang::Msg("check.cab.value.back_many_skips")
                                                    : lang::Msg("check.cab.value.back_many"))
                                         : (f.skips ? lang::Msg("check.cab.value.back_one_skips")
                                                    : lang::Msg("check.cab.value.back_one")));
  const std::string does = lang::Say(what, {{"frames", f.framesBehind}});
  const std::string slot = c.input != nullptr ? std::to_string(*c.input) : "";
  if (f.every > 0) {
    const std::string period =
        f.every < 1000 ? std::to_string(f.every) + " ms" : Seconds(f.every) + " s";
    return lang::Say(
        notch ? lang::Msg("check.cab.notch.every") : lang::Msg("check.cab.value.every"),
        {{"what", does}, {"period", period}, {"handle", HandleName(c)}, {"slot", slot}});
  }
  if (f.inARow > 0) {
    // A sampling step of 0 samples on every frame.
    const int64_t apart = c.step > 0 ? c.step : kFramePeriod;
    return lang::Say(
        notch ? lang::Msg("check.cab.notch.in_a_row") : lang::Msg("check.cab.value.in_a_row"),
        {{"what", does},
         {"count", f.inARow},
         {"apart", apart},
         {"handle", HandleName(c)},
         {"slot", slot}});
  }
  return does;
}

std::string KeepToWrite(const char* keepKey, int32_t keep) {
  return std::string(keepKey) + "=" + std::to_string(keep);
}

}  // namespace

std::string StepBackFinding(const ChannelView& c, const Foresight& f, const SettingRow& keepRow,
                            bool onKeepLine, const TimingFix& timing) {
  // On the keep count's own line the advice is a line to write in its place;
  // on the section's header, a line to add under it.
  const lang::Msg advice = onKeepLine ? (f.keep >= 0 ? lang::Msg("check.step_back.write")
                                                     : lang::Msg("check.step_back.write_all"))
                                      : (f.keep >= 0 ? lang::Msg("check.step_back.add")
                                                     : lang::Msg("check.step_back.add_all"));
  const std::string keepLine = KeepToWrite(keepRow.name, f.keep);
  std::string out = message::Then(
      lang::Say("check.step_back",
                {{"channel", ChannelName(c)}, {"slot", *c.output}, {"cab", WhatTheCabDoes(c, f)}}),
      lang::Say(advice, {{"fix", keepLine},
                         {"key", keepRow.name},
                         {"section", keepRow.section},
                         {"line", keepLine}}));
  if (timing.delay || timing.interval) {
    // The one nearer for its size.
    const bool delay =
        timing.delay &&
        (!timing.interval ||
         std::llabs(int64_t{*timing.delay} - *c.delay) * *c.interval <=
             std::llabs(int64_t{*timing.interval} - *c.interval) * std::max(*c.delay, 1));
    out = message::Then(out, lang::Say(delay ? lang::Msg("check.step_back.or_delay")
                                             : lang::Msg("check.step_back.or_interval"),
                                       {{"keep", KeepToWrite(keepRow.name, *c.keep)},
                                        {"delay", timing.delay.value_or(0)},
                                        {"interval", timing.interval.value_or(0)}}));
  }
  return out;
}

std::string StepBackReport(const ChannelView& c, const Foresight& f, const char* keepKey) {
  if (!f.known || f.Clean()) return "";
  return lang::Say(
      "check.step_back.report",
      {{"slot", *c.output}, {"cab", WhatTheCabDoes(c, f)}, {"fix", KeepToWrite(keepKey, f.keep)}});
}

std::string ForesightForReport(const PluginSettings& s, size_t channel) {
  const ChannelView c = DescribeChannels(s)[channel];
  if (!c.on) return "";
  return StepBackReport(c, ForeseeChannel(s, channel), kSettingRows[SettingRowOf(s, c.keep)].name);
}

}  // namespace explain
