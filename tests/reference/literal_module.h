// A literal transcription of the module's frame, kept as the reference that
// the real one is checked against (differential tests) and measured against
// (benchmarks): queues are vectors that shift down on every removal, the
// release pass visits every entry, and both relays copy 256 slots at the end
// of every frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "abi/host_abi.h"
#include "settings/plugin_settings.h"

namespace literal {

// Parallel vectors: times[i] is the clock time at which values[i] was queued, and both grow and
// shrink together.
struct Queue {
  std::vector<int32_t> times;
  std::vector<int32_t> values;
};

// Entries are visited front to back. Each one at least delay old writes its value into slot, so
// the last due entry visited decides what slot holds. While more than keep entries remain, a due
// entry also drops the front, shifting the rest down as i advances.
inline void ReleaseDue(Queue& q, int32_t now, int32_t delay, int32_t keep, int32_t& slot) {
  for (size_t i = 0; i < q.times.size(); ++i) {
    // The difference is taken as unsigned, so a clock that has wrapped still gives its modular
    // distance. For example, now 5 and a time of -11 give 16.
    const int32_t age =
        static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(q.times[i]));
    if (age >= delay) {
      slot = q.values[i];
      // The unsigned comparison turns a negative keep into a bound above 4 billion, so that queue
      // is never trimmed. A keep of 0 trims on every due entry.
      if (static_cast<uint32_t>(q.times.size()) > static_cast<uint32_t>(keep)) {
        q.times.erase(q.times.begin());
        q.values.erase(q.values.begin());
      }
    }
  }
}

struct Settings {
  int32_t powerIndex = 999, powerKeep = 6, brakeIndex = 999, brakeKeep = 9;
  int32_t notchDelay = 750, notchInterval = 150;
  struct Relay {
    int32_t input = 999, output = 999, keep = 4, delay = 750, interval = 150;
  } relays[2];
};

// The module's settings record as this transcription reads it, field by
// field name, so that it holds wherever a row of the table stands.
inline Settings SettingsOf(const PluginSettings& p) {
  Settings s;
  s.powerIndex = p.notch.PowerIndex;
  s.powerKeep = p.notch.PowerSaveDataNumber;
  s.brakeIndex = p.notch.BrakeIndex;
  s.brakeKeep = p.notch.BrakeSaveDataNumber;
  s.notchDelay = p.notch.Delay;
  s.notchInterval = p.notch.Interval;
  // The first and second panel records become relays 0 and 1, the order in which Elapse walks
  // them.
  const PanelValue* relays[] = {&p.first, &p.second};
  for (int k = 0; k < 2; ++k) {
    s.relays[k].input = relays[k]->InputIndex;
    s.relays[k].output = relays[k]->OutputIndex;
    s.relays[k].keep = relays[k]->SaveDataNumber;
    s.relays[k].delay = relays[k]->Delay;
    s.relays[k].interval = relays[k]->Interval;
  }
  return s;
}

struct Relay {
  std::array<int32_t, 256> snapshot{}, previousSnapshot{};
  int32_t phase = 0, previousPhase = 0;
  // The queue starts with one entry, time 0 and value 0, so the first release writes 0 once delay
  // has passed.
  Queue queue{{0}, {0}};
};

struct Module {
  int32_t brake = 0, power = 0, reverser = 0, lastTime = 0;
  bool doorsClosed = false;
  int32_t phase = 0, previousPhase = 0;
  int32_t sampledPower = 0, sampledBrake = 0, previousSampledPower = 0, previousSampledBrake = 0;
  Queue powerQueue, brakeQueue;
  Relay relays[2];
};

// The unsigned cast sends negatives above 255, so one comparison rejects both -1 and 999.
inline bool Valid(int32_t slot) { return static_cast<uint32_t>(slot) <= 255; }
// Gives the parity of the count of whole periods. With n = 150, t = 160 gives 1 and t = 300 gives
// 0. Callers pass only n above 0.
inline int32_t Phase(int32_t t, int32_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(t / n) & 1u);
}

// Seeds both handle queues with the latched values at lastTime. Calling it again appends a further
// seed instead of clearing the queues.
inline void Initialize(Module& m) {
  m.brakeQueue.times.push_back(m.lastTime);
  m.brakeQueue.values.push_back(m.brake);
  m.powerQueue.times.push_back(m.lastTime);
  m.powerQueue.values.push_back(m.power);
}

inline HandleCommand Elapse(Module& m, const Settings& s, int32_t now, int32_t* panel) {
  // The command carries the handles as they stood on entry. The reverser is 0 unless the doors are
  // closed.
  HandleCommand command{m.brake, m.power, m.doorsClosed ? m.reverser : 0, 0};
  m.lastTime = now;

  bool sample = true;
  if (s.notchInterval > 0) {
    m.phase = Phase(now, s.notchInterval);
    // Sampling happens only on the frame where the parity flips. With interval 150 and frames at
    // 144 and 160, that frame is 160.
    sample = m.phase != m.previousPhase;
  }
  if (sample) {
    m.sampledBrake = m.brake;
    m.sampledPower = m.power;
  }
  if (Valid(s.powerIndex)) {
    if (m.sampledPower != m.previousSampledPower) {
      m.powerQueue.times.push_back(now);
      m.powerQueue.values.push_back(m.sampledPower);
    }
    ReleaseDue(m.powerQueue, now, s.notchDelay, s.powerKeep, panel[s.powerIndex]);
  }
  if (Valid(s.brakeIndex)) {
    if (m.sampledBrake != m.previousSampledBrake) {
      m.brakeQueue.times.push_back(now);
      m.brakeQueue.values.push_back(m.sampledBrake);
    }
    ReleaseDue(m.brakeQueue, now, s.notchDelay, s.brakeKeep, panel[s.brakeIndex]);
  }
  for (int k = 0; k < 2; ++k) {
    const Settings::Relay& rs = s.relays[k];
    Relay& r = m.relays[k];
    if (!Valid(rs.input) || !Valid(rs.output)) continue;
    if (rs.interval > 0) {
      r.phase = Phase(now, rs.interval);
      if (r.previousPhase == 0 && r.phase == 1) {
        // Copies are taken only on a 0 to 1 edge, so once per two intervals: with interval 150, at
        // 150, 450, 750 ms.
        for (int i = 0; i < 256; ++i) r.snapshot[i] = panel[i];
      }
    } else {
      for (int i = 0; i < 256; ++i) r.snapshot[i] = panel[i];
    }
    if (r.snapshot[rs.input] != r.previousSnapshot[rs.input]) {
      r.queue.times.push_back(now);
      r.queue.values.push_back(r.snapshot[rs.input]);
    }
    ReleaseDue(r.queue, now, rs.delay, rs.keep, panel[rs.output]);
  }

  // This runs after all channels, so each compares against the state the previous frame ended
  // with. Every relay's snapshot is copied, skipped relays too.
  m.previousSampledBrake = m.sampledBrake;
  m.previousSampledPower = m.sampledPower;
  m.previousPhase = m.phase;
  for (Relay& r : m.relays) {
    r.previousPhase = r.phase;
    for (int i = 0; i < 256; ++i) r.previousSnapshot[i] = r.snapshot[i];
  }
  return command;
}

}  // namespace literal
