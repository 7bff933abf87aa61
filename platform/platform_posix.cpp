// POSIX half: profile files through this folder's own reader and writer, and
// existence as any directory entry, a dangling symbolic link included.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/platform.h"
#include "platform/profile_file.h"

namespace {

enum class FileRead { Missing, Read, Failed };

// Reads a whole regular file. Anything else at the path (a directory, a pipe,
// a device) is left unopened or unread: a pipe could block the host forever.
FileRead ReadWholeFile(const char* path, std::string& out, mode_t& mode) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
  struct stat info {};
  FileRead result = FileRead::Failed;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    mode = info.st_mode & 07777;
    result = FileRead::Read;
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        out.append(buffer, static_cast<size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        result = FileRead::Failed;
        break;
      }
    }
  }
  close(fd);
  return result;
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

// A new, hidden file beside `path` ("dir/.name.pid-n"), opened for writing.
int OpenSibling(const std::string& path, std::string& sibling) {
  static std::atomic<unsigned> counter{0};
  const size_t slash = path.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    sibling = path.substr(0, nameAt) + "." + path.substr(nameAt) + "." +
              std::to_string(getpid()) + "-" + std::to_string(counter++);
    const int fd = open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Puts `bytes` at `path` as a whole or not at all: written and flushed to a
// sibling first, then moved into place. A new file (`existed` false) is
// linked in without replacing anything, so that a file the author saved in
// the meantime wins; filesystems without hard links fall back to a rename.
void PutWholeFile(const std::string& path, const std::string& bytes, bool existed,
                  mode_t mode) {
  std::string sibling;
  const int fd = OpenSibling(path, sibling);
  if (fd < 0) return;
  bool ok = WriteAll(fd, bytes) && (!existed || fchmod(fd, mode) == 0) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) {
    if (existed) {
      rename(sibling.c_str(), path.c_str());
    } else if (link(sibling.c_str(), path.c_str()) != 0 && errno != EEXIST) {
      rename(sibling.c_str(), path.c_str());
    }
  }
  unlink(sibling.c_str());  // gone already after a rename
}

}  // namespace

namespace platform {

void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept {
  try {
    std::string bytes;
    mode_t mode = 0;
    if (ReadWholeFile(path, bytes, mode) != FileRead::Read) return;
    profile::ReadInts(profile::Decode(bytes), entries);
  } catch (...) {
    // Out of memory: every value stays as it was, as for an unreadable file.
  }
}

void ProfileWriteStrings(const char* path, std::span<const ProfileString> entries) noexcept {
  try {
    std::string bytes;
    mode_t mode = 0;
    const FileRead before = ReadWholeFile(path, bytes, mode);
    // Something that exists but cannot be read is left alone, not replaced.
    if (before == FileRead::Failed) return;
    profile::ProfileText text = profile::Decode(bytes);
    profile::WriteStrings(text, entries);
    PutWholeFile(path, profile::Encode(text), before == FileRead::Read, mode);
  } catch (...) {
    // Out of memory: the write is dropped like any other failed write.
  }
}

bool PathExists(const char* path) noexcept {
  struct stat info {};
  return lstat(path, &info) == 0;  // any entry, a dangling link too
}

}  // namespace platform
