// The stand's run folder and its way out: a fresh folder per run, removed on
// every way out the stand lives through, Ctrl-C and SIGTERM included; the
// folders of stands that died are removed by the next one.
#pragma once

#include <filesystem>
#include <string>

namespace stand {

// SIGINT and SIGTERM ask the run to stop: it ends before its next frame,
// its folder is removed, and the stand then ends by that signal.
void WatchStopSignals();
bool StopRequested();
int StopSignal();  // 0 when none came

// The run folders of stands that died without removing theirs (killed, or
// crashed with the module) are removed: each folder's name holds its
// stand's process id.
void RemoveDeadRunFolders();

// The run's folder: `module/` holds the module and its settings file, `cwd/`
// is the current folder. Removed on every way out unless kept.
class RunFolder {
 public:
  RunFolder(const std::string& dir, bool keep);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  bool keep_;
};

}  // namespace stand
