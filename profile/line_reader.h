// A profile file read line by line as its bytes come, for the tools that show
// authors how a file reads (the settings check, and through it the settings
// tool and the preview page). The lines are the ones the whole-text reader of
// profile_file.h sees, and each value reads as that reader reads it; the
// module never calls this.
//
// Bounded at any size: it holds one line, and of a line at most a few
// thousand code units, whatever its length (see "What a line holds" in
// line_reader.cpp). Pure, any thread; allocates.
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

// The lines of a file whose bytes come piece by piece: the encoding from the
// first bytes, as Decode takes it, then each non-blank line handed to
// `visit` as soon as it ends, its views valid only during the call.
//
// A line longer than the reader holds is handed on shortened so that it
// reads the same: its name matches the keys it would match whole (a name
// longer than any key matches none), its value reads as ReadInt reads the
// whole value, and it is a header, has an '=' and ends in a quote exactly
// when the whole line does. Only the middle of very long runs of text is
// left out, which changes nothing but how the line looks when shown.
class LineReader {
 public:
  explicit LineReader(std::function<void(const ProfileLine&)> visit);
  void Feed(std::string_view bytes);
  // The end of the file: its last line, if it has no line end.
  void Finish();
  // Known once the first three bytes (or all, if fewer) have been fed.
  Encoding encoding() const { return encoding_; }

  // At most this many code units of a line are held (its beginning), besides
  // its last kTailUnits.
  static constexpr size_t kHeldUnits = 1024;
  static constexpr size_t kTailUnits = 256;

 private:
  void Decide();
  void Units(std::string_view bytes);
  void Unit(char16_t c);
  void EndLine();

  // The stages a unit of a line goes through, in this order (see
  // line_reader.cpp): runs shortened, the value's digits windowed, held.
  void Compress(char16_t c);
  void FlushRun();
  void Read(char16_t c);
  void FlushDigits();
  void Hold(char16_t c);

  std::function<void(const ProfileLine&)> visit_;
  std::string head_;  // the first bytes, until the encoding is known
  bool known_ = false;
  Encoding encoding_ = Encoding::Bytes;
  std::string oddByte_;  // UTF-16: a byte waiting for its pair
  bool afterCarriageReturn_ = false;
  int64_t number_ = 1;

  // The line being read.
  bool started_ = false;  // a unit other than a blank has come
  // Runs: the unit repeated, and how often; for a run of blanks and control
  // characters (units up to ' '), its last units and, of those left out,
  // where each kind of unit came first and last.
  char16_t last_ = 0;
  size_t repeats_ = 0;
  size_t runLength_ = 0;
  std::u16string runTail_;
  size_t runTailStart_ = 0;  // ring: the oldest unit of runTail_
  struct Dropped {
    size_t first = SIZE_MAX, last = 0;  // positions in the run
  };
  Dropped dropped_[33];  // per unit 0 to ' '
  // The value's number, as ReadInt reads it.
  enum class Phase { Name, ValueStart, Skip, Sign, Prefix, Zero, Digits, Rest, Header };
  Phase phase_ = Phase::Name;
  unsigned base_ = 10;
  size_t digits_ = 0;
  std::u16string lastDigits_;  // ring of the last digits once past the first ones
  size_t lastDigitsStart_ = 0;
  // What is held: the beginning, the end, and what the middle had.
  std::u16string line_;
  std::u16string tail_;  // ring of the last units once line_ is full
  size_t tailStart_ = 0;
  bool equalsHeld_ = false, equalsLeftOut_ = false, closeLeftOut_ = false;
};

}  // namespace profile
