/*
 * Opens a path read-only and without blocking, and keeps it only if fstat calls it a regular file.
 * Its device, inode, size and last write time are kept as its identity. Read then fills a string
 * chunk by chunk until the end of the file or a failure, which is kept as the system's words.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/common/files.h"
#include "tools/lang/lang.h"

namespace tools {

FileReader::FileReader(const std::string& path) {
  // Without blocking, so that a pipe put there is refused, not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem_ = errno == ENOENT ? FileProblem::Missing : FileProblem::Failed;
    // Reading errno twice is sound here, as nothing between the two reads of it can change it.
    error_ = errno == ENOENT ? lang::Say("file.missing") : std::strerror(errno);
    return;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem_ = S_ISDIR(info.st_mode) ? FileProblem::Folder : FileProblem::NotRegular;
    error_ = S_ISDIR(info.st_mode) ? lang::Say("file.folder") : lang::Say("file.not_regular");
    close(fd);
    return;
  }
  handle_ = fd;
  // The last write becomes nanoseconds: 2 s and 5 ns give 2000000005.
  identity_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
               static_cast<uint64_t>(info.st_size),
               static_cast<uint64_t>(info.st_mtim.tv_sec) * 1'000'000'000u +
                   static_cast<uint64_t>(info.st_mtim.tv_nsec)};
}

FileReader::~FileReader() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool FileReader::Read(std::string& out, size_t size) {
  out.clear();
  if (handle_ < 0) return false;
  out.resize(size);
  for (;;) {
    const ssize_t got = read(static_cast<int>(handle_), out.data(), size);
    // A read cut short by a signal is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem_ = FileProblem::Failed;
      error_ = std::strerror(errno);
      out.clear();
      return false;
    }
    out.resize(static_cast<size_t>(got));
    // Zero bytes read means the end of the file: an empty out, false, and no error.
    return got > 0;
  }
}

}  // namespace tools
