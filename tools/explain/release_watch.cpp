#include "tools/explain/release_watch.h"

#include "tools/explain/channel_view.h"

namespace explain {

namespace {

ModuleState Loaded() {
  ModuleState state;
  InitModuleState(state);
  return state;
}

}  // namespace

ReleaseWatch::ReleaseWatch() : ReleaseWatch(Loaded()) {}

ReleaseWatch::ReleaseWatch(const ModuleState& from) : state_(from) {
  for (size_t c = 0; c < numbers_.size(); ++c) {
    const TimedChangeQueue& queue = QueueOf(state_, c);
    for (uint32_t i = 0; i < queue.Size(); ++i) Number(c, queue.At(i).time);
    if (!Matches(c)) LoseStep();
  }
}

const TimedChangeQueue& ReleaseWatch::QueueOf(const ModuleState& state, size_t channel) {
  switch (channel) {
    case 0:
      return state.notches.power;
    case 1:
      return state.notches.brake;
    case 2:
      return state.firstRelay.queue;
    default:
      return state.secondRelay.queue;
  }
}

void ReleaseWatch::Number(size_t channel, int32_t now) {
  Numbers& n = numbers_[channel];
  n.queue.AppendChange(now, static_cast<int32_t>(n.next));
  ++n.next;
}

// The pass on the numbers, with a slot that starts on the number of the next
// change to be queued, which the queue does not hold: it is still there
// afterwards only if the pass wrote nothing.
void ReleaseWatch::Release(size_t channel, int32_t now, int32_t delay, int32_t keep) {
  Numbers& n = numbers_[channel];
  ChannelMark& mark = marks_[channel];
  const uint32_t unwritten = static_cast<uint32_t>(n.next);
  int32_t slot = static_cast<int32_t>(unwritten);
  n.queue.ReleaseDue(now, delay, keep, slot);
  mark.wrote = static_cast<uint32_t>(slot) != unwritten;
  if (!mark.wrote) return;
  // The number in 32 bits, widened again: the one nearest below `next`.
  const int64_t shown = n.next - static_cast<int64_t>(unwritten - static_cast<uint32_t>(slot));
  mark.stepsBack = mark.shown != kNoChange && shown < mark.shown;
  if (shown > n.newestShown) {
    mark.skipped = shown - n.newestShown - 1;
    n.newestShown = shown;
  }
  mark.shown = shown;
  mark.behind = shown < n.newestShown;
}

void ReleaseWatch::LoseStep() {
  inStep_ = false;
  marks_ = FrameMarks{};
}

bool ReleaseWatch::Matches(size_t channel) const {
  const TimedChangeQueue& real = QueueOf(state_, channel);
  const TimedChangeQueue& numbered = numbers_[channel].queue;
  const uint32_t size = real.Size();
  if (numbered.Size() != size) return false;
  return size == 0 || (numbered.At(0).time == real.At(0).time &&
                       numbered.At(size - 1).time == real.At(size - 1).time);
}

void ReleaseWatch::Initialize() {
  const int32_t time = state_.latch.lastFrameTime;
  SeedFromLatch(state_);
  Number(1, time);  // brake first, as the seeding goes
  Number(0, time);
  if (!Matches(0) || !Matches(1)) LoseStep();
}

const FrameMarks& ReleaseWatch::Frame(const PluginSettings& settings, int32_t now, int32_t* panel) {
  const NotchSampling sampledBefore = state_.notches.sampling;
  const uint32_t snapshotBefore[] = {state_.firstRelay.current, state_.secondRelay.current};
  command_ = RunFrame(state_, settings, now, panel);
  if (!inStep_) return marks_;

  // Where the frame queued a change, read from the channels' own state: a
  // notch channel queues when its sampled notch differs from the one before
  // the frame; a relay when it took a snapshot (its buffers swapped) whose
  // input slot differs from the previous snapshot's.
  const NotchSampling& sampled = state_.notches.sampling;
  auto relayQueued = [&](const PanelRelayChannel& relay, uint32_t before, int32_t input) {
    return relay.current != before &&
           relay.snapshots[relay.current][input] != relay.snapshots[relay.current ^ 1][input];
  };
  const std::array<ChannelView, 4> views = DescribeChannels(settings);
  for (size_t c = 0; c < numbers_.size() && inStep_; ++c) {
    ChannelMark& mark = marks_[c];
    mark.queued = mark.wrote = mark.stepsBack = false;
    mark.skipped = 0;
    const ChannelView& view = views[c];
    if (view.on) {
      mark.queued = c == 0   ? sampled.sampledPower != sampledBefore.sampledPower
                    : c == 1 ? sampled.sampledBrake != sampledBefore.sampledBrake
                    : c == 2 ? relayQueued(state_.firstRelay, snapshotBefore[0], *view.input)
                             : relayQueued(state_.secondRelay, snapshotBefore[1], *view.input);
      if (mark.queued) Number(c, now);
      Release(c, now, *view.delay, *view.keep);
      if (!Matches(c)) LoseStep();
    }
  }
  return marks_;
}

}  // namespace explain
