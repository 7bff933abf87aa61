// What an author most likely meant by the text after a key's '=', read the
// way a person reads it: full-width digits as digits, an O among digits as
// 0, groups of three digits apart, a decimal point or comma, an exponent, a
// unit (ms, s, min), and a note after the value set aside. The module reads
// none of these so (profile::ReadInt reads digits up to the first other
// character); the settings check names the value meant where the two
// differ. Pure; allocates.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "settings/plugin_settings.h"

namespace explain {

enum class Unit { None, Milliseconds, Seconds, Minutes };

struct MeantValue {
  // The number meant, in the unit of its kind of setting (milliseconds for a
  // delay or an interval, rounded to a whole one); nothing when the text
  // holds no number, or more after it than a unit and a note.
  std::optional<int64_t> value;
  bool tooLarge = false;  // a number, but far beyond 32 bits (`value` is then empty)
  bool whole = true;      // a slot or keep count written with a fraction
  // How the text says it (all false for plain ASCII digits):
  bool fullWidth = false;       // full-width digits (５)
  char16_t wideMark = 0;        // the first other full-width form in it (－, ，), as typed
  bool lookAlike = false;       // letters for digits: O or o for 0, l or I for 1
  char16_t separator = 0;       // between groups of three digits: ',', ' ', '\'', '_'...
  char16_t decimalMark = 0;     // '.' or ',' before a fraction that is not all zeros
  char16_t markTyped = 0;       // the decimal point or comma as typed ('，' or ',')
  bool pointOnly = false;       // "20." or "20.0": a point with no fraction worth one
  bool exponent = false;        // "1e2"
  bool upperHex = false;        // "0X1F"
  Unit unit = Unit::None;       // a unit written after the number
  bool secondsAssumed = false;  // a delay or interval with a fraction, no unit: seconds
  bool note = false;            // a note after the value: after ';', '#', "//", "--", a
                                // bracket, an apostrophe after a blank
};

// `characters`: the value as the reader gives it (trimmed, one pair of
// quotes removed), as the author typed it.
MeantValue ReadMeant(std::u16string_view characters, SettingKind kind);

}  // namespace explain
