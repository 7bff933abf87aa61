// Reading the files authors name to the tools, one source file per OS: only
// a regular file is opened (a folder, a pipe or a device is refused without
// waiting on it), every read is checked, and what fails is said in words:
// the tools' own in the language of the messages (tools/lang), or the
// system's. Paths are UTF-8, of any length. Any thread; allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tools {

enum class FileProblem { None, Missing, Folder, NotRegular, Failed };

// Which file a reader has open, and as last written: the same while no one
// writes it, and, while it is held open, never that of another file (its
// number cannot be given to another before it is closed).
struct FileIdentity {
  uint64_t device = 0, file = 0, size = 0, written = 0;
  bool operator==(const FileIdentity&) const = default;
};

class FileReader {
 public:
  explicit FileReader(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Empty while all is well; else why the file cannot be read, in words
  // that follow "cannot read FILE: " (file.missing, file.folder, ...; the
  // system's words for a failed open or read), in the language lang::Say
  // spoke when the file was opened.
  const std::string& Error() const { return error_; }
  FileProblem Problem() const { return problem_; }
  // As the file was when opened.
  const FileIdentity& Identity() const { return identity_; }
  // The next bytes, at most `size` of them, in place of what `out` held;
  // false at the end of the file or on a failure (then Error() says it).
  bool Read(std::string& out, size_t size);

 private:
  intptr_t handle_ = -1;
  std::string error_;
  FileProblem problem_ = FileProblem::None;
  FileIdentity identity_;
};

// A whole file of at most `limit` bytes, or why there is none: `larger`
// past the limit (whatever its size says: some files say 0), or `error`.
struct WholeFile {
  std::string bytes;
  bool larger = false;
  FileProblem problem = FileProblem::None;
  std::string error;
};
WholeFile ReadWholeFile(const std::string& path, size_t limit);
// The same, of a file opened already.
WholeFile ReadWholeFile(FileReader& reader, size_t limit);

}  // namespace tools
