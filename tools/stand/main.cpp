// The test stand: a small host that loads a module file, lends it a 256-slot
// panel and drives it from a scenario (see README.md beside this file), then
// writes the run's trace and picture.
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
#include "tools/picture/picture.h"
#include "tools/picture/recording.h"

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

constexpr char kUsage[] =
    "usage: stand [OPTIONS] MODULE SCENARIO\n"
    "       stand [OPTIONS] --auto MODULE\n"
    "options:\n"
    "  --settings FILE.ini  put a copy of FILE.ini beside the module as its settings file\n"
    "  --auto               drive every channel the settings turn on through its range,\n"
    "                       then change its source at every sampling\n"
    "  --notches P B        with --auto: the train's power and brake notch counts (5 8\n"
    "                       unless given)\n"
    "  --trace FILE.csv     write the run frame by frame\n"
    "  --svg FILE.svg       draw the run\n"
    "  --from S, --to S     draw only the part of the run from S to S seconds of clock time\n"
    "  --dir DIR            run in DIR, a new folder, instead of a temporary one\n"
    "  --keep               leave the run's folder in place and say where it is\n"
    "  --max-frames N       run at most N frames (10000000 unless given); a scenario\n"
    "                       that asks for more is refused before it starts\n"
    "  --help               print this and exit\n";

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

std::string NeedsAValue(const std::string& option) { return option + " needs a value\n" + kUsage; }

std::string NeedsAName(const std::string& option) {
  return option + " needs a file name, not an empty one";
}

std::string NotSeconds(const std::string& option, const std::string& text) {
  return option + " takes seconds of clock time, not \"" + tools::Echo(text) + "\"";
}

std::string NotAPositiveNumber(const std::string& text) {
  return "--max-frames takes a positive whole number, not \"" + tools::Echo(text) + "\"";
}

std::string UnknownOption(const std::string& option) {
  return "unknown option " + tools::Echo(option) + "\n" + kUsage;
}

std::string TooManyFrames(const std::string& where, uint64_t limit) {
  return where + "the scenario asks for more than " + std::to_string(limit) +
         " frames by this line; run it in parts, or raise the limit with --max-frames";
}

std::string CannotWrite(const char* what, const std::string& path) {
  return "cannot write the " + std::string(what) + " " + tools::ShownPath(path);
}

std::string Unmet(const std::string& name, const stand::Unmet& u) {
  const std::string when =
      u.afterFrame ? "after the frame at " + std::to_string(u.time) : "before any frame";
  return "stand: " + name + ":" + std::to_string(u.line) + ": expectation unmet " + when + ": " +
         u.message;
}

std::string MoreUnmet(const std::string& name, size_t more, int line) {
  return "stand: " + name + ":" + std::to_string(line) + ": " + std::to_string(more) +
         " more unmet expectation(s), from this line on, are not listed";
}

std::string Passed(const std::string& what) { return "stand: " + what + " passed"; }

std::string Stopped() { return "stopped by a signal"; }

std::string OutOfMemory() { return "out of memory; run the scenario in parts"; }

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

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw stand::ScenarioError(NeedsAValue(a));
      return argv[++i];
    };
    auto file = [&]() -> std::string {
      const std::string name = value();
      if (name.empty()) throw stand::ScenarioError(NeedsAName(a));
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
      if (!ms) throw stand::ScenarioError(NotSeconds(a, text));
      (a == "--from" ? o.window.from : o.window.to) = *ms;
    } else if (a == "--max-frames") {
      const std::string text = value();
      const std::optional<uint64_t> n = Count(text);
      if (!n || *n == 0) throw stand::ScenarioError(NotAPositiveNumber(text));
      o.maxFrames = *n;
    } else if (a == "--notches") {
      stand::Notches notches;
      for (int* count : {&notches.power, &notches.brake}) {
        const std::string text = value();
        const std::optional<int32_t> n = stand::ParseNumber(text);
        if (!n || *n < 0 || *n > stand::kMostNotches) {
          throw stand::ScenarioError(
              "--notches takes the train's power and brake notch counts, two numbers from 0 to " +
              std::to_string(stand::kMostNotches) + " (such as --notches 5 8), not \"" +
              tools::Echo(text) + "\"");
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
      throw stand::ScenarioError(UnknownOption(a));
    } else {
      o.args.push_back(a);
    }
  }
  if (o.notches && !o.automatic) {
    throw stand::ScenarioError(
        "--notches gives --auto the train's notch counts; a scenario moves the handles itself");
  }
  if (o.args.size() != (o.automatic ? 1u : 2u)) throw stand::ScenarioError(kUsage);
  if (o.window.from && o.window.to && *o.window.from >= *o.window.to) {
    throw stand::ScenarioError("--from must come before --to");
  }
  return o;
}

void WriteFile(const std::string& path, const std::string& text, const char* what) {
  std::ofstream out(PathOf(path), std::ios::binary);
  out << text;
  if (!out) throw stand::ScenarioError(CannotWrite(what, path));
}

// Refuses a scenario that asks for more than `limit` frames, on the line that
// goes past it, before anything runs.
void RequireFramesWithin(const stand::Scenario& scenario, uint64_t limit) {
  uint64_t total = 0;
  for (const stand::Step& step : scenario.steps) {
    total += stand::FramesAskedFor(step.action);
    if (total > limit) {
      throw stand::ScenarioError(
          TooManyFrames(scenario.name + ":" + std::to_string(step.line) + ": ", limit));
    }
  }
}

int Main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (options.help) {
    std::fputs(kUsage, stdout);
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
        throw stand::ScenarioError(tools::ShownPath(options.run.settings) +
                                   ": no such settings file");
      }
      LoadSettings(settings, options.run.settings.c_str());
    }
    scenario = stand::ParseScenario(
        stand::AutoScenario(settings, options.notches.value_or(stand::Notches{})),
        "the stand's own scenario");
    heading = (options.run.settings.empty() ? std::string("the defaults")
                                            : Utf8Of(PathOf(options.run.settings).filename())) +
              ", every channel through its range";
  } else {
    const fs::path path = fs::absolute(PathOf(options.args[1]));
    scenario = stand::LoadScenario(Utf8Of(path), stand::StopRequested);
    // The picture's words are the same on every system: the release draws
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
    if (stand::StopRequested()) throw stand::ScenarioError(Stopped());
  };
  const PluginSettings settings = runner.SettingsNow();
  stopPoint();
  if (!options.trace.empty()) {
    WriteFile(
        options.trace,
        picture::TraceCsv(runner.Frames(), picture::TracedSlots(settings, runner.NamedSlots())),
        "trace");
  }
  std::vector<picture::Mark> marks;
  for (const stand::Unmet& u : runner.Failures()) {
    marks.push_back(picture::Mark{u.afterFrame ? u.frame : SIZE_MAX,
                                  "line " + std::to_string(u.line) + ": " + u.message});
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
              "picture");
  }
  for (const stand::Unmet& u : runner.Failures()) {
    std::fprintf(stderr, "%s\n", Unmet(scenario.name, u).c_str());
  }
  if (runner.FailureCount() > runner.Failures().size()) {
    const std::string more =
        MoreUnmet(scenario.name, runner.FailureCount() - runner.Failures().size(),
                  runner.FirstUnlistedFailure());
    std::fprintf(stderr, "%s\n", more.c_str());
  }
  if (runner.FailureCount() > 0) return 1;
  const std::string passed =
      options.automatic ? "the run" : tools::ShownPath(Utf8Of(PathOf(options.args[1]).filename()));
  std::printf("%s\n", Passed(passed).c_str());
  return 0;
}

}  // namespace

int ToolMain(int argc, char** argv) {
  tools::SayWhyWhenTerminated("stand");
  stand::WatchStopSignals();
  int status = 2;
  try {
    status = Main(argc, argv);
  } catch (const stand::ScenarioError& e) {
    if (stand::StopSignal() == 0) std::fprintf(stderr, "stand: %s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "stand: %s\n", OutOfMemory().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "stand: %s\n", e.what());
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
