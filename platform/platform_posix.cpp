// POSIX half: profile files through the profile library's reader and writer
// (profile/), existence as any directory entry (a dangling symbolic link
// included), the module path from dladdr, and thread attach as a thread's
// first call. A sibling (siblings.h) is made with O_EXCL and held under an
// exclusive flock until its name is gone; a clean-up takes only a regular
// file named as a sibling whose process has ended, that no flock holds and
// that holds what a creation writes.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/siblings.h"
#include "profile/profile_file.h"

namespace {

using platform::LargestSibling;
using platform::MayBeSibling;
using platform::SiblingCreator;
using platform::SiblingPrefix;
using platform::SiblingTail;
using profile::ProfileString;

// A descriptor of this half's own, closed on every way out (an allocation
// that fails part-way included).
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Reads what is left of `fd` into `out`, straight (never through a buffer on
// the stack), up to `limit` bytes: false when there is more, or it cannot be
// read.
bool ReadAll(int fd, std::string& out, size_t limit) {
  struct stat info {};
  const bool sized = fstat(fd, &info) == 0 && info.st_size >= 0;
  // One byte more than the size, so that a file that grew shows.
  out.resize(sized ? std::min(static_cast<size_t>(info.st_size), limit) + 1 : 4096);
  size_t size = 0;
  for (;;) {
    if (size == out.size()) {
      if (size > limit) return false;
      out.resize(std::min(out.size() * 2, limit + 1));
    }
    const ssize_t got = read(fd, out.data() + size, out.size() - size);
    if (got > 0) {
      size += static_cast<size_t>(got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      return false;
    }
  }
  out.resize(size);
  return size <= limit;
}

// Reads a whole regular file into `out`. Anything else at the path (a
// directory, a pipe, a device) is left unread: a pipe could block the host
// forever. False when nothing could be read.
bool ReadWholeFile(const char* path, std::string& out) {
  const Descriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  return fd.ok() && fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
         ReadAll(fd.get(), out, SIZE_MAX - 1);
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

// The folder of the file `path`, opened, and the file's bare name: files in
// it are then made, linked, listed and removed by their bare names, so that a
// sibling's name, however much longer, fits wherever the file's path does.
Descriptor OpenFolder(const std::string& path, std::string& name) {
  const size_t slash = path.rfind('/');
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder =
      slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  return Descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The highest process id this system gives, or Linux's limit when unknown.
uint32_t LastProcessId() {
  uint32_t last = 4194303;
  if (FILE* file = std::fopen("/proc/sys/kernel/pid_max", "re")) {
    unsigned long max = 0;
    if (std::fscanf(file, "%lu", &max) == 1 && max > 1 && max - 1 <= UINT32_MAX) {
      last = static_cast<uint32_t>(max - 1);
    }
    std::fclose(file);
  }
  return last;
}

// Whether process `pid` runs (this one, or another user's, included).
bool Runs(uint32_t pid) {
  const auto process = static_cast<pid_t>(pid);
  return process == getpid() || kill(process, 0) == 0 || errno == EPERM;
}

// Removes the sibling `name` in the folder `dir` when it is what a creation
// left: a regular file its owner may write (never a link, a folder, a FIFO or
// a device, never followed), that no process holds under a flock, and that
// holds a leading part of a new file (its creator was checked gone). Only
// that one name goes, and only while it still names the file looked at.
void RemoveIfLeftover(int dir, const char* name, std::span<const ProfileString> entries,
                      size_t largest) {
  struct stat seen {};
  if (fstatat(dir, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
      (seen.st_mode & S_IWUSR) == 0 || static_cast<uint64_t>(seen.st_size) > largest) {
    return;
  }
  std::string bytes;
  {
    const Descriptor fd(
        openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!fd.ok() || fstat(fd.get(), &opened) != 0 || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino || flock(fd.get(), LOCK_SH | LOCK_NB) != 0 ||
        !ReadAll(fd.get(), bytes, largest) || !MayBeSibling(bytes, entries)) {
      return;
    }
  }
  struct stat now {};
  if (fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == seen.st_dev &&
      now.st_ino == seen.st_ino) {
    unlinkat(dir, name, 0);
  }
}

// Removes what creations of the file `name` in the folder `dir` left when
// their process was killed: its siblings whose creator is gone.
void RemoveLeftSiblings(int dir, const std::string& name, std::span<const ProfileString> entries) {
  const std::string prefix = SiblingPrefix(name);
  const size_t largest = LargestSibling(entries);
  const uint32_t lastPid = LastProcessId();
  const int listed = openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(listed), &closedir);
  if (!folder) {
    close(listed);
    return;
  }
  while (const dirent* entry = readdir(folder.get())) {
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    const uint32_t creator = SiblingCreator(entry->d_name, prefix, lastPid);
    if (creator == 0 || Runs(creator)) continue;
    RemoveIfLeftover(dir, entry->d_name, entries, largest);
  }
}

// A new sibling of the file `name` in the folder `dir`, made with O_EXCL and
// locked, so that no clean-up takes it while this process holds it.
Descriptor OpenSibling(int dir, const std::string& name, std::string& sibling) {
  static std::atomic<uint32_t> counter{0};
  const std::string prefix = SiblingPrefix(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    sibling = prefix + SiblingTail(static_cast<uint32_t>(getpid()), counter++);
    Descriptor fd(openat(dir, sibling.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.ok()) {
      flock(fd.get(), LOCK_EX | LOCK_NB);  // a new file: nobody else holds it
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return Descriptor(-1);
}

// Gives the file `from` the name `to` as well, failing when `to` exists:
// a hard link where the file system has them, else a rename that refuses to
// replace. Never a plain rename, which would replace what is there.
bool PlaceWithoutReplacing(int dir, const char* from, const char* to) {
  if (linkat(dir, from, dir, to, 0) == 0) return true;
  if (errno == EEXIST) return false;
  return renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0;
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
    std::string name, sibling;
    const Descriptor dir = OpenFolder(path, name);
    if (!dir.ok()) return false;
    RemoveLeftSiblings(dir.get(), name, entries);
    const std::string bytes = profile::NewFile(entries);
    const Descriptor fd = OpenSibling(dir.get(), name, sibling);
    if (!fd.ok()) return false;
    // Written, flushed and put in place while held (nothing below
    // allocates); then the sibling's name goes: after a link the file lives
    // on under `name`, after a rename that name is gone already.
    const bool placed = WriteAll(fd.get(), bytes) && fsync(fd.get()) == 0 &&
                        PlaceWithoutReplacing(dir.get(), sibling.c_str(), name.c_str());
    unlinkat(dir.get(), sibling.c_str(), 0);
    return placed;
  } catch (...) {
    return false;  // out of memory before the sibling was made: nothing was
  }
}

void RemoveLeftovers(const char* path, std::span<const ProfileString> entries) noexcept {
  try {
    std::string name;
    const Descriptor dir = OpenFolder(path, name);
    if (dir.ok()) RemoveLeftSiblings(dir.get(), name, entries);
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
