#include "runner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

#include "expectations.h"
#include "host_os.h"
#include "settings/settings_startup.h"
#include "tools/common/paths.h"

namespace stand {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

// The sixteen entry points as the host declares them.
struct Runner::EntryPoints {
  void(MAROVANE_CALL* Load)();
  void(MAROVANE_CALL* Dispose)();
  int32_t(MAROVANE_CALL* GetPluginVersion)();
  void(MAROVANE_CALL* SetVehicleSpec)(VehicleSpec);
  void(MAROVANE_CALL* Initialize)(int32_t);
  HandleCommand(MAROVANE_CALL* Elapse)(VehicleState, int32_t*, int32_t*);
  void(MAROVANE_CALL* SetPower)(int32_t);
  void(MAROVANE_CALL* SetBrake)(int32_t);
  void(MAROVANE_CALL* SetReverser)(int32_t);
  void(MAROVANE_CALL* KeyDown)(int32_t);
  void(MAROVANE_CALL* KeyUp)(int32_t);
  void(MAROVANE_CALL* HornBlow)(int32_t);
  void(MAROVANE_CALL* DoorOpen)();
  void(MAROVANE_CALL* DoorClose)();
  void(MAROVANE_CALL* SetSignal)(int32_t);
  void(MAROVANE_CALL* SetBeaconData)(BeaconData);
};

namespace {

// What kind of module file this is, from its first bytes: "32-bit Windows",
// "64-bit Linux", ..., or empty when it is neither a PE nor an ELF file.
std::string ModuleKind(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  auto byte = [&](size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
  if (head.size() >= 5 && head.compare(0, 4,
                                       "\x7f"
                                       "ELF") == 0) {
    return byte(4) == 1 ? "32-bit Linux" : "64-bit Linux";
  }
  if (head.size() >= 0x40 && head.compare(0, 2, "MZ") == 0) {
    const size_t pe = byte(0x3C) | byte(0x3D) << 8 | byte(0x3E) << 16 | byte(0x3F) << 24;
    if (pe + 6 <= head.size() && head.compare(pe, 4, std::string("PE\0\0", 4)) == 0) {
      const unsigned machine = byte(pe + 4) | byte(pe + 5) << 8;
      if (machine == 0x14C) return "32-bit (x86) Windows";
      if (machine == 0x8664) return "64-bit (x64) Windows";
    }
  }
  return "";
}

std::string ThisStandsKind() {
  const bool windows = std::string(host::kSystem) == "windows";
  if (sizeof(void*) == 4) return windows ? "32-bit (x86) Windows" : "32-bit Linux";
  return windows ? "64-bit (x64) Windows" : "64-bit Linux";
}

}  // namespace

RunFolder::RunFolder(const std::string& dir, bool keep) : keep_(keep) {
  if (!dir.empty()) {
    root_ = fs::absolute(PathOf(dir));
    if (fs::exists(root_))
      throw ScenarioError(Utf8Of(root_) + " exists already: --dir makes a new folder");
  } else {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("marovane-stand-" + std::to_string(seed()));
  }
  fs::create_directories(root_);
}

RunFolder::~RunFolder() {
  if (keep_) {
    std::fprintf(stderr, "stand: run kept in %s\n", Utf8Of(root_).c_str());
  } else {
    host::RemoveTree(Utf8Of(root_));
  }
}

Runner::Runner(const std::string& module, const RunOptions& options)
    : source_(module), folder_(options.dir, options.keep) {
  moduleDir_ = folder_.Root() / "module";
  cwdDir_ = folder_.Root() / "cwd";
  modulePath_ = moduleDir_ / PathOf(source_).filename();
  // The file the module itself reads, by the module's own rule.
  std::string settingsPath;
  if (!SettingsPathFor(Utf8Of(modulePath_), settingsPath)) {
    throw ScenarioError(source_ + " is not named like a module: its name must end in " +
                        host::kModuleEnding);
  }
  settingsPath_ = PathOf(settingsPath);
  if (!fs::is_regular_file(PathOf(source_))) throw ScenarioError(source_ + ": no such module file");
  if (!options.settings.empty() && !fs::is_regular_file(PathOf(options.settings))) {
    throw ScenarioError(options.settings + ": no such settings file");
  }
  fs::create_directories(moduleDir_);
  fs::create_directories(cwdDir_);
  fs::copy_file(PathOf(source_), modulePath_);
  if (!options.settings.empty()) fs::copy_file(PathOf(options.settings), settingsPath_);
  previousCwd_ = fs::current_path();
  fs::current_path(cwdDir_);
}

Runner::~Runner() {
  if (module_ != nullptr) host::CloseModule(module_);
  delete api_;
  std::error_code ignored;
  fs::current_path(previousCwd_, ignored);
}

void Runner::Fail(const std::string& message) const {
  const std::string where =
      step_ != nullptr ? scenarioName_ + ":" + std::to_string(step_->line) + ": " : "";
  throw ScenarioError(where + message);
}

void Runner::Run(const Scenario& scenario) {
  scenarioName_ = scenario.name;
  for (const Step& step : scenario.steps) {
    if (step.on && *step.on != host::kSystem) continue;
    step_ = &step;
    if (step.at) {
      // Kept in time order; steps for one time in scenario order.
      const auto later = std::upper_bound(pending_.begin(), pending_.end(), *step.at,
                                          [](int32_t time, const Step& s) { return time < *s.at; });
      pending_.insert(later, step);
      continue;
    }
    Do(step);
  }
  if (!pending_.empty()) {
    step_ = &pending_.front();
    Fail("its time " + std::to_string(*pending_.front().at) + " was never reached by a frame");
  }
  step_ = nullptr;
  if (frames_ == 0) std::fprintf(stderr, "stand: note: the scenario ran no frame\n");
}

PluginSettings Runner::SettingsNow() const {
  PluginSettings settings;
  LoadSettings(settings, Utf8Of(cwdDir_ / "Marovane.ini").c_str());
  LoadSettings(settings, Utf8Of(settingsPath_).c_str());
  return settings;
}

void Runner::Name(int slot) {
  if (std::find(named_.begin(), named_.end(), slot) == named_.end()) named_.push_back(slot);
}

fs::path Runner::SettingsFilePath(SettingsFile file) const {
  return file == SettingsFile::Module ? settingsPath_ : cwdDir_ / "Marovane.ini";
}

void Runner::Do(const Step& step) {
  const Action& a = step.action;
  if (std::holds_alternative<stand::Load>(a)) {
    Load();
  } else if (const auto* call = std::get_if<Call>(&a)) {
    CallEntry(*call);
  } else if (const auto* frame = std::get_if<stand::Frame>(&a)) {
    Frame(frame->time);
  } else if (const auto* frames = std::get_if<stand::Frames>(&a)) {
    for (int64_t t = frames->from; t <= frames->to; t += frames->every) {
      Frame(static_cast<int32_t>(t));
    }
  } else if (const auto* set = std::get_if<PanelSet>(&a)) {
    panel_[set->slot] = placed_[set->slot] = set->value;
    Name(set->slot);
  } else if (const auto* fill = std::get_if<PanelFill>(&a)) {
    panel_.fill(fill->value);
    placed_.fill(fill->value);
  } else if (const auto* ramp = std::get_if<PanelRamp>(&a)) {
    ramps_.push_back(Ramp{ramp->slot, ramp->first, ramp->last, ramp->from, ramp->to});
    Name(ramp->slot);
  } else if (const auto* write = std::get_if<WriteSettings>(&a)) {
    std::ofstream out(SettingsFilePath(write->file), std::ios::binary);
    for (const std::string& line : write->lines) out << line << "\r\n";
  } else if (const auto* remove = std::get_if<DeleteSettings>(&a)) {
    fs::remove_all(SettingsFilePath(remove->file));
  } else if (const auto* directory = std::get_if<DirectoryAtSettings>(&a)) {
    fs::remove_all(SettingsFilePath(directory->file));
    fs::create_directory(SettingsFilePath(directory->file));
  } else if (std::holds_alternative<stand::Thread>(a)) {
    Load();
    host::RunThread([](void* api) { static_cast<EntryPoints*>(api)->GetPluginVersion(); }, api_);
  } else if (const auto* trace = std::get_if<Trace>(&a)) {
    for (int slot : trace->slots) Name(slot);
  } else {
    Check(step);
  }
}

void Runner::Load() {
  if (module_ != nullptr) return;
  std::string error;
  module_ = host::OpenModule(Utf8Of(modulePath_), error);
  if (module_ == nullptr) {
    const std::string kind = ModuleKind(PathOf(source_));
    const std::string mine = ThisStandsKind();
    if (!kind.empty() && kind != mine) {
      Fail(source_ + " is a " + kind + " module, and this stand is a " + mine +
           " program: run it with the stand built for " + kind);
    }
    Fail("cannot load " + source_ + ": " + error);
  }
  api_ = new EntryPoints{};
  std::vector<std::string> missing;
  auto bind = [&](auto& entry, const char* name) {
    entry =
        reinterpret_cast<std::remove_reference_t<decltype(entry)>>(host::FindEntry(module_, name));
    if (entry == nullptr) missing.push_back(name);
  };
  bind(api_->Load, "Load");
  bind(api_->Dispose, "Dispose");
  bind(api_->GetPluginVersion, "GetPluginVersion");
  bind(api_->SetVehicleSpec, "SetVehicleSpec");
  bind(api_->Initialize, "Initialize");
  bind(api_->Elapse, "Elapse");
  bind(api_->SetPower, "SetPower");
  bind(api_->SetBrake, "SetBrake");
  bind(api_->SetReverser, "SetReverser");
  bind(api_->KeyDown, "KeyDown");
  bind(api_->KeyUp, "KeyUp");
  bind(api_->HornBlow, "HornBlow");
  bind(api_->DoorOpen, "DoorOpen");
  bind(api_->DoorClose, "DoorClose");
  bind(api_->SetSignal, "SetSignal");
  bind(api_->SetBeaconData, "SetBeaconData");
  if (!missing.empty()) {
    std::string names;
    for (const std::string& m : missing) names += (names.empty() ? "" : " ") + m;
    throw ScenarioError(source_ + " is not a usable module: it lacks the entry point(s) " + names);
  }
}

void Runner::CallEntry(const Call& call) {
  Load();
  const std::string& name = call.name;
  const int32_t arg = call.arg;
  EntryPoints& api = *api_;
  if (name == "Load") api.Load();
  if (name == "Dispose") api.Dispose();
  if (name == "GetPluginVersion") api.GetPluginVersion();
  if (name == "SetVehicleSpec") api.SetVehicleSpec(VehicleSpec{arg, 5, 1, 2, 10});
  if (name == "Initialize") api.Initialize(arg);
  if (name == "Elapse") Frame(arg);
  if (name == "SetPower") api.SetPower(arg);
  if (name == "SetBrake") api.SetBrake(arg);
  if (name == "SetReverser") api.SetReverser(arg);
  if (name == "KeyDown") api.KeyDown(arg);
  if (name == "KeyUp") api.KeyUp(arg);
  if (name == "HornBlow") api.HornBlow(arg);
  if (name == "DoorOpen") api.DoorOpen();
  if (name == "DoorClose") api.DoorClose();
  if (name == "SetSignal") api.SetSignal(arg);
  if (name == "SetBeaconData") api.SetBeaconData(BeaconData{arg, 0, 100.0f, 0});
}

void Runner::Frame(int32_t now) {
  Load();
  if (frames_ > 0 && now < lastFrame_) {
    std::fprintf(stderr, "%s:%d: note: the clock goes back from %d to %d\n", scenarioName_.c_str(),
                 step_ != nullptr ? step_->line : 0, static_cast<int>(lastFrame_),
                 static_cast<int>(now));
  }
  const Step* outer = step_;
  // "at" steps due by now, other than expectations, run before the frame,
  // earliest first (the list is in time order).
  auto dueBy = [&](bool expectation) {
    return std::find_if(pending_.begin(), pending_.end(), [&](const Step& s) {
      return *s.at <= now && IsExpectation(s.action) == expectation;
    });
  };
  for (auto due = dueBy(false); due != pending_.end(); due = dueBy(false)) {
    const Step step = *due;
    pending_.erase(due);
    step_ = &step;
    Do(step);
  }
  step_ = outer;

  for (const Ramp& r : ramps_) {
    if (now < r.from || now > r.to) continue;
    const int64_t v =
        r.first + (int64_t{r.last} - r.first) * (int64_t{now} - r.from) / (int64_t{r.to} - r.from);
    panel_[r.slot] = placed_[r.slot] = static_cast<int32_t>(v);
  }

  VehicleState state{};
  state.Time = now;
  const Panel before = panel_;
  command_ = api_->Elapse(state, panel_.data(), sound_.data());
  lastFrame_ = now;
  ++frames_;
  recording_.Add(now, command_, before, panel_);

  // Expectations for this frame's time run after it.
  for (auto due = dueBy(true); due != pending_.end(); due = dueBy(true)) {
    const Step step = *due;
    pending_.erase(due);
    step_ = &step;
    if (*step.at != now) {
      Fail("no frame ran at " + std::to_string(*step.at) + " (the next was at " +
           std::to_string(now) + ")");
    }
    Check(step);
  }
  step_ = outer;
}

void Runner::Check(const Step& step) {
  if (std::holds_alternative<ExpectVersion>(step.action)) Load();
  if (const auto* slot = std::get_if<ExpectSlot>(&step.action)) Name(slot->slot);
  const World world{panel_, placed_, command_, [&] { return api_->GetPluginVersion(); },
                    [&](const std::string& name) {
                      if (name == "settings") return settingsPath_;
                      if (name == "cwd-settings") return cwdDir_ / "Marovane.ini";
                      return moduleDir_ / name;
                    }};
  if (std::optional<std::string> what = WhatIsUnmet(step.action, world)) {
    unmet_.push_back(Unmet{step.line, frames_ > 0, static_cast<size_t>(std::max(frames_ - 1, 0L)),
                           lastFrame_, std::move(*what)});
  }
}

}  // namespace stand
