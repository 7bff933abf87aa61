// Fuzzes the sixteen entry points: arbitrary calls with arbitrary arguments,
// settings changed between calls, clock times anywhere in 32 bits and going
// back, against the literal transcription of the module run in lockstep.
// Every command, every panel slot and every queue must agree, and no queue
// may grow by more than one entry per call or hold more memory than twice
// its largest length, so the work per call is what the settings ask for.
//
// The input is a run of 6-byte records: an operation byte, an argument byte
// B and a little-endian 32-bit argument A (see README.md).
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugin/entry_points.h"
#include "plugin/frame_driver.h"
#include "plugin/module.h"
#include "reference/literal_module.h"

namespace {

constexpr int32_t kBoundaries[] = {
    INT32_MIN, INT32_MIN + 1, -256,          -1,       0, 1, 2, 16, 150, 254, 255, 256,
    750,       999,           INT32_MAX - 1, INT32_MAX};

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "frame_fuzz: %s\n", what);
  std::abort();
}

struct QueuePair {
  const TimedChangeQueue* real;
  const literal::Queue* literal;
  uint32_t before = 0;
  uint32_t peak = 0;
};

void CheckQueue(QueuePair& q) {
  const uint32_t count = q.real->Size();
  Check(count == q.literal->times.size(), "a queue's length differs");
  Check(count <= q.before + 1, "a queue grew by more than one entry in one call");
  for (uint32_t i = 0; i < count; ++i) {
    const TimedChange& e = q.real->At(i);
    Check(e.time == q.literal->times[i] && e.value == q.literal->values[i],
          "a queue entry differs");
  }
  if (count > q.peak) q.peak = count;
  Check(q.real->Capacity() <= std::max<size_t>(16, 2 * size_t{q.peak}),
        "a queue holds more memory than its length needs");
  q.before = count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loaded module, back in its load-time condition. Settings change
  // through the input, published as a reload publishes them.
  LoadedModule& module = TheModule();
  ModuleState& state = module.state;
  InitModuleState(state);
  PluginSettings settings;
  module.published.Publish(settings);

  literal::Module model;
  literal::Settings modelSettings;
  std::array<int32_t, kPanelSlots> panel{}, modelPanel{};
  std::array<int32_t, kPanelSlots> sound{};
  QueuePair queues[] = {{&state.notches.power, &model.powerQueue},
                        {&state.notches.brake, &model.brakeQueue},
                        {&state.firstRelay.queue, &model.relays[0].queue},
                        {&state.secondRelay.queue, &model.relays[1].queue}};
  for (QueuePair& q : queues) CheckQueue(q);
  uint32_t now = 0;

  for (size_t at = 0; at + 6 <= size; at += 6) {
    const uint8_t op = data[at];
    const uint8_t b = data[at + 1];
    uint32_t raw;
    std::memcpy(&raw, data + at + 2, 4);  // the fuzzer's bytes, little-endian here
    const int32_t a = static_cast<int32_t>(raw);

    switch (op % 12) {
      case 0:
        SetPower(a);
        model.power = a;
        break;
      case 1:
        SetBrake(a);
        model.brake = a;
        break;
      case 2:
        SetReverser(a);
        model.reverser = a;
        break;
      case 3:
        DoorOpen();
        model.doorsClosed = false;
        break;
      case 4:
        DoorClose();
        model.doorsClosed = true;
        break;
      case 5:
        Initialize(a);
        literal::Initialize(model);
        for (QueuePair& q : queues) CheckQueue(q);
        break;
      case 6: {
        switch (b % 4) {
          case 0:
            now = raw;
            break;  // anywhere
          case 1:
            now += raw & 0xFF;
            break;  // a frame later
          case 2:
            now -= raw & 0xFFFF;
            break;  // the clock set back
          default:
            now += 16;
            break;
        }
        VehicleState vehicle{};
        vehicle.Time = static_cast<int32_t>(now);
        const HandleCommand got = Elapse(vehicle, panel.data(), sound.data());
        const HandleCommand want =
            literal::Elapse(model, modelSettings, vehicle.Time, modelPanel.data());
        Check(got.Brake == want.Brake && got.Power == want.Power && got.Reverser == want.Reverser &&
                  got.ConstantSpeed == want.ConstantSpeed,
              "the handle command differs");
        Check(panel == modelPanel, "the panel differs");
        for (QueuePair& q : queues) CheckQueue(q);
        break;
      }
      case 7: {  // a reload changes one setting
        const int row = b % kSettingCount;
        const int32_t value = (b & 0x80) != 0 ? a : kBoundaries[raw % 16];
        kSettingRows[row].field(settings) = value;
        module.published.Publish(settings);
        modelSettings = literal::SettingsOf(settings);
        break;
      }
      case 8:  // another cab component writes a slot between frames
        panel[b] = modelPanel[b] = a;
        break;
      case 9:
        Check(GetPluginVersion() == kPluginVersion, "wrong interface version");
        break;
      case 10:
        SetVehicleSpec(VehicleSpec{a, a, b, b, a});
        KeyDown(a);
        KeyUp(b);
        HornBlow(a);
        break;
      default:
        SetSignal(a);
        SetBeaconData(BeaconData{a, b, static_cast<float>(a), a});
        Load();
        Dispose();
        break;
    }
  }
  return 0;
}
