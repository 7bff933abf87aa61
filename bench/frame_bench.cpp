// Frame cost. Every case runs beside the literal transcription of the same
// work (tests/reference/literal_module.h), so each figure reads as a ratio.
// Fixed seeds and fixed inputs throughout.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "plugin/frame_driver.h"
#include "reference/literal_module.h"

namespace {

// All four channels on, on distinct slots; the relays watch slots that other
// cab components change now and then. With `keepAll`, every keep count is -1:
// the queues are never trimmed and grow for as long as the train runs.
void EnableAll(PluginSettings& s, literal::Settings& ls, bool keepAll = false) {
  if (keepAll) {
    s.notch.PowerSaveDataNumber = ls.powerKeep = -1;
    s.notch.BrakeSaveDataNumber = ls.brakeKeep = -1;
    s.first.SaveDataNumber = ls.relays[0].keep = -1;
    s.second.SaveDataNumber = ls.relays[1].keep = -1;
  }
  s.notch.PowerIndex = ls.powerIndex = 10;
  s.notch.BrakeIndex = ls.brakeIndex = 11;
  s.first.InputIndex = ls.relays[0].input = 20;
  s.first.OutputIndex = ls.relays[0].output = 21;
  s.second.InputIndex = ls.relays[1].input = 30;
  s.second.OutputIndex = ls.relays[1].output = 31;
}

struct Inputs {
  int32_t power, brake, relayed;
};

// What the driver and other components do at frame `i`: a handle moves every
// couple of seconds, a relayed value changes every second. Worked out before
// the run, so that the harness costs next to nothing.
const std::vector<Inputs>& Script() {
  static const std::vector<Inputs> script = [] {
    std::vector<Inputs> s(1 << 16);
    for (int64_t i = 0; i < static_cast<int64_t>(s.size()); ++i) {
      s[i] = {static_cast<int32_t>(i / 120 % 5), static_cast<int32_t>(i / 200 % 8),
              static_cast<int32_t>(i / 60 % 50)};
    }
    return s;
  }();
  return script;
}

const Inputs& At(int64_t i) { return Script()[i & (Script().size() - 1)]; }

struct Real {
  ModuleState state;
  PluginSettings settings;
  literal::Settings unused;
  explicit Real(bool keepAll = false) {
    InitModuleState(state);
    EnableAll(settings, unused, keepAll);
    SeedFromLatch(state);
  }
  HandleCommand Frame(int32_t now, const Inputs& in, int32_t* panel) {
    state.latch.power = in.power;
    state.latch.brake = in.brake;
    panel[20] = panel[30] = in.relayed;
    return RunFrame(state, settings, now, panel);
  }
};

struct Literal {
  literal::Module module;
  literal::Settings settings;
  PluginSettings unused;
  explicit Literal(bool keepAll = false) {
    EnableAll(unused, settings, keepAll);
    literal::Initialize(module);
  }
  HandleCommand Frame(int32_t now, const Inputs& in, int32_t* panel) {
    module.power = in.power;
    module.brake = in.brake;
    panel[20] = panel[30] = in.relayed;
    return literal::Elapse(module, settings, now, panel);
  }
};

// Driving: frames every 16 ms after a warm-up. Steady: a minute of it, with
// the default keep counts. Long queues: every keep count -1 and ten minutes
// of it, so that the queues hold every change of the run (hundreds each) and
// go on growing.
template <typename Module, bool kKeepAll>
void BM_Driving(benchmark::State& st) {
  Module m(kKeepAll);
  std::array<int32_t, kPanelSlots> panel{};
  int64_t i = 0;
  for (const int64_t warmUp = kKeepAll ? 37500 : 4000; i < warmUp; ++i) {
    m.Frame(static_cast<int32_t>(i * 16), At(i), panel.data());
  }
  for (auto _ : st) {
    benchmark::DoNotOptimize(m.Frame(static_cast<int32_t>(i * 16), At(i), panel.data()));
    ++i;
  }
}
BENCHMARK(BM_Driving<Real, false>)->Name("SteadyFrame/real");
BENCHMARK(BM_Driving<Literal, false>)->Name("SteadyFrame/literal");
BENCHMARK(BM_Driving<Real, true>)->Name("LongQueueFrame/real");
BENCHMARK(BM_Driving<Literal, true>)->Name("LongQueueFrame/literal");

// One kind of frame over and over: every frame on a phase edge of all four
// channels (they all sample), or no frame ever leaving its phase.
template <typename Module, bool kSamples>
void BM_OneKindOfFrame(benchmark::State& st) {
  Module m;
  std::array<int32_t, kPanelSlots> panel{};
  const Inputs still{1, 2, 3};
  // Interval 150: frames 150 ms apart alternate the phase, so the notches
  // sample on every frame and the relays on every other one; frames that all
  // carry clock time 1 (a step of 0) never leave their phase, so never
  // sample.
  int32_t t = kSamples ? 150 : 1;
  const int32_t step = kSamples ? 150 : 0;
  for (int i = 0; i < 100; ++i) m.Frame(t += step, still, panel.data());
  for (auto _ : st) benchmark::DoNotOptimize(m.Frame(t += step, still, panel.data()));
}
BENCHMARK(BM_OneKindOfFrame<Real, true>)->Name("SamplingFrame/real");
BENCHMARK(BM_OneKindOfFrame<Literal, true>)->Name("SamplingFrame/literal");
BENCHMARK(BM_OneKindOfFrame<Real, false>)->Name("QuietFrame/real");
BENCHMARK(BM_OneKindOfFrame<Literal, false>)->Name("QuietFrame/literal");

// The release pass alone, keep -1 (never trims): one change every 160 ms up
// to now, delay 750, so whatever the length all but the last few entries are
// due. The passes hop among the last 32 frame times, so that most must find
// afresh where the due entries end.
constexpr int32_t kNow = 2000000000;
constexpr int32_t kSpacing = 160;

int32_t PassTime(int64_t i) { return static_cast<int32_t>(kNow - (i * 7 % 32) * 16); }

template <typename Queue>
void Fill(Queue& q, int64_t n);

template <>
void Fill(TimedChangeQueue& q, int64_t n) {
  for (int64_t i = n - 1; i >= 0; --i) {
    q.AppendChange(static_cast<int32_t>(kNow - i * kSpacing), static_cast<int32_t>(i % 7));
  }
}

template <>
void Fill(literal::Queue& q, int64_t n) {
  for (int64_t i = n - 1; i >= 0; --i) {
    q.times.push_back(static_cast<int32_t>(kNow - i * kSpacing));
    q.values.push_back(static_cast<int32_t>(i % 7));
  }
}

void BM_ReleaseReal(benchmark::State& st) {
  TimedChangeQueue q;
  Fill(q, st.range(0));
  int32_t slot = 0;
  int64_t i = 0;
  for (auto _ : st) {
    q.ReleaseDue(PassTime(i++), 750, -1, slot);
    benchmark::DoNotOptimize(slot);
  }
}
BENCHMARK(BM_ReleaseReal)->Name("ReleasePass/real")->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);

void BM_ReleaseLiteral(benchmark::State& st) {
  literal::Queue q;
  Fill(q, st.range(0));
  int32_t slot = 0;
  int64_t i = 0;
  for (auto _ : st) {
    literal::ReleaseDue(q, PassTime(i++), 750, -1, slot);
    benchmark::DoNotOptimize(slot);
  }
}
BENCHMARK(BM_ReleaseLiteral)
    ->Name("ReleasePass/literal")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000);

}  // namespace
