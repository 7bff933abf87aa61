// Puts a new file in the place of an author's settings file, for
// `write --force`; one source file per OS. Only the regular file that is at
// the path when this looks is replaced, however the path changes meanwhile:
// a link, a pipe or another file put there by then stays where it is.
#pragma once

#include <string>

namespace settings_tool {

struct Replacement {
  enum class Outcome {
    Replaced,
    NotRegular,  // nothing, or no regular file, is at the path
    Changed,     // the file was replaced by something else meanwhile: left so
    Failed,      // `why` says why, in the system's words
  };
  Outcome outcome = Outcome::Failed;
  std::string why;
  // Of the old file's owner, group and permissions: what the new one could
  // not take (POSIX; the set-user-ID and set-group-ID bits it never takes).
  bool ownerKept = true, groupKept = true, setIdDropped = false;
};

// `fresh` is a new file of the caller's in the folder of `path` (both
// absolute, UTF-8); it is gone afterwards, in place of the old file or
// removed.
Replacement ReplaceRegularFile(const std::string& path, const std::string& fresh);

}  // namespace settings_tool
