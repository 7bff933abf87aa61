// The host's side of the plug-in boundary: the records that cross the sixteen
// exported entry points, laid out byte for byte as the host lays them out, the
// one calling-convention macro every export uses, and the table of the entry
// points' names.
//
// Thread tags used in the contracts across the module, from here up:
//   [load]   called once, on the loading thread, while the module loads and
//            before any entry point can be called;
//   [host]   called on the host's simulation thread between frames;
//   [frame]  called on the host's simulation thread inside Elapse;
//   [attach] called by the loader on whatever thread is attaching, possibly
//            while a frame runs on the simulation thread.
//
// Plain data only; nothing here allocates or touches module state.
#pragma once

#include <cstddef>
#include <cstdint>

// The host calls with the Windows API convention. On 32-bit Windows that is
// stdcall (the callee pops its arguments, and for Elapse also the hidden
// result pointer); everywhere else there is a single convention.
#if defined(_WIN32) && defined(__i386__)
#define MAROVANE_CALL __stdcall
#else
#define MAROVANE_CALL
#endif

// Linux builds hide everything but the exports (the version script lists them
// too); Windows builds export through the .def file alone.
#if defined(_WIN32)
#define MAROVANE_EXPORT
#else
#define MAROVANE_EXPORT __attribute__((visibility("default")))
#endif

// Passed by value to SetVehicleSpec. The module reads none of it.
struct VehicleSpec {
  int32_t BrakeNotches;
  int32_t PowerNotches;
  int32_t AtsNotch;
  int32_t B67Notch;
  int32_t Cars;
};

// Passed by value to Elapse. The module reads only Time.
struct VehicleState {
  double Location;  // m
  float Speed;      // km/h
  int32_t Time;     // clock time, ms
  float BcPressure;
  float MrPressure;
  float ErPressure;
  float BpPressure;
  float SapPressure;
  float Current;
};

// Returned by value from Elapse.
struct HandleCommand {
  int32_t Brake;
  int32_t Power;
  int32_t Reverser;
  int32_t ConstantSpeed;
};

// Passed by value to SetBeaconData. Not read.
struct BeaconData {
  int32_t Type;
  int32_t Signal;
  float Distance;
  int32_t Optional;
};

// The host's panel array: 256 slots, lent to Elapse for the length of the call.
inline constexpr int kPanelSlots = 256;

// The sixteen entry points, in one table: their names as exported, and the
// shape of each call, in the order plugin/entry_points.h declares them. The
// build reads the export list from it (CMakeLists.txt), so each row keeps
// the form {"Name", EntryShape::Kind}.
enum class EntryShape {
  Nothing,      // void()
  Version,      // int32_t(): GetPluginVersion
  Number,       // void(int32_t)
  VehicleSpec,  // void(VehicleSpec)
  Frame,        // HandleCommand(VehicleState, int32_t*, int32_t*): Elapse
  Beacon,       // void(BeaconData)
};
struct EntryPoint {
  const char* name;
  EntryShape shape;
};
inline constexpr EntryPoint kEntryPoints[] = {
    {"Load", EntryShape::Nothing},
    {"Dispose", EntryShape::Nothing},
    {"GetPluginVersion", EntryShape::Version},
    {"SetVehicleSpec", EntryShape::VehicleSpec},
    {"Initialize", EntryShape::Number},
    {"Elapse", EntryShape::Frame},
    {"SetPower", EntryShape::Number},
    {"SetBrake", EntryShape::Number},
    {"SetReverser", EntryShape::Number},
    {"KeyDown", EntryShape::Number},
    {"KeyUp", EntryShape::Number},
    {"HornBlow", EntryShape::Number},
    {"DoorOpen", EntryShape::Nothing},
    {"DoorClose", EntryShape::Nothing},
    {"SetSignal", EntryShape::Number},
    {"SetBeaconData", EntryShape::Beacon},
};
inline constexpr int kEntryPointCount =
    static_cast<int>(sizeof kEntryPoints / sizeof kEntryPoints[0]);
static_assert(kEntryPointCount == 16);

static_assert(sizeof(VehicleSpec) == 20);
static_assert(offsetof(VehicleSpec, BrakeNotches) == 0);
static_assert(offsetof(VehicleSpec, PowerNotches) == 4);
static_assert(offsetof(VehicleSpec, AtsNotch) == 8);
static_assert(offsetof(VehicleSpec, B67Notch) == 12);
static_assert(offsetof(VehicleSpec, Cars) == 16);

static_assert(sizeof(VehicleState) == 40);
static_assert(offsetof(VehicleState, Location) == 0);
static_assert(offsetof(VehicleState, Speed) == 8);
static_assert(offsetof(VehicleState, Time) == 12);
static_assert(offsetof(VehicleState, BcPressure) == 16);
static_assert(offsetof(VehicleState, MrPressure) == 20);
static_assert(offsetof(VehicleState, ErPressure) == 24);
static_assert(offsetof(VehicleState, BpPressure) == 28);
static_assert(offsetof(VehicleState, SapPressure) == 32);
static_assert(offsetof(VehicleState, Current) == 36);

static_assert(sizeof(HandleCommand) == 16);
static_assert(offsetof(HandleCommand, Brake) == 0);
static_assert(offsetof(HandleCommand, Power) == 4);
static_assert(offsetof(HandleCommand, Reverser) == 8);
static_assert(offsetof(HandleCommand, ConstantSpeed) == 12);

static_assert(sizeof(BeaconData) == 16);
static_assert(offsetof(BeaconData, Type) == 0);
static_assert(offsetof(BeaconData, Signal) == 4);
static_assert(offsetof(BeaconData, Distance) == 8);
static_assert(offsetof(BeaconData, Optional) == 12);

static_assert(sizeof(float) == 4 && sizeof(double) == 8);
