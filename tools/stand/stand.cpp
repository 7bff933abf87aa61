// The test stand: a small host that loads a module file, lends it a 256-slot
// panel and drives it from a scenario (see README.md beside this file).
//
//   stand [--settings FILE.ini] [--trace FILE.csv] [--svg FILE.svg] [--keep]
//         [--dir DIR] MODULE SCENARIO
//
// Each run copies MODULE into a fresh directory (DIR/module when given), so
// every scenario starts from a freshly loaded module with no settings file of
// its own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "channels/panel.h"
#include "host_os.h"
#include "platform/host_abi.h"
#include "platform/platform.h"
#include "preview.h"
#include "settings/settings_startup.h"

namespace fs = std::filesystem;

namespace {

// The sixteen entry points as the host declares them.
struct EntryPoints {
  // Each pointer stays null until Load binds it by the name of its field. Load fails if any of the
  // sixteen is left null, so after a successful load every one can be called.
  void(MAROVANE_CALL* Load)();
  void(MAROVANE_CALL* Dispose)();
  int32_t(MAROVANE_CALL* GetPluginVersion)();
  void(MAROVANE_CALL* SetVehicleSpec)(VehicleSpec);
  void(MAROVANE_CALL* Initialize)(int32_t);
  // Frame passes the panel and sound arrays here, and the module may write into both.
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

// main makes every path absolute before the Stand moves the current directory into the run's cwd
// folder, so relative arguments still name the caller's files.
struct Options {
  std::string settings;  // copied beside the module before the run
  std::string trace;
  std::string svg;
  // When given, it must not exist yet, because the destructor removes the run's directory unless
  // --keep is set.
  std::string dir;  // the run's directory, instead of a fresh temporary one
  bool keep = false;
};

// Thrown by Fail and caught in main, which prints the message and exits with the code.
struct Failure {
  int code;  // 1: an expectation is unmet; 2: the scenario or the module is unusable
  std::string message;
};

[[noreturn]] void Fail(int code, const std::string& message) { throw Failure{code, message}; }

// Joins the words from index `from` on with single spaces. For example, {"a","b","c"} from 1 gives
// "b c", and a `from` at or past the end gives an empty string.
std::string Join(const std::vector<std::string>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
  return out;
}

// One line of the scenario, split into words, with the block of text lines
// that follow it up to "end" when it opens one.
struct Step {
  // The number of the line that holds the words. The block lines after it never change it, so an
  // unclosed block is reported at its opening line.
  int line;
  std::vector<std::string> words;
  // Block lines are kept as written, minus a trailing CR, so blank lines and lines starting with
  // '#' are content here.
  std::vector<std::string> block;
};

// Takes the words by value because it strips the prefixes from its own copy.
bool OpensBlock(std::vector<std::string> w) {
  // Prefixes "at T" and "on SYSTEM" do not change what the step is.
  while (w.size() >= 2 && (w[0] == "at" || w[0] == "on")) w.erase(w.begin(), w.begin() + 2);
  if (w.empty()) return false;
  // Only a bare "settings" or "cwd-settings" opens a block; "settings delete" and "settings
  // directory" do not.
  if (w[0] == "settings" || w[0] == "cwd-settings") return w.size() == 1;
  // Matches "expect file NAME bytes". For example, "at 100 expect file settings bytes" opens a
  // block once its two prefixes are dropped.
  return w.size() == 4 && w[0] == "expect" && w[1] == "file" && w[3] == "bytes";
}

// Reads the whole file into steps before any of them runs. The stand calls it once from Run.
std::vector<Step> ParseScenario(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(2, "cannot read scenario " + path);
  std::vector<Step> steps;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // Dropping the CR makes CRLF and LF files split into the same words.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream split(text);
    Step step{number, {}, {}};
    for (std::string word; split >> word;) {
      // Word extraction never yields an empty word, so word[0] exists. A '#' starts a comment only
      // at the start of a word, so "a#b" is kept.
      if (word[0] == '#') break;
      step.words.push_back(word);
    }
    // Blank and comment-only lines make no step but still advance the line count.
    if (step.words.empty()) continue;
    if (OpensBlock(step.words)) {
      bool closed = false;
      // Block lines advance the count too, so every later step keeps its true line number.
      while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // The whole line must be exactly "end" once the CR is gone; " end" or "end # x" become
        // block content.
        if (text == "end") {
          closed = true;
          break;
        }
        step.block.push_back(text);
      }
      // Hitting the end of the file inside a block stops the run with exit code 2.
      if (!closed) Fail(2, path + ":" + std::to_string(step.line) + ": block has no \"end\"");
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

class Stand {
 public:
  Stand(std::string modulePath, std::string scenarioPath, Options options)
      : source_(std::move(modulePath)),
        scenario_(std::move(scenarioPath)),
        options_(std::move(options)) {
    // Only used for a random number in the temporary directory's name.
    std::random_device seed;
    root_ = !options_.dir.empty()
                ? fs::path(options_.dir)
                : fs::temp_directory_path() / ("marovane-stand-" + std::to_string(seed()));
    // Refusing an existing directory keeps the destructor's remove_all off anything the caller
    // already had there.
    if (!options_.dir.empty() && fs::exists(root_)) Fail(2, root_.string() + " exists already");
    moduleDir_ = root_ / "module";
    cwdDir_ = root_ / "cwd";
    modulePath_ = moduleDir_ / fs::path(source_).filename();
    // The file the module itself reads, by the module's own rule.
    std::string settingsPath;
    // Asked before any directory is created, so a badly named module leaves nothing behind.
    if (!SettingsPathFor(modulePath_.string(), settingsPath)) {
      Fail(2, source_ + " is not named like a module: its name ends neither in .dll nor .so");
    }
    settingsPath_ = settingsPath;
    fs::create_directories(moduleDir_);
    fs::create_directories(cwdDir_);
    // A copy failure throws std::filesystem_error, which main reports with exit code 2.
    fs::copy_file(source_, modulePath_);
    if (!options_.settings.empty()) fs::copy_file(options_.settings, settingsPath_);
    // From here on, the cwd folder is the current directory the module sees. This is why
    // "cwd-settings" writes Marovane.ini there.
    fs::current_path(cwdDir_);
  }

  ~Stand() {
    // The module is closed first, so its file is no longer in use when the directory is removed.
    if (module_ != nullptr) host::CloseModule(module_);
    std::error_code ignored;
    // Steps out of root_ before removing it, since the current directory is inside it. Errors are
    // ignored because a destructor must not throw.
    fs::current_path(root_.parent_path(), ignored);
    if (options_.keep) {
      std::fprintf(stderr, "stand: run kept in %s\n", root_.string().c_str());
    } else {
      fs::remove_all(root_, ignored);
    }
  }

  // Runs the steps in file order. Steps with "at" are only queued here and run from Frame.
  void Run() {
    for (const Step& step : ParseScenario(scenario_)) {
      step_ = &step;
      Do(step, step.words, 0);
    }
    // A queued step whose time no frame reached makes the run unusable (exit code 2), reported at
    // that step's line.
    if (!pending_.empty()) {
      step_ = &pending_.front().step;
      Fail(2, Where() + "its time " + std::to_string(pending_.front().time) +
                  " was never reached by a frame");
    }
    if (frames_ == 0) std::fprintf(stderr, "stand: note: the scenario ran no frame\n");
    if (!options_.svg.empty()) WritePreview();
  }

 private:
  // Holds its own copy of the step, so it outlives the parsed vector and can be pointed at by
  // step_.
  struct Timed {
    int32_t time;
    Step step;
    size_t from;  // first word of the action
  };

  // Relies on step_ being set, which Run and Frame do before any step is done.
  std::string Where() const { return scenario_ + ":" + std::to_string(step_->line) + ": "; }

  int32_t Number(const std::vector<std::string>& w, size_t i) const {
    if (i >= w.size()) Fail(2, Where() + "missing number in \"" + Join(w, 0) + "\"");
    char* end = nullptr;
    // Base 0 lets strtoll read "0x" as hexadecimal and a leading 0 as octal, so "010" is 8.
    // Trailing characters, as in "12ms", are refused.
    const long long v = std::strtoll(w[i].c_str(), &end, 0);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) {
      Fail(2, Where() + "\"" + w[i] + "\" is not a 32-bit integer");
    }
    return static_cast<int32_t>(v);
  }

  void Expect(const std::vector<std::string>& w, size_t i, const char* word) const {
    if (i >= w.size() || w[i] != word) {
      Fail(2, Where() + "expected \"" + word + "\" in \"" + Join(w, 0) + "\"");
    }
  }

  // `i` is the index of the verb in `w`. The prefixes "at" and "on" recurse with `i` moved past
  // themselves.
  void Do(const Step& step, const std::vector<std::string>& w, size_t i) {
    const std::string& verb = w[i];
    if (verb == "at") {
      // Stores the index of the action's first word, so the queued step later resumes right after
      // "at T".
      pending_.push_back(Timed{Number(w, i + 1), step, i + 2});
      if (i + 2 >= w.size()) Fail(2, Where() + "\"at\" needs an action");
      // stable_sort keeps steps with the same time in file order. For example, two "at 100" steps
      // run as written.
      std::stable_sort(pending_.begin(), pending_.end(),
                       [](const Timed& a, const Timed& b) { return a.time < b.time; });
    } else if (verb == "on") {
      // Steps for another system are skipped unchecked. w.at throws std::out_of_range when nothing
      // follows "on", and main reports that with exit code 2.
      if (w.at(i + 1) == host::kSystem) Do(step, w, i + 2);
    } else if (verb == "load") {
      // Only opens and binds the module; its Load entry point runs only through "call Load".
      Load();
    } else if (verb == "call") {
      Call(w, i + 1);
    } else if (verb == "frame") {
      Frame(Number(w, i + 1));
    } else if (verb == "frames") {
      const int32_t from = Number(w, i + 1), to = Number(w, i + 2), every = Number(w, i + 3);
      if (every <= 0) Fail(2, Where() + "frames need a positive step");
      // Counting in int64_t keeps t += every from overflowing near INT32_MAX. For example, "frames
      // 0 100 40" runs 0, 40 and 80, and a from past to runs nothing.
      for (int64_t t = from; t <= to; t += every) Frame(static_cast<int32_t>(t));
    } else if (verb == "panel") {
      if (w.at(i + 1) == "fill") {
        const int32_t v = Number(w, i + 2);
        // Both arrays get the value, so "untouched" later compares against the filled value.
        panel_.fill(v);
        placed_.fill(v);
      } else if (w.size() > i + 2 && w[i + 2] == "ramps") {
        // panel S ramps V1 to V2 from T1 to T2
        Expect(w, i + 4, "to");
        Expect(w, i + 6, "from");
        Expect(w, i + 8, "to");
        const Ramp ramp{Slot(w, i + 1), Number(w, i + 3), Number(w, i + 5), Number(w, i + 7),
                        Number(w, i + 9)};
        // This also keeps the division in Frame from dividing by zero.
        if (ramp.to <= ramp.from) Fail(2, Where() + "a ramp must end after it starts");
        ramps_.push_back(ramp);
      } else {
        const int32_t slot = Slot(w, i + 1);
        Expect(w, i + 2, "=");
        // Setting placed_ too marks the value as the scenario's, not the module's.
        panel_[slot] = placed_[slot] = Number(w, i + 3);
      }
    } else if (verb == "settings" || verb == "cwd-settings") {
      const fs::path target = verb == "settings" ? settingsPath_ : cwdDir_ / "Marovane.ini";
      if (i + 1 == w.size()) {
        // A bare verb writes its block with CRLF endings.
        WriteLines(target, step.block);
      } else if (w[i + 1] == "delete") {
        // remove_all takes away a file or a whole directory, and it does nothing when the target
        // is absent.
        fs::remove_all(target);
      } else if (w[i + 1] == "directory") {
        // Replaces whatever is there with an empty directory.
        fs::remove_all(target);
        fs::create_directory(target);
      } else {
        Fail(2, Where() + "unknown settings action \"" + w[i + 1] + "\"");
      }
    } else if (verb == "thread") {
      Load();
      // The lambda captures nothing so it can convert to a plain function pointer, and the Stand
      // reaches it through the void* argument.
      host::RunThread([](void* self) { static_cast<Stand*>(self)->api_.GetPluginVersion(); }, this);
    } else if (verb == "trace") {
      // Slots listed before the first frame make up the trace header's columns.
      for (size_t k = i + 1; k < w.size(); ++k) traced_.push_back(Slot(w, k));
    } else if (verb == "expect") {
      Check(step, w, i + 1);
    } else {
      Fail(2, Where() + "unknown step \"" + verb + "\"");
    }
  }

  // Like Number, but it also requires 0 to 255, the valid indexes of the panel arrays.
  int32_t Slot(const std::vector<std::string>& w, size_t i) const {
    const int32_t slot = Number(w, i);
    if (slot < 0 || slot >= kPanelSlots) Fail(2, Where() + "panel slots are 0 to 255");
    return slot;
  }

  // Binary mode writes exactly CR LF on every system, which matches what CheckFile's "bytes"
  // builds.
  static void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }

  void Load() {
    // Every step that needs the module calls this, so only the first call opens it.
    if (module_ != nullptr) return;
    std::string error;
    module_ = host::OpenModule(modulePath_.string(), error);
    if (module_ == nullptr) Fail(2, "cannot load " + source_ + ": " + error);
    std::vector<std::string> missing;
    // Casts each symbol to the exact pointer type of its field.
    auto bind = [&](auto& entry, const char* name) {
      entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
          host::FindEntry(module_, name));
      // Collects every missing name so one message lists them all.
      if (entry == nullptr) missing.push_back(name);
    };
    bind(api_.Load, "Load");
    bind(api_.Dispose, "Dispose");
    bind(api_.GetPluginVersion, "GetPluginVersion");
    bind(api_.SetVehicleSpec, "SetVehicleSpec");
    bind(api_.Initialize, "Initialize");
    bind(api_.Elapse, "Elapse");
    bind(api_.SetPower, "SetPower");
    bind(api_.SetBrake, "SetBrake");
    bind(api_.SetReverser, "SetReverser");
    bind(api_.KeyDown, "KeyDown");
    bind(api_.KeyUp, "KeyUp");
    bind(api_.HornBlow, "HornBlow");
    bind(api_.DoorOpen, "DoorOpen");
    bind(api_.DoorClose, "DoorClose");
    bind(api_.SetSignal, "SetSignal");
    bind(api_.SetBeaconData, "SetBeaconData");
    if (!missing.empty()) {
      Fail(2, source_ + " is not a usable module: it lacks the entry point(s) " + Join(missing, 0));
    }
    // The trace file is created only once a module has loaded.
    OpenTrace();
  }

  void Call(const std::vector<std::string>& w, size_t i) {
    Load();
    const std::string& name = w.at(i);
    auto arg = [&] { return Number(w, i + 1); };
    // Opens the module first. arg() parses a number only for entry points that take one, so "call
    // SetPower" without a number fails with "missing number". SetVehicleSpec takes the scenario's
    // number as its first field, with the others fixed at 5, 1, 2 and 10. Elapse goes through
    // Frame, so queued steps, ramps and the trace apply to it.
    if (name == "Load")
      api_.Load();
    else if (name == "Dispose")
      api_.Dispose();
    else if (name == "GetPluginVersion")
      api_.GetPluginVersion();
    else if (name == "SetVehicleSpec")
      api_.SetVehicleSpec(VehicleSpec{arg(), 5, 1, 2, 10});
    else if (name == "Initialize")
      api_.Initialize(arg());
    else if (name == "Elapse")
      Frame(arg());
    else if (name == "SetPower")
      api_.SetPower(arg());
    else if (name == "SetBrake")
      api_.SetBrake(arg());
    else if (name == "SetReverser")
      api_.SetReverser(arg());
    else if (name == "KeyDown")
      api_.KeyDown(arg());
    else if (name == "KeyUp")
      api_.KeyUp(arg());
    else if (name == "HornBlow")
      api_.HornBlow(arg());
    else if (name == "DoorOpen")
      api_.DoorOpen();
    else if (name == "DoorClose")
      api_.DoorClose();
    else if (name == "SetSignal")
      api_.SetSignal(arg());
    else if (name == "SetBeaconData")
      api_.SetBeaconData(BeaconData{arg(), 0, 100.0f, 0});
    else
      Fail(2, Where() + "no entry point named \"" + name + "\"");
  }

  // Runs in this order: due queued actions, then ramps, then Elapse, then trace and recording,
  // then due expectations. This way an "at T expect" sees what the frame at T produced.
  void Frame(int32_t now) {
    Load();
    // A clock that stays or goes back is only noted on stderr; the frame still runs.
    if (frames_ > 0 && now <= lastFrame_) {
      std::fprintf(stderr, "%snote: the clock goes back from %d to %d\n", Where().c_str(),
                   static_cast<int>(lastFrame_), static_cast<int>(now));
    }
    // Queued steps repoint step_, so the caller's step is restored after each loop.
    const Step* outer = step_;
    // Takes due actions from the front only while the front is not an expectation. Actions due
    // earlier than now also run here.
    while (!pending_.empty() && pending_.front().time <= now && !IsExpect(pending_.front())) {
      // Copied before erase, since step_ must point at a step that lives through Do.
      const Timed timed = pending_.front();
      pending_.erase(pending_.begin());
      step_ = &timed.step;
      Do(timed.step, timed.step.words, timed.from);
    }
    step_ = outer;

    for (const Ramp& r : ramps_) {
      if (now < r.from || now > r.to) continue;
      // Linear interpolation in int64_t, truncating toward zero. For example, 0 to 100 from 1000
      // to 2000 gives 0 + 100 × 500 / 1000 = 50 at now = 1500. When ramps share a slot, the later
      // one in the list wins.
      const int64_t v = r.first + (int64_t{r.last} - r.first) * (int64_t{now} - r.from) /
                                      (int64_t{r.to} - r.from);
      panel_[r.slot] = placed_[r.slot] = static_cast<int32_t>(v);
    }

    VehicleState state{};
    state.Time = now;
    state.Speed = 0.0f;
    // Taken after queued actions and ramps, so it holds the inputs the module saw this frame.
    const std::array<int32_t, kPanelSlots> before = panel_;
    // The module reads and writes panel_ in place; the returned command is kept for "expect
    // command" and the trace.
    command_ = api_.Elapse(state, panel_.data(), sound_.data());
    lastFrame_ = now;
    ++frames_;
    WriteTrace(now);
    // Frames are recorded only when a picture was asked for.
    if (!options_.svg.empty()) recorded_.push_back(Recorded{now, command_, before, panel_});

    // pending_ is sorted, so the loop ends at the first step later than now. `k` advances only
    // past non-expectations, since erasing shifts the next step into place.
    for (size_t k = 0; k < pending_.size();) {
      if (pending_[k].time > now) break;
      if (!IsExpect(pending_[k])) {
        ++k;
        continue;
      }
      const Timed timed = pending_[k];
      pending_.erase(pending_.begin() + static_cast<long>(k));
      step_ = &timed.step;
      // An expectation due before now fell between frames. For example, "at 150 expect ..." with
      // frames at 100 and 200 fails at the frame at 200.
      if (timed.time != now) {
        Fail(2, Where() + "no frame ran at " + std::to_string(timed.time) + " (next was " +
                    std::to_string(now) + ")");
      }
      Do(timed.step, timed.step.words, timed.from);
    }
    step_ = outer;
  }

  // Judges by the word at `from`, the action's first word.
  static bool IsExpect(const Timed& t) { return t.step.words[t.from] == "expect"; }

  // "settings" and "cwd-settings" are reserved. Any other name is joined onto the module's folder,
  // so "log.txt" means moduleDir_/log.txt.
  fs::path FileNamed(const std::string& name) const {
    if (name == "settings") return settingsPath_;
    if (name == "cwd-settings") return cwdDir_ / "Marovane.ini";
    return moduleDir_ / name;
  }

  // Mismatches end the run through Unmet (exit code 1); malformed expectations end it through Fail
  // (exit code 2).
  void Check(const Step& step, const std::vector<std::string>& w, size_t i) {
    const std::string what = w.at(i);
    if (what == "slot") {
      const int32_t slot = Slot(w, i + 1);
      Expect(w, i + 2, "is");
      // "untouched" compares with placed_, the last value a set, fill or ramp put there, which
      // starts at 0.
      if (w.at(i + 3) == "untouched") {
        if (panel_[slot] != placed_[slot]) {
          Unmet("slot " + std::to_string(slot) + " holds " + std::to_string(panel_[slot]) +
                ", but the module should not have written it (it was " +
                std::to_string(placed_[slot]) + ")");
        }
        return;
      }
      const int32_t want = Number(w, i + 3);
      if (panel_[slot] != want) {
        Unmet("slot " + std::to_string(slot) + " is " + std::to_string(panel_[slot]) +
              ", expected " + std::to_string(want));
      }
    } else if (what == "panel") {
      Expect(w, i + 1, "untouched");
      // Only the first differing slot is reported, since Unmet throws.
      for (int s = 0; s < kPanelSlots; ++s) {
        if (panel_[s] != placed_[s]) {
          Unmet("the module wrote " + std::to_string(panel_[s]) + " into slot " +
                std::to_string(s) + " (it held " + std::to_string(placed_[s]) + ")");
        }
      }
    } else if (what == "command") {
      // expect command brake B power P reverser R constant C (any subset)
      const std::map<std::string, int32_t> actual{{"brake", command_.Brake},
                                                  {"power", command_.Power},
                                                  {"reverser", command_.Reverser},
                                                  {"constant", command_.ConstantSpeed}};
      // Reads field/value pairs. Repeated fields are each checked, a field without a value fails
      // in Number, and a bare "expect command" checks nothing.
      for (size_t k = i + 1; k < w.size(); k += 2) {
        const auto field = actual.find(w[k]);
        if (field == actual.end()) Fail(2, Where() + "unknown command field \"" + w[k] + "\"");
        const int32_t want = Number(w, k + 1);
        if (field->second != want) {
          Unmet("command " + w[k] + " is " + std::to_string(field->second) + ", expected " +
                std::to_string(want));
        }
      }
    } else if (what == "version") {
      // Calls into the module, loading it first if no step has.
      Load();
      const int32_t version = api_.GetPluginVersion();
      if (version != Number(w, i + 1)) Unmet("version is " + std::to_string(version));
    } else if (what == "file") {
      CheckFile(step, w, i + 1);
    } else {
      Fail(2, Where() + "unknown expectation \"" + what + "\"");
    }
  }

  void CheckFile(const Step& step, const std::vector<std::string>& w, size_t i) {
    const fs::path path = FileNamed(w.at(i));
    const std::string state = w.at(i + 1);
    const std::string shown = path.filename().string();
    if (state == "exists" || state == "missing" || state == "directory") {
      // "exists" means a regular file, so a directory fails it, while "missing" accepts neither a
      // file nor a directory.
      const bool isFile = fs::is_regular_file(path), isDir = fs::is_directory(path);
      const bool ok = state == "exists" ? isFile : state == "missing" ? !fs::exists(path) : isDir;
      if (!ok) {
        Unmet(shown + " should be " + (state == "exists" ? "a file" : state) + ", but it " +
              (isFile  ? "is a file"
               : isDir ? "is a directory"
                       : "does not exist"));
      }
    } else if (state == "holds") {
      // expect file NAME holds SECTION KEY = VALUE
      Expect(w, i + 4, "=");
      const int32_t want = Number(w, i + 5);
      if (!fs::exists(path)) Unmet(shown + " does not exist");
      // XOR with a non-zero constant always changes the value, so the marker never equals want. A
      // key that the read leaves at the marker therefore cannot pass and is shown as missing.
      const int32_t marker = want ^ 0x5A5A5A5A;
      platform::ProfileInt entry{w.at(i + 2).c_str(), w.at(i + 3).c_str(), marker};
      platform::ProfileReadInts(path.string().c_str(), {&entry, 1});
      const int32_t got = entry.value;
      if (got != want) {
        Unmet(shown + " [" + w[i + 2] + "] " + w[i + 3] + " " +
              (got == marker ? "is missing" : "is " + std::to_string(got)) + ", expected " +
              std::to_string(want));
      }
    } else if (state == "bytes") {
      std::string want;
      // Rebuilds the block with CRLF endings and compares it byte for byte with the file, read in
      // binary mode.
      for (const std::string& line : step.block) want += line + "\r\n";
      std::ifstream in(path, std::ios::binary);
      std::ostringstream got;
      got << in.rdbuf();
      if (got.str() != want) {
        Unmet(shown + " differs from the expected bytes; it holds:\n" + got.str());
      }
    } else {
      Fail(2, Where() + "unknown file expectation \"" + state + "\"");
    }
  }

  // Exit code 1 names the last frame's time, or says no frame ran, to show the state the check
  // saw.
  [[noreturn]] void Unmet(const std::string& what) const {
    const std::string when =
        frames_ == 0 ? "before any frame" : "after the frame at " + std::to_string(lastFrame_);
    Fail(1, Where() + "expectation unmet " + when + ": " + what);
  }

  // The channels the module runs on, as it reads its settings: the
  // current-directory file, then the file beside the module.
  void WritePreview() {
    PluginSettings settings;
    // The empty path is read first and the module's own file second, in the order described above.
    LoadSettings(settings, "");
    LoadSettings(settings, settingsPath_.string().c_str());

    std::vector<int32_t> times;
    for (const Recorded& r : recorded_) times.push_back(r.time);
    std::vector<preview::Series> series;
    // `periods` multiplies the interval in 64 bits. For example, interval 20 with periods 2 gives
    // "sampled every 40 ms", and an interval of 0 or less gives "sampled every frame".
    auto timing = [](int32_t delay, int32_t interval, int periods) {
      return ": " + std::to_string(delay) + " ms late, " +
             (interval > 0 ? "sampled every " + std::to_string(periods * int64_t{interval}) + " ms"
                           : std::string("sampled every frame"));
    };
    const int32_t notchDelay = settings.notch.Delay;
    const int32_t notchInterval = settings.notch.Interval;
    auto notch = [&](const char* name, const char* setter, int32_t slot, bool brake) {
      // A notch slot outside the panel gets no series.
      if (!IsValidSlot(slot)) return;
      preview::Series s{std::string(name) + " notch in slot " + std::to_string(slot) +
                            timing(notchDelay, notchInterval, 1),
                        std::string("handle (") + setter + ")",
                        "slot " + std::to_string(slot),
                        {},
                        {}};
      for (const Recorded& r : recorded_) {
        // The source is the command the module returned, and shown is the slot after Elapse.
        s.source.push_back(brake ? r.command.Brake : r.command.Power);
        s.shown.push_back(r.after[slot]);
      }
      series.push_back(std::move(s));
    };
    notch("Power", "SetPower", settings.notch.PowerIndex, false);
    notch("Brake", "SetBrake", settings.notch.BrakeIndex, true);
    auto relay = [&](const char* name, const PanelValue& v) {
      const int32_t in = v.InputIndex, out = v.OutputIndex;
      if (!IsValidSlot(in) || !IsValidSlot(out)) return;
      preview::Series s{std::string(name) + " relay, slot " + std::to_string(in) + " to slot " +
                            std::to_string(out) + timing(v.Delay, v.Interval, 2),
                        "slot " + std::to_string(in) + " (input)",
                        "slot " + std::to_string(out) + " (shown)",
                        {},
                        {}};
      for (const Recorded& r : recorded_) {
        // The input slot is read before Elapse and the output slot after it, so the series shows
        // the relay's lag.
        s.source.push_back(r.before[in]);
        s.shown.push_back(r.after[out]);
      }
      series.push_back(std::move(s));
    };
    relay("First", settings.first);
    relay("Second", settings.second);

    std::ofstream out(options_.svg, std::ios::binary);
    const fs::path scenario(scenario_);
    // The title is the scenario's folder and file name, such as "scenarios/a.txt".
    out << preview::Svg((scenario.parent_path().filename() / scenario.filename()).generic_string(),
                        times, series);
    // Checked after writing, so a failed open or a failed write both report.
    if (!out) Fail(2, "cannot write the picture " + options_.svg);
  }

  void OpenTrace() {
    if (options_.trace.empty()) return;
    trace_.open(options_.trace, std::ios::binary);
    if (!trace_) Fail(2, "cannot write the trace " + options_.trace);
    // The header waits for the first frame, so slots named by earlier "trace" steps become
    // columns.
    traceHeaderDue_ = true;
  }

  void WriteTrace(int32_t now) {
    if (!trace_.is_open()) return;
    if (traceHeaderDue_) {
      trace_ << "time,brake,power,reverser,constant_speed";
      // One column per traced slot, in the order the trace steps named them.
      for (int32_t s : traced_) trace_ << ",slot_" << s;
      trace_ << "\n";
      traceHeaderDue_ = false;
    }
    trace_ << now << ',' << command_.Brake << ',' << command_.Power << ',' << command_.Reverser
           << ',' << command_.ConstantSpeed;
    // Values are read after Elapse, so they show what the module left in each slot.
    for (int32_t s : traced_) trace_ << ',' << panel_[s];
    trace_ << "\n";
  }

  // Another cab component moving a slot linearly from `first` at clock time
  // `from` to `last` at `to`.
  struct Ramp {
    // Do has already checked that slot is 0 to 255 and that to is later than from.
    int32_t slot, first, last, from, to;
  };

  struct Recorded {
    int32_t time;
    HandleCommand command;
    // `before` is the panel after queued actions and ramps but before Elapse; `after` is the panel
    // after Elapse.
    std::array<int32_t, kPanelSlots> before, after;
  };

  std::string source_;
  std::string scenario_;
  Options options_;
  std::vector<Recorded> recorded_;
  std::vector<Ramp> ramps_;
  fs::path root_, moduleDir_, cwdDir_, modulePath_, settingsPath_;

  // Null until Load succeeds, and the destructor closes it.
  void* module_ = nullptr;
  EntryPoints api_{};
  std::array<int32_t, kPanelSlots> panel_{};
  std::array<int32_t, kPanelSlots> placed_{};  // what the scenario put into each slot
  // Passed to Elapse for the module to write, and never read by the stand.
  std::array<int32_t, 256> sound_{};
  HandleCommand command_{};
  // Meaningful only once frames_ is above 0.
  int32_t lastFrame_ = 0;
  long frames_ = 0;
  // Kept sorted by time, with file order among equal times.
  std::vector<Timed> pending_;
  std::vector<int32_t> traced_;
  std::ofstream trace_;
  bool traceHeaderDue_ = false;
  // The step whose line messages name, pointing either into Run's parsed steps or at a queued
  // copy.
  const Step* step_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string* value = a == "--settings" ? &options.settings
                         : a == "--trace"  ? &options.trace
                         : a == "--svg"    ? &options.svg
                         : a == "--dir"    ? &options.dir
                                           : nullptr;
    // A value option given as the last argument falls through and becomes a plain argument, so the
    // argument count check then fails.
    if (value != nullptr && i + 1 < argc) {
      *value = fs::absolute(argv[++i]).string();
    } else if (a == "--keep") {
      options.keep = true;
    } else {
      args.push_back(a);
    }
  }
  if (args.size() != 2) {
    std::fprintf(stderr,
                 "usage: stand [--settings FILE.ini] [--trace FILE.csv] [--svg FILE.svg] [--keep]\n"
                 "             [--dir DIR] MODULE SCENARIO\n");
    return 2;
  }
  try {
    // Paths are made absolute before the constructor changes the current directory.
    Stand stand(fs::absolute(args[0]).string(), fs::absolute(args[1]).string(), options);
    stand.Run();
  } catch (const Failure& f) {
    std::fprintf(stderr, "stand: %s\n", f.message.c_str());
    // 1 for an unmet expectation, 2 for an unusable scenario or module.
    return f.code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stand: %s\n", e.what());
    return 2;
  }
  std::printf("stand: %s passed\n", fs::path(args[1]).filename().string().c_str());
  return 0;
}
