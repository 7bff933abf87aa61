/*
 * Manages where a run's files live and how a stop signal is noticed. The signal handler only
 * stores the signal number, which StopRequested and StopSignal read, so a run can end at its next
 * check and RunFolder's destructor can still remove its folder before the stand ends by that
 * signal. RunFolder makes a new folder, either the one given or a uniquely named one in the
 * temporary folder, and removes it on destruction unless kept. RemoveDeadRunFolders deletes the
 * folders of earlier stands whose process is gone.
 */
#include "run_folder.h"

#include <csignal>
#include <random>

#include "host_os.h"
#include "scenario.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/lang/lang.h"

namespace stand {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

// Written only by the handler; volatile sig_atomic_t is the type a signal handler may store to.
volatile std::sig_atomic_t g_stopSignal = 0;

// C linkage, as std::signal takes a C function.
extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

// "marovane-stand-PID-N"; a kept folder is "marovane-stand-kept-PID-N",
// which no stand removes.
constexpr char kRunFolderPrefix[] = "marovane-stand-";
constexpr char kKeptPrefix[] = "marovane-stand-kept-";

std::string Shown(const fs::path& root) { return tools::ShownPath(Utf8Of(root)); }

// Whether `folder` holds only what a run puts there.
bool HoldsARunOnly(const fs::path& folder) {
  // Any entry other than a directory named module or cwd, or any link, disqualifies the folder; a
  // failed listing leaves error set and also answers no.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::path name = entry.path().filename();
    if ((name != "module" && name != "cwd") || !entry.is_directory(error) ||
        entry.is_symlink(error)) {
      return false;
    }
  }
  return !error;
}

}  // namespace

void WatchStopSignals() {
  for (const int signal : host::StopSignals()) std::signal(signal, OnStopSignal);
}

bool StopRequested() { return g_stopSignal != 0; }

int StopSignal() { return g_stopSignal; }

void RemoveDeadRunFolders() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) return;
  // A listing error ends the loop quietly; removing old folders is best effort.
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary, error)) {
    const std::string name = Utf8Of(entry.path().filename());
    if (name.rfind(kRunFolderPrefix, 0) != 0) continue;
    // rest is what follows the prefix, such as 1234-987654 for a folder of process 1234; a kept
    // folder's name has kept- here, fails the digit check and is never removed.
    const std::string rest = name.substr(sizeof kRunFolderPrefix - 1);
    const size_t dash = rest.find('-');
    // Process id part: non-empty, digits only, at most 9 digits so stoi cannot overflow; after the
    // dash, a non-empty run of digits.
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash ||
        dash > 9 || rest.find_first_not_of("0123456789", dash + 1) != std::string::npos ||
        dash + 1 == rest.size()) {
      continue;
    }
    const int process = std::stoi(rest.substr(0, dash));
    std::error_code kind;
    // Skipped: this stand's own folders, those whose process still runs, anything that is not a
    // real directory (symlink_status does not follow links), and folders holding anything else.
    if (process == host::ProcessId() || host::ProcessAlive(process) ||
        !fs::is_directory(fs::symlink_status(entry.path(), kind)) || !HoldsARunOnly(entry.path())) {
      continue;
    }
    host::RemoveTree(Utf8Of(entry.path()));
  }
}

RunFolder::RunFolder(const std::string& dir, bool keep) : keep_(keep) {
  std::error_code error;
  if (!dir.empty()) {
    root_ = fs::absolute(PathOf(dir));
    fs::create_directories(root_.parent_path(), error);
    // Made here, or refused: of two stands given one --dir, one makes it.
    if (!fs::create_directory(root_, error)) {
      if (!error || error == std::errc::file_exists) {
        throw ScenarioError(lang::Say("stand.folder.exists", {{"folder", Shown(root_)}}));
      }
      throw ScenarioError(lang::Say("stand.folder.cannot_make",
                                    {{"folder", Shown(root_)}, {"why", error.message()}}));
    }
    return;
  }
  // Each name takes a new random number; a clash with an existing folder retries, up to 101
  // attempts, while any other error stops at once.
  std::random_device seed;
  const fs::path temporary = fs::temp_directory_path();
  for (int attempt = 0;; ++attempt) {
    root_ = temporary / ((keep ? kKeptPrefix : kRunFolderPrefix) +
                         std::to_string(host::ProcessId()) + "-" + std::to_string(seed()));
    if (fs::create_directory(root_, error)) return;
    if (attempt == 100 || (error && error != std::errc::file_exists)) {
      throw ScenarioError(
          lang::Say("stand.folder.cannot_make",
                    {{"folder", Shown(root_)},
                     {"why", error ? error.message() : lang::Say("stand.folder.taken")}}));
    }
  }
}

// A kept folder is only reported; otherwise its whole tree is removed.
RunFolder::~RunFolder() {
  if (keep_) {
    lang::Err("stand: " + lang::Say("stand.kept", {{"folder", Shown(root_)}}) + "\n");
  } else {
    host::RemoveTree(Utf8Of(root_));
  }
}

}  // namespace stand
