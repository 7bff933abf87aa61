// The test stand: a small host that loads a module file, lends it a 256-slot
// panel and drives it from a scenario (see README.md beside this file), then
// writes the run's trace and picture. It speaks the system's language, or
// the one --lang names (tools/lang); the trace is data, and the same in
// every language.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "auto_scenario.h"
#include "runner.h"
#include "scenario.h"
#include "settings/settings_startup.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/lang/lang.h"
#include "tools/picture/picture.h"
#include "tools/picture/recording.h"

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

constexpr uint64_t kDefaultMaxFrames = 10'000'000;

struct Options {
  stand::RunOptions run;
  uint64_t maxFrames = kDefaultMaxFrames;
  bool help = false;
  std::string trace, svg;
  bool automatic = false;
  std::optional<stand::Notches> notches;  // for --auto
  picture::Window window;
  std::vector<std::string> args;
};

std::string Usage() { return lang::Say("stand.usage", {{"languages", lang::Codes()}}); }

[[noreturn]] void Refuse(const std::string& message) { throw stand::ScenarioError(message); }

// The stand's own words when memory ran out: the stack is unwound by now,
// which most often frees what a run held; if not, the tools' shorter words,
// which need none.
void SayOutOfMemory() noexcept {
  try {
    lang::Err("stand: " + lang::Say("stand.out_of_memory") + "\n");
  } catch (...) {
    tools::SayOutOfMemory("stand");
  }
}

// Seconds as written on the command line ("5", "2.5") in milliseconds.
std::optional<int64_t> Milliseconds(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(seconds > -3e6 && seconds < 3e6)) return std::nullopt;
  return static_cast<int64_t>(seconds * 1000.0 + (seconds < 0 ? -0.5 : 0.5));
}

// A count of frames: decimal digits, up to 2^62.
std::optional<uint64_t> Count(const std::string& text) {
  if (text.empty() || text.size() > 19 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const uint64_t n = std::stoull(text);
  if (n > uint64_t{1} << 62) return std::nullopt;
  return n;
}

// The options, from the arguments after the program's name and --lang.
Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) {
        Refuse(lang::Say("stand.option.needs_value", {{"option", a}}) + "\n" + Usage());
      }
      return args[++i];
    };
    auto file = [&]() -> std::string {
      const std::string name = value();
      if (name.empty()) Refuse(lang::Say("stand.option.needs_file_name", {{"option", a}}));
      return Utf8Of(fs::absolute(PathOf(name)));
    };
    if (a == "--settings") {
      o.run.settings = file();
    } else if (a == "--trace") {
      o.trace = file();
    } else if (a == "--svg") {
      o.svg = file();
    } else if (a == "--dir") {
      o.run.dir = file();
    } else if (a == "--from" || a == "--to") {
      const std::string text = value();
      const std::optional<int64_t> ms = Milliseconds(text);
      if (!ms) {
        Refuse(
            lang::Say("stand.option.not_seconds", {{"option", a}, {"value", tools::Echo(text)}}));
      }
      (a == "--from" ? o.window.from : o.window.to) = *ms;
    } else if (a == "--max-frames") {
      const std::string text = value();
      const std::optional<uint64_t> n = Count(text);
      if (!n || *n == 0) {
        Refuse(lang::Say("stand.max_frames_not_positive", {{"value", tools::Echo(text)}}));
      }
      o.maxFrames = *n;
    } else if (a == "--notches") {
      stand::Notches notches;
      for (int* count : {&notches.power, &notches.brake}) {
        const std::string text = value();
        const std::optional<int32_t> n = stand::ParseNumber(text);
        if (!n || *n < 0 || *n > stand::kMostNotches) {
          Refuse(lang::Say("stand.option.notches",
                           {{"most", stand::kMostNotches}, {"value", tools::Echo(text)}}));
        }
        *count = *n;
      }
      o.notches = notches;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    } else if (a == "--keep") {
      o.run.keep = true;
    } else if (a == "--auto") {
      o.automatic = true;
    } else if (a.size() > 1 && a[0] == '-') {
      Refuse(lang::Say("stand.option.unknown", {{"option", tools::Echo(a)}}) + "\n" + Usage());
    } else {
      o.args.push_back(a);
    }
  }
  if (o.notches && !o.automatic) Refuse(lang::Say("stand.option.notches_without_auto"));
  if (o.args.size() != (o.automatic ? 1u : 2u)) Refuse(Usage());
  if (o.window.from && o.window.to && *o.window.from >= *o.window.to) {
    Refuse(lang::Say("stand.option.from_after_to"));
  }
  return o;
}

void WriteFile(const std::string& path, const std::string& text, lang::Msg cannot) {
  std::ofstream out(PathOf(path), std::ios::binary);
  out << text;
  if (!out) Refuse(lang::Say(cannot, {{"file", tools::ShownPath(path)}}));
}

// Refuses a scenario that asks for more than `limit` frames, on the line that
// goes past it, before anything runs.
void RequireFramesWithin(const stand::Scenario& scenario, uint64_t limit) {
  uint64_t total = 0;
  for (const stand::Step& step : scenario.steps) {
    total += stand::FramesAskedFor(step.action);
    if (total > limit) {
      Refuse(stand::Where(scenario.name, step.line) +
             lang::Say("stand.too_many_frames", {{"limit", limit}}));
    }
  }
}

// An unmet expectation as the run's end reports it.
std::string Unmet(const std::string& name, const stand::Unmet& u) {
  const std::string what =
      u.afterFrame ? lang::Say("stand.unmet.after_frame", {{"time", u.time}, {"what", u.message}})
                   : lang::Say("stand.unmet.before_any_frame", {{"what", u.message}});
  return "stand: " + stand::Where(name, u.line) + what + "\n";
}

int Main(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args);
  if (options.help) {
    lang::Out(Usage());
    return 0;
  }
  const std::string module = Utf8Of(fs::absolute(PathOf(options.args[0])));
  stand::Scenario scenario;
  std::string heading;
  if (options.automatic) {
    // The values the module would read from the settings file given.
    PluginSettings settings;
    if (!options.run.settings.empty()) {
      if (!fs::is_regular_file(PathOf(options.run.settings))) {
        Refuse(lang::Say("stand.no_such_settings_file",
                         {{"file", tools::ShownPath(options.run.settings)}}));
      }
      LoadSettings(settings, options.run.settings.c_str());
    }
    scenario = stand::ParseScenario(
        stand::AutoScenario(settings, options.notches.value_or(stand::Notches{})),
        lang::Say("stand.auto.name"));
    heading = options.run.settings.empty()
                  ? lang::Say("stand.auto.heading_defaults")
                  : lang::Say("stand.auto.heading",
                              {{"file", Utf8Of(PathOf(options.run.settings).filename())}});
  } else {
    const fs::path path = fs::absolute(PathOf(options.args[1]));
    scenario = stand::LoadScenario(Utf8Of(path), stand::StopRequested);
    // The scenario's name is the same on every system: the release draws
    // the committed pictures with the Windows stand.
    heading = Utf8Of((path.parent_path().filename() / path.filename()).generic_u8string());
  }

  RequireFramesWithin(scenario, options.maxFrames);
  stand::RemoveDeadRunFolders();
  stand::RunOptions run = options.run;
  run.record = !options.trace.empty() || !options.svg.empty();
  run.markStepBacks = !options.svg.empty();
  stand::Runner runner(module, run);
  runner.Run(scenario);

  // A long run's trace and picture take seconds to make: a stop between.
  auto stopPoint = [] {
    if (stand::StopRequested()) Refuse(lang::Say("stand.stopped"));
  };
  const PluginSettings settings = runner.SettingsNow();
  stopPoint();
  if (!options.trace.empty()) {
    WriteFile(
        options.trace,
        picture::TraceCsv(runner.Frames(), picture::TracedSlots(settings, runner.NamedSlots())),
        "stand.cannot_write_trace");
  }
  std::vector<picture::Mark> marks;
  for (const stand::Unmet& u : runner.Failures()) {
    marks.push_back(
        picture::Mark{u.afterFrame ? u.frame : SIZE_MAX,
                      lang::Say("stand.unmet.mark", {{"line", u.line}, {"what", u.message}})});
  }
  stopPoint();
  if (!options.svg.empty()) {
    // The stand's own run is drawn to fit a screen, however short its steps.
    picture::Window window = options.window;
    if (options.automatic) window.width = stand::kAutoPictureWidth;
    std::vector<std::string> notes;
    if (!runner.MarksStop().empty()) notes.push_back(runner.MarksStop());
    WriteFile(options.svg,
              picture::Svg(heading, picture::Times(runner.Frames()),
                           picture::SeriesOf(runner.Frames(), settings, &runner.StepBacks()), marks,
                           window, notes),
              "stand.cannot_write_picture");
  }
  std::string unmet;
  for (const stand::Unmet& u : runner.Failures()) unmet += Unmet(scenario.name, u);
  if (runner.FailureCount() > runner.Failures().size()) {
    unmet += "stand: " + stand::Where(scenario.name, runner.FirstUnlistedFailure()) +
             lang::Say("stand.unmet.more",
                       {{"count", runner.FailureCount() - runner.Failures().size()}}) +
             "\n";
  }
  lang::Err(unmet);
  if (runner.FailureCount() > 0) return 1;
  const std::string passed =
      options.automatic
          ? lang::Say("stand.passed.auto")
          : lang::Say("stand.passed",
                      {{"file", tools::ShownPath(Utf8Of(PathOf(options.args[1]).filename()))}});
  lang::Out("stand: " + passed + "\n");
  return 0;
}

}  // namespace

int ToolMain(int argc, char** argv) {
  tools::SayWhyWhenTerminated("stand");
  stand::WatchStopSignals();
  int status = 2;
  try {
    // The system's language, unless --lang names another, for every word
    // from here on.
    lang::Use(lang::SystemLanguage());
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::string wrong = lang::TakeLangOption(args); !wrong.empty()) Refuse(wrong);
    status = Main(args);
  } catch (const stand::ScenarioError& e) {
    if (stand::StopSignal() == 0) lang::Err("stand: " + std::string(e.what()) + "\n");
  } catch (const std::bad_alloc&) {
    SayOutOfMemory();
  } catch (const std::exception& e) {
    lang::Err("stand: " + std::string(e.what()) + "\n");
  }
  // What is still to be written goes now, where a closed pipe can stop it.
  std::fflush(stdout);
  // The run's folder is gone by now: end as the signal asked.
  if (const int signal = stand::StopSignal(); signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return status;
}
