// The stand's host: loads a module file from a fresh folder of its own, lends
// it a 256-slot panel and drives it through a scenario, recording every frame
// when asked to. An unmet expectation does not stop the run; the stand
// reports them at the end, the first kMostListed in full and the rest as a
// count. A scenario or module that cannot be used stops it (ScenarioError),
// as does a stop signal, after the step it is in.
//
// To mark where a slot steps back to an older value, the runner can run the
// module's own code beside the module (a shadow: tools/explain/
// release_watch.h) with every call the module gets and the settings the
// module reads, by the module's own reader, when it loads and on a `thread`.
// After every frame it compares the shadow's panel with the module's: from
// the first frame where they differ (a module of another version or system,
// or settings the stand could not follow) it marks nothing more, and says
// once why.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "abi/host_abi.h"
#include "run_folder.h"
#include "scenario.h"
#include "settings/plugin_settings.h"
#include "tools/explain/release_watch.h"
#include "tools/picture/recording.h"

namespace stand {

struct RunOptions {
  std::string settings;  // copied beside the module before the run
  std::string dir;       // the run's folder, instead of a fresh temporary one
  bool keep = false;     // leave the run's folder in place
  bool record = true;    // keep every frame, for a trace or a picture
  // With record: run the shadow, to mark where a slot steps back.
  bool markStepBacks = false;
};

// Of messages of one kind (unmet expectations, clock set-backs), this many
// are listed; the rest are counted.
inline constexpr size_t kMostListed = 20;

struct Unmet {
  int line;
  bool afterFrame;  // false: checked before any frame ran
  size_t frame;     // else the frame after which it was checked: its index
  int32_t time;     // and its clock time
  std::string message;
};

class Runner {
 public:
  Runner(const std::string& module, const RunOptions& options);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  void Run(const Scenario& scenario);

  // The first kMostListed unmet expectations; how many there were in all,
  // and the line of the first not listed.
  const std::vector<Unmet>& Failures() const { return unmet_; }
  size_t FailureCount() const { return unmetCount_; }
  int FirstUnlistedFailure() const { return firstUnlisted_; }
  const picture::Recording& Frames() const { return recording_; }
  // Slots the scenario names: traced, written or expected.
  const std::vector<int>& NamedSlots() const { return named_; }
  // Where each slot stepped back (RunOptions::markStepBacks), by frames of
  // Frames(); and, when the marks stop before the run's end, why, in words
  // in the language of the messages.
  const picture::StepBacks& StepBacks() const { return stepBacks_.Marks(); }
  const std::string& MarksStop() const { return marksStop_; }
  // The settings the module reads from the files as they are now: the
  // current folder's file, then the one beside the module, by its own rules.
  PluginSettings SettingsNow() const;

 private:
  struct Ramp {
    int slot;
    int32_t first, last, from, to;
  };

  // An "at" step waiting for its time; `order` keeps steps of one time in
  // scenario order.
  struct Pending {
    int32_t at;
    size_t order;
    const Step* step;  // in the scenario, which outlives the run
  };
  struct Later {
    bool operator()(const Pending& a, const Pending& b) const {
      return a.at != b.at ? a.at > b.at : a.order > b.order;
    }
  };
  using PendingQueue = std::priority_queue<Pending, std::vector<Pending>, Later>;

  void Do(const Step& step);
  void Load();
  void CallEntry(const Call& call);
  // A frame at `now`, with the "at" steps due by then first: one of them that
  // is itself a frame runs whole before it, without nesting.
  void Frame(int32_t now);
  void ElapseAt(int32_t now);
  // The shadow: what the module was handed, and the frame it ran.
  void ShadowCall(int entry, int32_t arg);
  void ShadowFrame(int32_t now, const picture::Panel& before);
  void Check(const Step& step);
  void Name(int slot);
  std::filesystem::path SettingsFilePath(SettingsFile file) const;
  [[noreturn]] void Fail(const std::string& message) const;

  std::string source_;  // the module file given
  std::string shown_;   // and as messages show it
  RunFolder folder_;
  std::filesystem::path moduleDir_, cwdDir_, modulePath_, settingsPath_, previousCwd_;

  void* module_ = nullptr;
  // The module's entry points, in the order of kEntryPoints.
  std::array<void*, kEntryPointCount> entries_{};
  std::array<int32_t, kPanelSlots> panel_{};
  std::array<int32_t, kPanelSlots> placed_{};  // what the scenario put into each slot
  std::array<int32_t, 256> sound_{};
  HandleCommand command_{};
  picture::HostInputs host_;  // the reverser and door events handed so far
  int32_t lastFrame_ = 0;
  long frames_ = 0;
  bool record_;
  size_t clockBacks_ = 0;
  std::vector<Ramp> ramps_;
  PendingQueue pendingSteps_;         // "at" steps that act, run before a frame
  PendingQueue pendingExpectations_;  // "at" expectations, checked after a frame
  size_t pendingOrder_ = 0;
  std::vector<int> named_;
  std::vector<Unmet> unmet_;
  size_t unmetCount_ = 0;
  int firstUnlisted_ = 0;
  picture::Recording recording_;
  bool markStepBacks_;
  std::optional<explain::ReleaseWatch> shadow_;  // while it runs as the module does
  PluginSettings shadowSettings_;                // what the module read, as the shadow runs on
  picture::StepBackMarker stepBacks_;
  std::string marksStop_;
  std::string scenarioName_;
  const Step* step_ = nullptr;  // the step running, for messages
};

}  // namespace stand
