#include "run_folder.h"

#include <csignal>
#include <cstdio>
#include <random>

#include "host_os.h"
#include "scenario.h"
#include "tools/common/paths.h"

namespace stand {

namespace fs = std::filesystem;
using tools::PathOf;
using tools::Utf8Of;

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

constexpr char kRunFolderPrefix[] = "marovane-stand-";

}  // namespace

void WatchStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() { return g_stopSignal != 0; }

int StopSignal() { return g_stopSignal; }

void RemoveDeadRunFolders() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary, error)) {
    const std::string name = Utf8Of(entry.path().filename());
    if (name.rfind(kRunFolderPrefix, 0) != 0) continue;
    const std::string rest = name.substr(sizeof kRunFolderPrefix - 1);
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash ||
        dash > 9) {
      continue;
    }
    const int process = std::stoi(rest.substr(0, dash));
    std::error_code kind;
    if (process != host::ProcessId() && !host::ProcessAlive(process) && entry.is_directory(kind)) {
      host::RemoveTree(Utf8Of(entry.path()));
    }
  }
}

RunFolder::RunFolder(const std::string& dir, bool keep) : keep_(keep) {
  if (!dir.empty()) {
    root_ = fs::absolute(PathOf(dir));
    if (fs::exists(root_))
      throw ScenarioError(Utf8Of(root_) + " exists already: --dir makes a new folder");
  } else {
    std::random_device seed;
    root_ = fs::temp_directory_path() /
            (kRunFolderPrefix + std::to_string(host::ProcessId()) + "-" + std::to_string(seed()));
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

}  // namespace stand
