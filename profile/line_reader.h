// A profile file read line by line as its bytes come, for the tools that show
// authors how a file reads (the settings check, and through it the settings
// tool and the preview page). The lines are the ones the whole-text reader of
// profile_file.h sees; the module never calls this. Pure, any thread;
// allocates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "profile/profile_file.h"

namespace profile {

// One non-blank line as the reader sees it, in file order.
struct ProfileLine {
  int64_t number = 0;  // as an editor counts: lines end at LF, CR LF or a lone CR
  bool header = false;
  std::u16string_view name;  // section name, or key name; trimmed
  bool hasEquals = false;
  std::u16string_view value;  // key lines: the value as a lookup gives it
  std::u16string_view text;   // the whole line, trimmed
};

// The lines of a file whose bytes come piece by piece, as the reader sees
// them: the encoding from the first bytes, as Decode takes it, then each
// non-blank line handed to `visit` as soon as it ends, its views valid only
// during the call. Holds no more than the line being read, so a file of any
// size can be gone through. For tools that show authors how a file reads.
class LineReader {
 public:
  explicit LineReader(std::function<void(const ProfileLine&)> visit) : visit_(std::move(visit)) {}
  void Feed(std::string_view bytes);
  // The end of the file: its last line, if it has no line end.
  void Finish();
  // Known once the first three bytes (or all, if fewer) have been fed.
  Encoding encoding() const { return encoding_; }

 private:
  void Decide();
  void Units(std::string_view bytes);
  void Unit(char16_t c);
  void EndLine();

  std::function<void(const ProfileLine&)> visit_;
  std::string head_;  // the first bytes, until the encoding is known
  bool known_ = false;
  Encoding encoding_ = Encoding::Bytes;
  std::string oddByte_;  // UTF-16: a byte waiting for its pair
  std::u16string line_;  // the units of the line being read
  bool afterCarriageReturn_ = false;
  int64_t number_ = 1;
};

}  // namespace profile
