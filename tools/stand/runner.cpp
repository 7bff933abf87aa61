/*
 * Drives a module through a scenario. Runner copies the module and any settings file into a new
 * run folder, moves into its cwd folder, loads the module at the first step that needs it and
 * resolves every entry point, then runs the steps in order. Steps with an at time wait in two
 * queues: Frame runs ordinary ones before the frame they are due at and expectations after it.
 * Each frame applies ramps, calls Elapse on the panel, records it and lets a shadow recompute the
 * panel to mark step-backs until it first disagrees. Unmet expectations are collected, kMostListed
 * at most listed, the rest counted.
 */
#include "runner.h"

#include <algorithm>
#include <fstream>

#include "expectations.h"
#include "host_os.h"
#include "settings/settings_startup.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/explain/words.h"
#include "tools/lang/lang.h"

namespace stand {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

// The function types of the entry points' shapes, as the host declares them.
using NothingFn = void(MAROVANE_CALL*)();
using VersionFn = int32_t(MAROVANE_CALL*)();
using NumberFn = void(MAROVANE_CALL*)(int32_t);
using VehicleSpecFn = void(MAROVANE_CALL*)(VehicleSpec);
using FrameFn = HandleCommand(MAROVANE_CALL*)(VehicleState, int32_t*, int32_t*);
using BeaconFn = void(MAROVANE_CALL*)(BeaconData);

// Where an entry point stands in kEntryPoints, worked out while compiling.
constexpr int EntryIndex(std::string_view name) {
  // Linear search of kEntryPoints by name at compile time; an unknown name gives -1, which the
  // static_assert below turns into a build error.
  for (int i = 0; i < kEntryPointCount; ++i) {
    if (name == kEntryPoints[i].name) return i;
  }
  return -1;
}
constexpr int kElapse = EntryIndex("Elapse");
constexpr int kGetPluginVersion = EntryIndex("GetPluginVersion");
constexpr int kSetReverser = EntryIndex("SetReverser");
constexpr int kDoorOpen = EntryIndex("DoorOpen");
constexpr int kDoorClose = EntryIndex("DoorClose");
constexpr int kSetPower = EntryIndex("SetPower");
constexpr int kSetBrake = EntryIndex("SetBrake");
constexpr int kInitialize = EntryIndex("Initialize");
static_assert(kElapse >= 0 && kGetPluginVersion >= 0 && kSetReverser >= 0 && kDoorOpen >= 0 &&
              kDoorClose >= 0 && kSetPower >= 0 && kSetBrake >= 0 && kInitialize >= 0);

namespace {

// The kinds of module file and of stand, as a message names them.
enum class Kind { None, Linux32, Linux64, Windows32, Windows64 };

// None gives an empty name; the only caller passes kinds other than None.
std::string KindName(Kind kind) {
  switch (kind) {
    case Kind::Linux32:
      return lang::Say("stand.kind.linux32");
    case Kind::Linux64:
      return lang::Say("stand.kind.linux64");
    case Kind::Windows32:
      return lang::Say("stand.kind.windows32");
    case Kind::Windows64:
      return lang::Say("stand.kind.windows64");
    case Kind::None:
      break;
  }
  return "";
}

// What kind of module file this is, from its first bytes; None when it is
// neither a PE nor an ELF file of a kind a stand is built for.
Kind ModuleKind(const fs::path& path) {
  // Reads at most the first 4096 bytes; a short or unreadable file leaves head shorter, and byte()
  // gives 0 past its end.
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  auto byte = [&](size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
  // An ELF file: byte 4 is its class, where 1 is taken as 32-bit and anything else as 64-bit.
  if (head.size() >= 5 && head.compare(0, 4,
                                       "\x7f"
                                       "ELF") == 0) {
    return byte(4) == 1 ? Kind::Linux32 : Kind::Linux64;
  }
  // An MZ file of at least 0x40 bytes: the little-endian 32-bit value at 0x3C is the PE header's
  // offset.
  if (head.size() >= 0x40 && head.compare(0, 2, "MZ") == 0) {
    // The offset is any 32-bit number; compared so that it cannot wrap.
    const uint32_t pe = byte(0x3C) | byte(0x3D) << 8 | byte(0x3E) << 16 | byte(0x3F) << 24;
    // pe <= size - 6 keeps the signature and both machine bytes inside head and rejects large
    // offsets without overflow: with a 4096-byte head, 0x80 passes and 0xFFFFFFF0 fails. size - 6
    // cannot wrap, as size is at least 0x40.
    if (pe <= head.size() - 6 && head.compare(pe, 4, std::string("PE\0\0", 4)) == 0) {
      const unsigned machine = byte(pe + 4) | byte(pe + 5) << 8;
      if (machine == 0x14C) return Kind::Windows32;
      if (machine == 0x8664) return Kind::Windows64;
    }
  }
  return Kind::None;
}

// The stand's own kind, from its pointer size and the host system's name.
Kind ThisStandsKind() {
  const bool windows = std::string(host::kSystem) == "windows";
  if (sizeof(void*) == 4) return windows ? Kind::Windows32 : Kind::Linux32;
  return windows ? Kind::Windows64 : Kind::Linux64;
}

// A note on the error output, about a line of the scenario or the whole.
void Note(const std::string& where, const std::string& note) {
  lang::Err(where + lang::Say("stand.note", {{"note", note}}) + "\n");
}

std::string Stopped() { return lang::Say("stand.stopped"); }

}  // namespace

// folder_ is built before the body runs, so the run folder exists, or construction has already
// thrown, before any path is taken from it.
Runner::Runner(const std::string& module, const RunOptions& options)
    : source_(module),
      shown_(tools::ShownPath(module)),
      folder_(options.dir, options.keep),
      record_(options.record),
      markStepBacks_(options.record && options.markStepBacks) {
  moduleDir_ = folder_.Root() / "module";
  cwdDir_ = folder_.Root() / "cwd";
  // The module keeps its own file name inside module/, since its settings file name is derived
  // from it.
  modulePath_ = moduleDir_ / PathOf(source_).filename();
  // The file the module itself reads, by the module's own rule.
  std::string settingsPath;
  // A module file name that SettingsPathFor cannot map to a settings file is refused, with the
  // expected ending named in the message.
  if (!SettingsPathFor(Utf8Of(modulePath_), settingsPath)) {
    throw ScenarioError(lang::Say("stand.module.not_named_like_one",
                                  {{"file", shown_}, {"ending", host::kModuleEnding}}));
  }
  settingsPath_ = PathOf(settingsPath);
  // A throw from here on still removes the run folder, since folder_ is already fully built and is
  // destroyed on the way out.
  if (!fs::is_regular_file(PathOf(source_))) {
    throw ScenarioError(lang::Say("stand.module.missing", {{"file", shown_}}));
  }
  if (!options.settings.empty() && !fs::is_regular_file(PathOf(options.settings))) {
    throw ScenarioError(
        lang::Say("stand.no_such_settings_file", {{"file", tools::ShownPath(options.settings)}}));
  }
  fs::create_directories(moduleDir_);
  fs::create_directories(cwdDir_);
  fs::copy_file(PathOf(source_), modulePath_);
  if (!options.settings.empty()) fs::copy_file(PathOf(options.settings), settingsPath_);
  // The old current folder is kept for the destructor; from here relative paths the module uses
  // land in cwd/.
  previousCwd_ = fs::current_path();
  fs::current_path(cwdDir_);
}

// The module is closed and the old current folder restored before folder_, destroyed after this
// body, removes the files; errors restoring the folder are ignored.
Runner::~Runner() {
  if (module_ != nullptr) host::CloseModule(module_);
  std::error_code ignored;
  fs::current_path(previousCwd_, ignored);
}

// Prefixed with the current step's location when there is one.
void Runner::Fail(const std::string& message) const {
  throw ScenarioError((step_ != nullptr ? Where(scenarioName_, step_->line) : "") + message);
}

void Runner::Run(const Scenario& scenario) {
  scenarioName_ = scenario.name;
  for (const Step& step : scenario.steps) {
    // Steps for another system are skipped entirely, timed ones included.
    if (step.on != System::Any && SystemName(step.on) != std::string_view(host::kSystem)) continue;
    step_ = &step;
    if (step.at) {
      // Timed expectations go to one queue, run after the frame at their time; any other timed
      // step goes to the other, run before its frame. pendingOrder_ gives each entry its own order
      // number.
      PendingQueue& queue = IsExpectation(step.action) ? pendingExpectations_ : pendingSteps_;
      queue.push(Pending{*step.at, pendingOrder_++, &step});
      continue;
    }
    Do(step);
  }
  // Anything still queued means no frame reached its time; Fail throws, so only the first left is
  // reported, ordinary steps before expectations.
  for (PendingQueue* queue : {&pendingSteps_, &pendingExpectations_}) {
    if (queue->empty()) continue;
    step_ = queue->top().step;
    Fail(lang::Say("stand.run.never_reached", {{"time", queue->top().at}}));
  }
  step_ = nullptr;
  // Clock-back notes past kMostListed were only counted, and are summed up here.
  if (clockBacks_ > kMostListed) {
    Note(scenarioName_ + ": ",
         lang::Say("stand.run.more_clock_backs", {{"count", clockBacks_ - kMostListed}}));
  }
  if (frames_ == 0) Note("stand: ", lang::Say("stand.run.ran_no_frame"));
}

// A fresh default object loads the cwd settings file and then the module's settings file, in that
// order.
PluginSettings Runner::SettingsNow() const {
  PluginSettings settings;
  LoadSettings(settings, Utf8Of(cwdDir_ / "Marovane.ini").c_str());
  LoadSettings(settings, Utf8Of(settingsPath_).c_str());
  return settings;
}

// Slots keep the order they were first named in, with no duplicates.
void Runner::Name(int slot) {
  if (std::find(named_.begin(), named_.end(), slot) == named_.end()) named_.push_back(slot);
}

fs::path Runner::SettingsFilePath(SettingsFile file) const {
  return file == SettingsFile::Module ? settingsPath_ : cwdDir_ / "Marovane.ini";
}

void Runner::Do(const Step& step) {
  // A stop signal is noticed before each step.
  if (StopRequested()) throw ScenarioError(Stopped());
  const Action& a = step.action;
  if (std::holds_alternative<stand::Load>(a)) {
    Load();
  } else if (const auto* call = std::get_if<Call>(&a)) {
    CallEntry(*call);
  } else if (const auto* frame = std::get_if<stand::Frame>(&a)) {
    Frame(frame->time);
  } else if (const auto* frames = std::get_if<stand::Frames>(&a)) {
    // Frames from from to to inclusive in steps of every, counted in 64 bits so the loop cannot
    // overflow near the top of int32: 0 to 250 every 100 runs 0, 100 and 200.
    for (int64_t t = frames->from; t <= frames->to; t += frames->every) {
      Frame(static_cast<int32_t>(t));
    }
  } else if (const auto* set = std::get_if<PanelSet>(&a)) {
    // A set changes both the panel the module sees and placed_, the host's own record of what it
    // put there, and names the slot for the trace.
    panel_[set->slot] = placed_[set->slot] = set->value;
    Name(set->slot);
  } else if (const auto* fill = std::get_if<PanelFill>(&a)) {
    panel_.fill(fill->value);
    placed_.fill(fill->value);
  } else if (const auto* ramp = std::get_if<PanelRamp>(&a)) {
    // A ramp is only stored here; ElapseAt writes its value at each frame within its time range.
    ramps_.push_back(Ramp{ramp->slot, ramp->first, ramp->last, ramp->from, ramp->to});
    Name(ramp->slot);
  } else if (const auto* write = std::get_if<WriteSettings>(&a)) {
    std::ofstream out(SettingsFilePath(write->file), std::ios::binary);
    out << write->bytes;
  } else if (const auto* remove = std::get_if<DeleteSettings>(&a)) {
    fs::remove_all(SettingsFilePath(remove->file));
  } else if (const auto* directory = std::get_if<DirectoryAtSettings>(&a)) {
    fs::remove_all(SettingsFilePath(directory->file));
    fs::create_directory(SettingsFilePath(directory->file));
  } else if (std::holds_alternative<stand::Thread>(a)) {
    // Runs GetPluginVersion on a new thread; the module is loaded first so the entry exists.
    Load();
    host::RunThread([](void* version) { reinterpret_cast<VersionFn>(version)(); },
                    entries_[kGetPluginVersion]);
    // The thread's attach made the module read the file beside it again.
    if (shadow_) LoadSettings(shadowSettings_, Utf8Of(settingsPath_).c_str());
  } else if (const auto* trace = std::get_if<Trace>(&a)) {
    for (int slot : trace->slots) Name(slot);
  } else {
    Check(step);
  }
}

void Runner::Load() {
  // Loading happens once; later calls return at once.
  if (module_ != nullptr) return;
  std::string error;
  module_ = host::OpenModule(Utf8Of(modulePath_), error);
  // About the module, not a line of the scenario.
  if (module_ == nullptr) {
    // On failure, a module file of another kind than this stand gets its own message; otherwise
    // the loader's error is shown.
    const Kind kind = ModuleKind(PathOf(source_));
    const Kind mine = ThisStandsKind();
    if (kind != Kind::None && kind != mine) {
      throw ScenarioError(
          lang::Say("stand.module.other_kind",
                    {{"file", shown_}, {"kind", KindName(kind)}, {"mine", KindName(mine)}}));
    }
    throw ScenarioError(lang::Say("stand.module.cannot_load", {{"file", shown_}, {"why", error}}));
  }
  std::string missing;
  // Every entry point is looked up and all missing names listed together, space-separated, before
  // the module is refused.
  for (int i = 0; i < kEntryPointCount; ++i) {
    entries_[i] = host::FindEntry(module_, kEntryPoints[i].name);
    if (entries_[i] == nullptr)
      missing += (missing.empty() ? "" : " ") + std::string(kEntryPoints[i].name);
  }
  if (!missing.empty()) {
    throw ScenarioError(
        lang::Say("stand.module.lacks_entry_points", {{"file", shown_}, {"names", missing}}));
  }
  // The module has read its settings as it loaded: the shadow reads the same.
  if (markStepBacks_) {
    shadow_.emplace();
    shadowSettings_ = SettingsNow();
  }
}

void Runner::CallEntry(const Call& call) {
  Load();
  void* const entry = entries_[call.entry];
  const int32_t arg = call.arg;
  switch (kEntryPoints[call.entry].shape) {
    case EntryShape::Nothing:
      reinterpret_cast<NothingFn>(entry)();
      break;
    case EntryShape::Version:
      reinterpret_cast<VersionFn>(entry)();
      break;
    case EntryShape::Number:
      reinterpret_cast<NumberFn>(entry)(arg);
      break;
    case EntryShape::VehicleSpec:
      // The call's argument fills the spec's first field; the other fields are fixed.
      reinterpret_cast<VehicleSpecFn>(entry)(VehicleSpec{arg, 5, 1, 2, 10});
      break;
    case EntryShape::Frame:
      // A frame-shaped entry goes through Frame, so due steps, recording and expectations happen
      // as for a frame step.
      Frame(arg);
      break;
    case EntryShape::Beacon:
      reinterpret_cast<BeaconFn>(entry)(BeaconData{arg, 0, 100.0f, 0});
      break;
  }
  // The shadow sees every call, so its latched handle and its initialisation follow the module's.
  ShadowCall(call.entry, arg);
  // What the host has handed, for the picture.
  if (call.entry == kSetReverser || call.entry == kDoorOpen || call.entry == kDoorClose) {
    host_.told = true;
    if (call.entry == kSetReverser) host_.reverser = arg;
    if (call.entry != kSetReverser) host_.doorsClosed = call.entry == kDoorClose;
  }
}

namespace {

// The clock time of a step that runs a frame, if it is one.
std::optional<int32_t> FrameTime(const Action& action) {
  // Both a frame step and a call to a frame-shaped entry count as frames, so either kind can wait
  // as a due step inside Frame.
  if (const auto* frame = std::get_if<stand::Frame>(&action)) return frame->time;
  if (const auto* call = std::get_if<Call>(&action);
      call != nullptr && kEntryPoints[call->entry].shape == EntryShape::Frame) {
    return call->arg;
  }
  return std::nullopt;
}

// first + (last - first) * done / span, truncated toward zero, exactly: the
// product needs up to 66 bits, so it is formed in two 64-bit halves and
// divided bit by bit. 0 <= done <= span, 0 < span < 2^33.
int32_t RampValue(int32_t first, int32_t last, int64_t done, int64_t span) {
  // Worked: first 0, last 255, done 500, span 1000 gives 127500 / 1000 = 127; first 255, last 0
  // gives step 127 and 255 - 127 = 128.
  const int64_t rise = int64_t{last} - first;
  const uint64_t a = static_cast<uint64_t>(rise < 0 ? -rise : rise);
  const uint64_t b = static_cast<uint64_t>(done);
  // a * b as hi:lo, from 32-bit pieces.
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t low = aLo * bLo;
  const uint64_t middle1 = aHi * bLo, middle2 = aLo * bHi;
  // Adding middle1's low half may wrap lo; the wrap is carried into hi.
  uint64_t lo = low + (middle1 << 32);
  uint64_t hi = aHi * bHi + (middle1 >> 32) + (lo < low ? 1 : 0);
  const uint64_t before = lo;
  // Same for middle2, compared against lo before this add.
  lo += middle2 << 32;
  hi += (middle2 >> 32) + (lo < before ? 1 : 0);
  // (hi:lo) / span, one bit at a time; the quotient fits in 64 bits as
  // done <= span.
  const uint64_t divisor = static_cast<uint64_t>(span);
  uint64_t remainder = 0, quotient = 0;
  // Long division from the top bit down; quotient bits 64 and above are always zero, since the
  // product over span is at most rise, below 2^33.
  for (int bit = 127; bit >= 0; --bit) {
    remainder = remainder << 1 | ((bit >= 64 ? hi >> (bit - 64) : lo >> bit) & 1);
    if (remainder >= divisor) {
      remainder -= divisor;
      if (bit < 64) quotient |= uint64_t{1} << bit;
    }
  }
  const int64_t step = static_cast<int64_t>(quotient);
  // The step lies between 0 and rise, so the result lies between first and last and fits in int32.
  return static_cast<int32_t>(first + (rise < 0 ? -step : step));
}

}  // namespace

void Runner::Frame(int32_t now) {
  Load();
  const Step* outer = step_;
  // The frames asked for and not yet run, innermost last: an "at" step due
  // before a frame that is itself a frame runs first, with its own due steps.
  std::vector<int32_t> frames{now};
  while (!frames.empty()) {
    const int32_t time = frames.back();
    // A due ordinary step runs before the frame; if it is a frame itself, it is pushed so its own
    // due steps run before it, innermost last.
    if (!pendingSteps_.empty() && pendingSteps_.top().at <= time) {
      const Step& step = *pendingSteps_.top().step;
      pendingSteps_.pop();
      step_ = &step;
      if (const std::optional<int32_t> inner = FrameTime(step.action)) {
        frames.push_back(*inner);
      } else {
        Do(step);
      }
      continue;
    }
    // The frame is run only once nothing more is due at or before its time.
    frames.pop_back();
    ElapseAt(time);
  }
  // step_ is put back for the step that asked for this frame.
  step_ = outer;
}

void Runner::ElapseAt(int32_t now) {
  // A frame earlier than the last one is noted, kMostListed at most; clockBacks_ still counts the
  // rest for Run's summary.
  if (frames_ > 0 && now < lastFrame_ && ++clockBacks_ <= kMostListed) {
    Note(Where(scenarioName_, step_ != nullptr ? step_->line : 0),
         lang::Say("stand.run.clock_back", {{"from", lastFrame_}, {"to", now}}));
  }
  if (StopRequested()) throw ScenarioError(Stopped());

  for (const Ramp& r : ramps_) {
    // A ramp applies from its from time to its to time inclusive; where ramps share a slot, the
    // later one in the list wins.
    if (now < r.from || now > r.to) continue;
    panel_[r.slot] = placed_[r.slot] =
        RampValue(r.first, r.last, int64_t{now} - r.from, int64_t{r.to} - r.from);
  }

  VehicleState state{};
  state.Time = now;
  // before is taken after ramps, so the recording stores ramp values as the host's changes, not
  // the module's.
  const picture::Panel before = panel_;
  // Elapse reads and writes panel_ and sound_ in place.
  command_ = reinterpret_cast<FrameFn>(entries_[kElapse])(state, panel_.data(), sound_.data());
  lastFrame_ = now;
  ++frames_;
  if (record_) recording_.Add(now, command_, before, panel_, host_);
  ShadowFrame(now, before);

  // Expectations for this frame's time run after it.
  const Step* outer = step_;
  // Expectations due at or before this frame run now; one whose time fell between frames fails, as
  // one at 150 with the next frame at 200.
  while (!pendingExpectations_.empty() && pendingExpectations_.top().at <= now) {
    const Step& step = *pendingExpectations_.top().step;
    pendingExpectations_.pop();
    step_ = &step;
    if (*step.at != now) {
      Fail(lang::Say("stand.run.no_frame_at", {{"time", *step.at}, {"next", now}}));
    }
    Check(step);
  }
  step_ = outer;
}

void Runner::ShadowCall(int entry, int32_t arg) {
  if (!shadow_) return;
  HandleLatch& latch = shadow_->Latch();
  if (entry == kSetPower) latch.power = arg;
  if (entry == kSetBrake) latch.brake = arg;
  if (entry == kSetReverser) latch.reverser = arg;
  if (entry == kDoorOpen || entry == kDoorClose) latch.doorsClosed = entry == kDoorClose;
  // Initialize resets the shadow as the module's own call resets the module.
  if (entry == kInitialize) shadow_->Initialize();
}

void Runner::ShadowFrame(int32_t now, const picture::Panel& before) {
  if (!shadow_) return;
  // The shadow works on its own copy of the before panel and must end with the module's panel.
  picture::Panel own = before;
  const explain::FrameMarks& marks = shadow_->Frame(shadowSettings_, now, own.data());
  const auto differs = std::mismatch(own.begin(), own.end(), panel_.begin());
  if (differs.first == own.end() && shadow_->InStep()) {
    // recording_.Size() - 1 is this frame's index: marking step-backs implies recording, so the
    // frame was just added.
    stepBacks_.Add(recording_.Size() - 1, marks, shadowSettings_, before, panel_);
    return;
  }
  // Said once; the marks made so far stay.
  const size_t slot = static_cast<size_t>(differs.first - own.begin());
  // The first differing slot is named with both values; with none differing, the shadow has left
  // its step, so marking ends as lost.
  marksStop_ = slot < own.size()
                   ? lang::Say("stand.run.marks_stop", {{"time", explain::Seconds(now)},
                                                        {"module", panel_[slot]},
                                                        {"slot", slot},
                                                        {"own", own[slot]}})
                   : lang::Say("stand.run.marks_lost", {{"time", explain::Seconds(now)}});
  // Once reset, ShadowCall and ShadowFrame return at once for the rest of the run.
  shadow_.reset();
  Note(Where(scenarioName_, step_ != nullptr ? step_->line : 0), marksStop_);
}

void Runner::Check(const Step& step) {
  // A version expectation needs the module loaded, so the version entry exists.
  if (std::holds_alternative<ExpectVersion>(step.action)) Load();
  if (const auto* slot = std::get_if<ExpectSlot>(&step.action)) Name(slot->slot);
  const World world{panel_, placed_, command_,
                    [&] { return reinterpret_cast<VersionFn>(entries_[kGetPluginVersion])(); },
                    [&](const std::string& name) {
                      // File names in expectations: settings is the module's settings file,
                      // cwd-settings the one in cwd/, any other name a file in module/.
                      if (name == "settings") return settingsPath_;
                      if (name == "cwd-settings") return cwdDir_ / "Marovane.ini";
                      return moduleDir_ / name;
                    }};
  std::optional<std::string> what;
  try {
    what = WhatIsUnmet(step.action, world);
  } catch (const ScenarioError& e) {
    // An error inside the expectation is turned into a failure at the step's line.
    Fail(e.what());
  }
  if (!what) return;
  // Past kMostListed unmet expectations are only counted, and the first unlisted one's line is
  // kept for the summary.
  if (++unmetCount_ > kMostListed) {
    if (unmetCount_ == kMostListed + 1) firstUnlisted_ = step.line;
    return;
  }
  // afterFrame is true once any frame has run; frame is the last frame's index, 0 when none ran.
  unmet_.push_back(Unmet{step.line, frames_ > 0, static_cast<size_t>(std::max(frames_ - 1, 0L)),
                         lastFrame_, std::move(*what)});
}

}  // namespace stand
