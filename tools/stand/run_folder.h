// The stand's run folder and its way out: a fresh folder per run, removed on
// every way out the stand lives through, a stop by a signal included; the
// folders of stands that died are removed by the next one.
#pragma once

#include <filesystem>
#include <string>

namespace stand {

// The signals of host::StopSignals ask the run to stop: it ends after the
// step it is in (a frame, a file written, a thread run, a line read), its
// folder is removed, and the stand then ends by that signal.
void WatchStopSignals();
bool StopRequested();
int StopSignal();  // 0 when none came

// The run folders of stands that died without removing theirs (killed, or
// crashed with the module) are removed. A folder is one only when all of it
// says so: its name (a run folder's, with its stand's process id; a kept
// folder's name differs), that stand is gone, it is a folder and no link, and
// it holds nothing but a run's module/ and cwd/.
void RemoveDeadRunFolders();

// The run's folder: `module/` holds the module and its settings file, `cwd/`
// is the current folder. Made new (a folder that exists, or that another
// stand makes at the same moment, is refused), and removed on every way out
// unless kept.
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
