#include "tools/explain/messages.h"

#include "tools/explain/channel_view.h"
#include "tools/explain/words.h"

namespace explain::message {
namespace {

std::string Number(int64_t n) { return std::to_string(n); }

// "a, b and c"; with `bracketed`, "[a], [b] and [c]".
std::string List(const std::vector<std::string_view>& names, bool bracketed,
                 std::string_view last = " and ") {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    out += i == 0 ? "" : i + 1 == names.size() ? std::string(last) : ", ";
    out += bracketed ? Bracketed(names[i]) : std::string(names[i]);
  }
  return out;
}

// The words of a kind: its noun, its unit, its range and what is special.
struct KindWords {
  const char* noun;
  const char* unit;   // or null
  const char* range;  // or null
  const char* note;   // or null
};

KindWords WordsOf(SettingKind kind) {
  switch (kind) {
    case SettingKind::Slot:
      return {"panel slot", nullptr, "0 to 255", "anything else: off"};
    case SettingKind::Keep:
      return {"keep count", nullptr, nullptr, "-1: keep all"};
    case SettingKind::Delay:
      return {"delay", "ms", nullptr, nullptr};
    case SettingKind::Interval:
      return {"sampling interval", "ms", nullptr, "0 or less: every frame"};
  }
  return {"value", nullptr, nullptr, nullptr};
}

// The kind in words, with `extra` inside its brackets: "delay, ms (750 by
// default)".
std::string Described(SettingKind kind, const std::string& extra) {
  const KindWords w = WordsOf(kind);
  std::string out = w.noun;
  if (w.unit != nullptr) out.append(", ").append(w.unit);
  if (w.range != nullptr) out.append(", ").append(w.range);
  std::string inside = w.note != nullptr ? w.note : "";
  if (!extra.empty()) inside += (inside.empty() ? "" : "; ") + extra;
  if (!inside.empty()) out += " (" + inside + ")";
  return out;
}

std::string Name(const SettingRow& row) { return row.name; }

}  // namespace

std::string KindMeaning(SettingKind kind) { return Described(kind, ""); }

std::string WholeNumberFor(const SettingRow& row) {
  return "write a whole number: the " +
         Described(row.kind, "the default is " + Number(row.defaultValue));
}

std::string BeforeFirstSection(std::string_view line,
                               const std::vector<std::string_view>& sections) {
  return "'" + std::string(line) + "' comes before the first [section], so it is ignored" +
         (sections.empty() ? "; remove it, or put it under the section it belongs to"
                           : ": put it under " + List(sections, true));
}

std::string SettingAfterHeader(std::string_view after) {
  return "the text after ']' is ignored: '" + std::string(after) +
         "' is lost; put it on a line of its own below the header";
}

std::string TextAfterHeader(std::string_view after) {
  return "the text after ']' ('" + std::string(after) +
         "') is not read, which changes nothing; a note is clearer on a line of its own, "
         "starting with ';'";
}

std::string SectionAgain(std::string_view section, int64_t firstLine) {
  return Bracketed(section) + " appears again (first on line " + Number(firstLine) +
         "): only the first is read, so the keys below this one are ignored; move them into the "
         "first";
}

std::string UnknownSection(std::string_view name, const std::vector<std::string_view>& sections,
                           std::string_view nearest, int64_t nearestLine) {
  std::string out = "unknown section [" + std::string(name) +
                    "]: its keys are ignored (the module reads " + List(sections, true) + ")";
  if (nearest.empty()) return out;
  out += "; did you mean " + Bracketed(nearest) + "?";
  if (nearestLine == 0) return out;
  return out + " It is on line " + Number(nearestLine) +
         " already, and only the first is read: move these keys into it";
}

std::string HeaderWithoutBracket(std::string_view line, std::string_view stillIn,
                                 std::string_view whole, std::string_view fix) {
  return "'" + std::string(line) +
         "' lacks its closing ']', so it is no section header and the lines below " +
         (stillIn.empty() ? std::string("still belong to no section it reads")
                          : "still belong to " + Bracketed(stillIn)) +
         (fix.empty() ? "; " + std::string(whole) + " would be no section the module reads either"
                      : "; write " + std::string(fix));
}

std::string BelowBrokenHeader(int64_t headerLine) {
  return " (the header on line " + Number(headerLine) + " lacks its ']')";
}

std::string KeyAgain(std::string_view key, std::string_view section, int64_t firstLine) {
  return std::string(key) + " appears again in " + Bracketed(section) + " (first on line " +
         Number(firstLine) + "): only the first is read; remove this line or change the first";
}

std::string ReadInWrongSection(std::string_view key, std::string_view section,
                               std::string_view meantSection, int64_t headerLine) {
  return std::string(key) + " is read here as " + Bracketed(section) + "'s, not " +
         Bracketed(meantSection) + "'s" + BelowBrokenHeader(headerLine);
}

std::string SignForEquals(std::string_view line, Sign sign, std::string_view key,
                          std::string_view section, const std::vector<std::string_view>& belongsIn,
                          std::string_view fix) {
  std::string out = "'" + std::string(line) + "' ";
  switch (sign) {
    case Sign::Colon:
      out += "uses ':' where the file needs '='";
      break;
    case Sign::FullWidthColon:
      out += "uses a full-width '\uFF1A' where the file needs '='";
      break;
    case Sign::FullWidthEquals:
      out += "uses a full-width '\uFF1D' where the file needs the ASCII '='";
      break;
    case Sign::Blank:
      out += "has no '=' between " + std::string(key) + " and its value";
      break;
  }
  out += ", so the module takes the whole line for a key it does not know and ignores it";
  if (!belongsIn.empty()) {
    return out + "; " + std::string(key) + " is not read in " + Bracketed(section) +
           " either: it belongs in " + List(belongsIn, true);
  }
  if (fix.empty()) return out + "; write " + std::string(key) + "= and the value";
  return out + "; write " + std::string(fix);
}

std::string KeyOfOtherSections(std::string_view key, std::string_view section,
                               const std::vector<std::string_view>& belongsIn,
                               int64_t brokenHeaderLine) {
  return std::string(key) + " is not read in " + Bracketed(section) +
         ", so it is ignored: it belongs in " + List(belongsIn, true) +
         (brokenHeaderLine > 0 ? BelowBrokenHeader(brokenHeaderLine) : "");
}

std::string UnknownKey(std::string_view name, std::string_view section, std::string_view nearest,
                       int64_t nearestLine, std::string_view fix,
                       const std::vector<std::string_view>& keys) {
  std::string out =
      "unknown key '" + std::string(name) + "' in " + Bracketed(section) + " is ignored";
  if (!nearest.empty()) {
    out += "; did you mean " + std::string(nearest) + "?";
    if (nearestLine != 0) {
      return out + " It is on line " + Number(nearestLine) + " already, and only the first is read";
    }
    return out + (fix.empty() ? "" : " Write " + std::string(fix));
  }
  return out + "; the keys of " + Bracketed(section) + " are " + List(keys, false);
}

std::string BytesNotUtf8() {
  return "bytes that are not UTF-8 are shown by their number, as <0x82>: if the file was saved "
         "in a code page, name it to see the characters typed (marovane-settings check "
         "--codepage 932 for Japanese Shift-JIS, 1252 for Western European)";
}

std::string Utf8MarkHidesSection(std::string_view section) {
  return "the file starts with a UTF-8 byte-order mark, which Windows reads as part of this "
         "line: " +
         Bracketed(section) +
         " is then no header there, and on Windows the module reads none of its keys and runs "
         "on the values it held (the defaults) instead (Wine skips the mark and reads them); "
         "save the file as ANSI or as UTF-16 LE (in Notepad: Save As, Encoding)";
}

std::string Utf8MarkOnLine1() {
  return "the file starts with a UTF-8 byte-order mark, which Windows reads as part of line 1 "
         "(Wine skips it); that changes nothing here, but a section header on line 1 would be "
         "lost on Windows: save the file as ANSI or as UTF-16 LE (in Notepad: Save As, "
         "Encoding)";
}

std::string NoValue(const SettingRow& row, bool hasEquals, int32_t held) {
  return Name(row) + (hasEquals ? " has no value" : " has no '='") +
         ", so it keeps the value it holds (" + Number(held) + "); " + WholeNumberFor(row);
}

std::string EqualsTooMany(const SettingRow& row, std::string_view written, int32_t reads,
                          std::string_view fix) {
  return "one '=' too many: " + Name(row) + "=" + std::string(written) + " reads as " +
         Number(reads) + ", as the value starts with '='; " +
         (fix.empty() ? WholeNumberFor(row) : "write " + std::string(fix));
}

std::string NoNumber(const SettingRow& row, std::string_view written) {
  return Name(row) + "=" + std::string(written) + " holds no number, so it reads as 0; " +
         WholeNumberFor(row);
}

std::string Wrapped(const SettingRow& row, std::string_view number, int32_t reads) {
  return std::string(number) + " does not fit in 32 bits, so " + Name(row) + " reads as " +
         Number(reads) + "; write a number from -2147483648 to 2147483647";
}

std::string TooLarge(const SettingRow& row, std::string_view written, int32_t reads) {
  const bool time = row.kind == SettingKind::Delay || row.kind == SettingKind::Interval;
  return Name(row) + "=" + std::string(written) + " reads as " + Number(reads) +
         ", and what it means is more than the module can hold (at most 2147483647" +
         (time ? " ms, about 24.8 days" : "") + "); " + WholeNumberFor(row);
}

std::string TextAfterNumber(const SettingRow& row, std::string_view written, int32_t reads,
                            bool readsClean) {
  return "the text after the number is ignored: " + Name(row) + "=" + std::string(written) +
         " reads as " + Number(reads) + "; " +
         (readsClean ? "if " + Number(reads) + " is meant, write " + Name(row) + "=" +
                           Number(reads) + ", else " + WholeNumberFor(row)
                     : WholeNumberFor(row));
}

std::string Misread(const SettingRow& row, std::string_view written, int32_t reads, Misreading why,
                    char16_t mark, int64_t meant, Unit unit, Flaw flaw, std::string_view fix) {
  const std::string head = Name(row) + "=" + std::string(written) + " reads as " + Number(reads);
  const std::string notMeant = flaw == Flaw::NotWhole  ? ""
                               : unit == Unit::Minutes ? ", not " + Seconds(meant / 60) + " min"
                               : unit == Unit::Seconds ? ", not " + Seconds(meant) + " s"
                                                       : ", not " + Number(meant);
  const std::string separator = mark == u','    ? "','"
                                : mark == u' '  ? "space"
                                : mark == u'\'' ? "apostrophe"
                                : mark == u'_'  ? "'_'"
                                               : "no-break space " + Shown(std::u16string(1, mark));
  std::string out;
  switch (why) {
    case Misreading::UpperHex:
      out = head + notMeant + ": hexadecimal needs a lower-case x";
      break;
    case Misreading::FullWidth:
      out = head + notMeant + ": its digits are full-width ones, which the module does not read";
      break;
    case Misreading::LookAlike:
      out = head + notMeant + ": the letter " + Shown(std::u16string(1, mark)) +
            " is no digit to the module, which stops reading there";
      break;
    case Misreading::Separator:
      out = head + notMeant + ": reading stops at the " + separator;
      break;
    case Misreading::DecimalComma:
      out = head + notMeant + ": the module reads whole numbers only and stops at the '" +
            Shown(std::u16string(1, mark)) + "'";
      break;
    case Misreading::Fraction:
      out = head + notMeant + ": the module reads whole numbers only and drops the part after '" +
            Shown(std::u16string(1, mark)) + "'";
      break;
    case Misreading::Exponent:
      out = head + notMeant + ": the module reads plain whole numbers only, without an exponent";
      break;
    case Misreading::WideMark:
      out = head + notMeant + ": the full-width '" + Shown(std::u16string(1, mark)) +
            "' is no sign the module reads";
      break;
    case Misreading::Unit:
      out = head + " (milliseconds)" + notMeant + ": " + Name(row) + " is in milliseconds";
      break;
  }
  switch (flaw) {
    case Flaw::None:
      return out + "; write " + std::string(fix);
    case Flaw::NegativeDelay:
      return out + "; a negative delay acts like 0: write " + std::string(fix);
    case Flaw::NoSlot:
      return out + "; " + Number(meant) + " names no panel slot either (0 to 255): write the slot";
    case Flaw::ShorterThanFrame:
      return out + "; " + Number(meant) + " ms is shorter than one frame (about " +
             Number(kFramePeriod) + " ms): write 0 for none, or " + Number(kFramePeriod) +
             " or more";
    case Flaw::KeepsAll:
      return out +
             "; a negative count keeps every change, and the queue grows for as long as "
             "the train runs: write a count of 0 or more";
    case Flaw::NotWhole:
      return out + "; " + WholeNumberFor(row);
  }
  return out;
}

std::string ReadAsMeant(const SettingRow& row, std::string_view written, int32_t reads, AsMeant why,
                        std::string_view fix) {
  const std::string write = fix.empty() ? "" : "write " + std::string(fix);
  switch (why) {
    case AsMeant::Unit:
      return Name(row) + "=" + std::string(written) + " reads as " + Number(reads) +
             ", as meant, but the unit is not written: " + Name(row) +
             " is always in milliseconds" + (write.empty() ? "" : "; " + write);
    case AsMeant::Point:
      return Name(row) + "=" + std::string(written) + " reads as " + Number(reads) +
             ", as meant, but the '.' is not needed" + (write.empty() ? "" : "; " + write);
    case AsMeant::Note:
    case AsMeant::Plain:
      break;
  }
  return "the text after the number is part of the value (the file has no comments); " + Name(row) +
         " reads as " + Number(reads) + " only because reading stops there; " +
         (write.empty() ? "" : write + " and ") + "put the note on a line of its own";
}

std::string ShorterThanFrame(const SettingRow& row, int32_t value, int32_t framePeriod) {
  return Name(row) + " " + Number(value) + " is shorter than one frame (about " +
         Number(framePeriod) + " ms): " + Name(row) + " is in milliseconds; for " + Number(value) +
         " s write " + Name(row) + "=" + Number(int64_t{value} * 1000);
}

std::string ShorterThanFrameAsMeant(const SettingRow& row, int32_t value, int32_t framePeriod) {
  return Name(row) + " " + Number(value) + " ms is shorter than one frame (about " +
         Number(framePeriod) + " ms), and " + Name(row) +
         " is always in milliseconds; write 0 for none, or " + Number(framePeriod) + " or more";
}

std::string RelayHalfOff(std::string_view channel, const SettingRow& bad, int32_t badValue,
                         const SettingRow& good, int32_t goodValue) {
  return "the " + std::string(channel) + " is off: " + Name(bad) + " " + Number(badValue) +
         " names no panel slot (0 to 255) while " + Name(good) + " " + Number(goodValue) +
         " does; write " + Name(bad) + "=N with the slot, or " + Name(good) +
         "=999 to leave it off";
}

std::string SlotOutside(std::string_view channel, const SettingRow& slot, int32_t value) {
  return Name(slot) + " " + Number(value) + " is outside 0 to 255, so the " + std::string(channel) +
         " is off; write a slot from 0 to 255, or " + Name(slot) + "=999 to turn it off on purpose";
}

std::string CopiesOntoItself(std::string_view channel, const SettingRow& output, int32_t slot) {
  return "the " + std::string(channel) + " copies slot " + Number(slot) +
         " onto itself: at every sampling it re-reads its own delayed output; give " +
         Name(output) + " another slot unless that is what you want";
}

// " (the first relay is off for now, because of line 3)".
std::string OffBecause(std::string_view channel, int64_t line) {
  if (line == 0) return "";
  return " (the " + std::string(channel) + " is off for now, because of line " + Number(line) + ")";
}

std::string NegativeDelay(const SettingRow& delay, int32_t value, std::string_view channel,
                          int64_t offBecause) {
  return Name(delay) + " " + Number(value) +
         " is negative: it acts like 0 while the clock runs forward; write " + Name(delay) + "=0" +
         OffBecause(channel, offBecause);
}

std::string IntervalLongerThanDelay(std::string_view channel, const SettingRow& interval,
                                    int32_t intervalValue, const SettingRow& delay,
                                    int32_t delayValue, int64_t step, int64_t lagMin,
                                    int64_t lagMax, bool advised, int64_t offBecause) {
  return Name(interval) + " " + Number(intervalValue) + " is longer than " + Name(delay) + " " +
         Number(delayValue) + ": the " + std::string(channel) + " updates only every " +
         Number(step) + " ms, so a change shows " + Seconds(lagMin) + " to " + Seconds(lagMax) +
         " s late, more from the steps than from the delay; a shorter " + Name(interval) +
         " smooths it" +
         (advised ? ": write " + Name(interval) + "=" + Number(delayValue) + " or less" : "") +
         OffBecause(channel, offBecause);
}

std::string KeepsAll(std::string_view channel, const SettingRow& keep, int32_t value,
                     int32_t advised, int64_t offBecause) {
  return Name(keep) + " " + Number(value) + " keeps every change: the " + std::string(channel) +
         "'s queue grows for as long as the train runs; write " + Name(keep) + "=" +
         Number(advised) + " to keep it short" + OffBecause(channel, offBecause);
}

std::string SameOutputSlot(std::string_view first, std::string_view later, int32_t slot) {
  return "the " + std::string(first) + " and the " + std::string(later) + " both write slot " +
         Number(slot) + ": the " + std::string(later) +
         "'s value wins every frame, since it runs later; give one of them another slot";
}

std::string EveryChannelOff(const std::vector<std::string_view>& notchSlots,
                            const std::vector<std::string_view>& relaySlots) {
  return "every channel is off (no " + List(notchSlots, false, ", ") + " or " +
         List(relaySlots, false) +
         " pair names a panel slot, 0 to 255), so the module writes nothing on the panel; set "
         "one to a slot to turn its channel on";
}

std::string SlotName(int32_t slot) { return "slot " + Number(slot); }

std::string ChannelOn(std::string_view from, int32_t output, int64_t lagMin, int64_t lagMax,
                      int64_t step) {
  return std::string(from) + " -> " + SlotName(output) + ": " +
         (lagMin == lagMax ? Seconds(lagMin) : Seconds(lagMin) + "-" + Seconds(lagMax)) +
         " s late, " +
         (step == 0 ? std::string("updates every frame") : "updates every " + Number(step) + " ms");
}

std::string ChannelOff(const std::vector<std::pair<std::string_view, int32_t>>& bad) {
  auto one = [](const std::pair<std::string_view, int32_t>& b) {
    return std::string(b.first) + " " + Number(b.second);
  };
  return "off: " +
         (bad.size() == 2 ? one(bad[0]) + " and " + one(bad[1]) + " name"
                          : one(bad[0]) + " names") +
         " no panel slot (0 to 255)";
}

}  // namespace explain::message
