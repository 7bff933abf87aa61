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
    "  --auto               drive every channel the settings turn on through its range\n"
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
  picture::Window window;
  std::vector<std::string> args;
};

// Seconds as written on the command line ("5", "2.5") in milliseconds.
std::optional<int64_t> Milliseconds(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(seconds > -3e6 && seconds < 3e6)) return std::nullopt;
  return static_cast<int64_t>(seconds * 1000.0 + (seconds < 0 ? -0.5 : 0.5));
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw stand::ScenarioError(a + " needs a value\n" + kUsage);
      return argv[++i];
    };
    if (a == "--settings") {
      o.run.settings = Utf8Of(fs::absolute(PathOf(value())));
    } else if (a == "--trace") {
      o.trace = Utf8Of(fs::absolute(PathOf(value())));
    } else if (a == "--svg") {
      o.svg = Utf8Of(fs::absolute(PathOf(value())));
    } else if (a == "--dir") {
      o.run.dir = Utf8Of(fs::absolute(PathOf(value())));
    } else if (a == "--from" || a == "--to") {
      const std::string text = value();
      const std::optional<int64_t> ms = Milliseconds(text);
      if (!ms) throw stand::ScenarioError(a + " takes seconds of clock time, not \"" + text + "\"");
      (a == "--from" ? o.window.from : o.window.to) = *ms;
    } else if (a == "--max-frames") {
      const std::string text = value();
      const std::optional<int32_t> n = stand::ParseNumber(text);
      if (!n || *n <= 0)
        throw stand::ScenarioError("--max-frames takes a positive number, not \"" + text + "\"");
      o.maxFrames = static_cast<uint64_t>(*n);
    } else if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    } else if (a == "--keep") {
      o.run.keep = true;
    } else if (a == "--auto") {
      o.automatic = true;
    } else if (a.size() > 1 && a[0] == '-') {
      throw stand::ScenarioError("unknown option " + a + "\n" + kUsage);
    } else {
      o.args.push_back(a);
    }
  }
  if (o.args.size() != (o.automatic ? 1u : 2u)) throw stand::ScenarioError(kUsage);
  if (o.window.from && o.window.to && *o.window.from >= *o.window.to) {
    throw stand::ScenarioError("--from must come before --to");
  }
  return o;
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

void WriteFile(const std::string& path, const std::string& text, const char* what) {
  std::ofstream out(PathOf(path), std::ios::binary);
  out << text;
  if (!out) throw stand::ScenarioError("cannot write the " + std::string(what) + " " + path);
}

// Refuses a scenario that asks for more than `limit` frames, on the line that
// goes past it, before anything runs.
void RequireFramesWithin(const stand::Scenario& scenario, uint64_t limit) {
  uint64_t total = 0;
  for (const stand::Step& step : scenario.steps) {
    total += stand::FramesAskedFor(step.action);
    if (total > limit) {
      throw stand::ScenarioError(scenario.name + ":" + std::to_string(step.line) +
                                 ": the scenario asks for more than " + std::to_string(limit) +
                                 " frames by this line; run it in parts, or raise the limit with "
                                 "--max-frames");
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
        throw stand::ScenarioError(options.run.settings + ": no such settings file");
      }
      LoadSettings(settings, options.run.settings.c_str());
    }
    scenario = stand::ParseScenario(stand::AutoScenario(settings), "the stand's own scenario");
    heading = (options.run.settings.empty() ? std::string("the defaults")
                                            : Utf8Of(PathOf(options.run.settings).filename())) +
              ", every channel through its range";
  } else {
    const fs::path path = fs::absolute(PathOf(options.args[1]));
    scenario = stand::LoadScenario(Utf8Of(path), stand::StopRequested);
    heading = Utf8Of((path.parent_path().filename() / path.filename()).generic_u8string());
  }

  RequireFramesWithin(scenario, options.maxFrames);
  stand::RemoveDeadRunFolders();
  stand::RunOptions run = options.run;
  run.record = !options.trace.empty() || !options.svg.empty();
  stand::Runner runner(module, run);
  runner.Run(scenario);

  const PluginSettings settings = runner.SettingsNow();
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
  if (!options.svg.empty()) {
    WriteFile(
        options.svg,
        picture::Svg(heading, picture::Times(runner.Frames()),
                     picture::ChannelSeries(runner.Frames(), settings), marks, options.window),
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
  std::printf("stand: %s passed\n",
              options.automatic ? "the run" : Utf8Of(PathOf(options.args[1]).filename()).c_str());
  return 0;
}

}  // namespace

int ToolMain(int argc, char** argv) {
  stand::WatchStopSignals();
  int status = 2;
  try {
    status = Main(argc, argv);
  } catch (const stand::ScenarioError& e) {
    if (stand::StopSignal() == 0) std::fprintf(stderr, "stand: %s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "stand: out of memory; run the scenario in parts\n");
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
