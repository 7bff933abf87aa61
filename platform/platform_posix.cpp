// POSIX half: profile files through this folder's own reader and writer,
// existence as any directory entry (a dangling symbolic link included), the
// module path from dladdr, and thread attach as a thread's first call.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "profile/profile_file.h"

namespace {

// Reads a whole regular file, straight into `out` (never through a buffer on
// the stack). Anything else at the path (a directory, a pipe, a device) is
// left unread: a pipe could block the host forever. False when nothing could
// be read.
bool ReadWholeFile(const char* path, std::string& out) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    size_t size = 0;
    out.resize(static_cast<size_t>(info.st_size) + 1);  // one more: a file that grew shows
    for (;;) {
      if (size == out.size()) out.resize(out.size() * 2);
      const ssize_t got = read(fd, out.data() + size, out.size() - size);
      if (got > 0) {
        size += static_cast<size_t>(got);
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        ok = false;
        break;
      }
    }
    out.resize(size);
  }
  close(fd);
  return ok;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Where the hidden files that creating `path` writes first lie, and how
// their names start: `folder` ("." for a bare name) for listing it, `prefix`
// (the path up to its name, then ".name.") for making one; "pid-n" follows.
void SiblingParts(const std::string& path, std::string& folder, std::string& prefix,
                  std::string& stem) {
  const size_t slash = path.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  stem = "." + path.substr(nameAt) + ".";
  prefix = path.substr(0, nameAt) + stem;
}

// Unlinks the siblings of `path` whose process is gone: a process killed
// while it created the file.
void UnlinkDeadSiblings(const std::string& path) {
  std::string folder, prefix, stem;
  SiblingParts(path, folder, prefix, stem);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, stem.size()) != stem) continue;
    const std::string_view rest = name.substr(stem.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
        rest.find_first_not_of("0123456789-") != std::string_view::npos) {
      continue;
    }
    const pid_t process = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    if (process == getpid() || kill(process, 0) == 0 || errno == EPERM) continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

// A new, hidden file beside `path` ("dir/.name.pid-n"), opened for writing.
int OpenSibling(const std::string& path, std::string& sibling) {
  static std::atomic<unsigned> counter{0};
  std::string folder, prefix, stem;
  SiblingParts(path, folder, prefix, stem);
  for (int attempt = 0; attempt < 100; ++attempt) {
    sibling = prefix + std::to_string(getpid()) + "-" + std::to_string(counter++);
    const int fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the file `from` the name `to` as well, failing when `to` exists:
// link() where the filesystem has hard links, else a rename that refuses to
// replace. Never a plain rename, which would replace what is there.
bool PlaceWithoutReplacing(const char* from, const char* to) {
  if (link(from, to) == 0) return true;
  if (errno == EEXIST) return false;
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0;
}

// Set once while the module loads, read-only after, empty when unknown;
// freed when the module unloads.
std::string& KeptModulePath() {
  static std::string path;
  return path;
}

std::mutex g_attachMutex;
thread_local bool t_attached = false;

}  // namespace

namespace platform {

void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept {
  try {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return;
    profile::ReadInts(profile::Decode(bytes), entries);
  } catch (...) {
    // Out of memory: every value stays as it was, as for an unreadable file.
  }
}

bool ProfileCreate(const char* path, std::span<const ProfileString> entries) noexcept {
  try {
    UnlinkDeadSiblings(path);
    const std::string bytes = profile::NewFile(entries);
    std::string sibling;
    const int fd = OpenSibling(path, sibling);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && PlaceWithoutReplacing(sibling.c_str(), path);
    unlink(sibling.c_str());  // after a link the file lives on under `path`
    return ok;
  } catch (...) {
    return false;  // out of memory: nothing was created
  }
}

void RemoveLeftovers(const char* path) noexcept {
  try {
    UnlinkDeadSiblings(path);
  } catch (...) {
    // Out of memory: they are removed another time.
  }
}

bool PathExists(const char* path) noexcept {
  struct stat info {};
  return lstat(path, &info) == 0;  // any entry, a dangling link too
}

void CaptureModulePath(void*) noexcept {
  try {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CaptureModulePath), &info) == 0 ||
        info.dli_fname == nullptr || *info.dli_fname == '\0') {
      return;
    }
    std::string path = info.dli_fname;
    // A module opened by a relative path is named relative to the current
    // directory of this moment, which the host may leave later.
    if (path.front() != '/') {
      char* cwd = getcwd(nullptr, 0);
      if (cwd == nullptr) return;
      path = std::string(cwd) + "/" + path;
      std::free(cwd);
    }
    KeptModulePath() = std::move(path);
  } catch (...) {
    // Out of memory: no path, so no settings file beside the module.
  }
}

const char* ModulePath() noexcept {
  return KeptModulePath().empty() ? nullptr : KeptModulePath().c_str();
}

void NoteCallingThread(void (*attach)() noexcept) noexcept {
  if (t_attached) return;
  t_attached = true;
  try {
    const std::lock_guard<std::mutex> lock(g_attachMutex);
    attach();
  } catch (...) {
    // The lock could not be taken: this thread's attach is skipped.
  }
}

}  // namespace platform
