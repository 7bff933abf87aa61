// Every sentence the settings check and the settings report say to an
// author, one function each, with the values it names as arguments: key and
// section names come from the settings table, the author's own text comes
// already shown (Shown). The words are the message tables' (tools/lang), in
// the language lang::Say speaks; a finding of several clauses joins whole
// clauses through the tables' own joins. Pure; they allocate.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/plugin_settings.h"
#include "tools/explain/meant_value.h"

namespace explain::message {

// Two whole clauses, the second following from the first: "A; B" in
// English, two sentences in Japanese.
std::string Then(const std::string& first, const std::string& then);

// --- What each kind of setting holds -------------------------------------

// "delay, ms": what a setting of this kind holds, with its unit, as the key
// table of the documentation says it.
std::string KindMeaning(SettingKind kind);

// "write a whole number: the delay, ms (the default is 750)": what to write for
// a row when the line gives no number the check can read.
std::string WholeNumberFor(const SettingRow& row);

// --- Lines ---------------------------------------------------------------

// A line before the first header; `sections` are the sections the key of
// the line belongs in (none for a key the module does not know).
std::string BeforeFirstSection(std::string_view line,
                               const std::vector<std::string_view>& sections);
// Text after a header's ']': a setting, lost (an error), or other text that
// changes nothing (a note).
std::string SettingAfterHeader(std::string_view after);
std::string TextAfterHeader(std::string_view after);
std::string SectionAgain(std::string_view section, int64_t firstLine);
// `nearest`: the section the name is likely a typo of, or empty;
// `nearestLine`: where that section already is, or 0.
std::string UnknownSection(std::string_view name, const std::vector<std::string_view>& sections,
                           std::string_view nearest, int64_t nearestLine);
// `stillIn`: the section the lines below stay in, or empty for none read;
// `whole`: the header with its ']'; `fix` the same when it is a section the
// module reads, else empty.
std::string HeaderWithoutBracket(std::string_view line, std::string_view stillIn,
                                 std::string_view whole, std::string_view fix);
std::string KeyAgain(std::string_view key, std::string_view section, int64_t firstLine);
std::string ReadInWrongSection(std::string_view key, std::string_view section,
                               std::string_view meantSection, int64_t headerLine);
// What stands where a key line needs its '='.
enum class Sign { Colon, FullWidthColon, FullWidthEquals, Blank };
// `belongsIn`: the sections the key is read in, when not this one; `fix`:
// the line meant, or empty when none can be told.
std::string SignForEquals(std::string_view line, Sign sign, std::string_view key,
                          std::string_view section, const std::vector<std::string_view>& belongsIn,
                          std::string_view fix);
std::string KeyOfOtherSections(std::string_view key, std::string_view section,
                               const std::vector<std::string_view>& belongsIn,
                               int64_t brokenHeaderLine);
// `nearest`: the key the name is likely a typo of, `nearestLine` where it
// already is (or 0), with `fix`, the line to write for it (or empty); else
// `keys`, the keys of the section.
std::string UnknownKey(std::string_view name, std::string_view section, std::string_view nearest,
                       int64_t nearestLine, std::string_view fix,
                       const std::vector<std::string_view>& keys);
// A note on the first line whose finding shows a byte by its number.
std::string BytesNotUtf8();
// A UTF-8 byte-order mark, which Windows reads as part of line 1: before
// the header of a section the module reads, or before anything else.
std::string Utf8MarkHidesSection(std::string_view section);
std::string Utf8MarkOnLine1();

// --- Values ----------------------------------------------------------------

// Why the module reads a value otherwise than meant.
enum class Misreading {
  UpperHex,      // 0X1F: hexadecimal needs a lower-case x
  FullWidth,     // full-width digits
  LookAlike,     // a letter for a digit (`mark`: the letter)
  Unit,          // 2s, 2min: a unit the module does not read
  Separator,     // groups of three digits apart (`mark`: what parts them)
  DecimalComma,  // 0,4 (`mark`: the comma as typed)
  Fraction,      // 0.4 (`mark`: the point as typed)
  Exponent,      // 1e2
  WideMark,      // a full-width sign (`mark`: as typed)
};

// What stands in the way of writing the value meant as it is.
enum class Flaw {
  None,
  NegativeDelay,     // acts like 0: write 0
  NoSlot,            // a slot outside 0 to 255 (other than 999 and -1, off)
  ShorterThanFrame,  // a delay or interval between 0 and one frame
  KeepsAll,          // a negative keep count
  NotWhole,          // a slot or keep count with a fraction
};

// What is unusual about a value read as meant.
enum class AsMeant { Plain, Unit, Point, Note };

std::string NoValue(const SettingRow& row, bool hasEquals, int32_t held);
// `fix`: the line meant, or empty when none can be told.
std::string EqualsTooMany(const SettingRow& row, std::string_view written, int32_t reads,
                          std::string_view fix);
std::string NoNumber(const SettingRow& row, std::string_view written);
std::string Wrapped(const SettingRow& row, std::string_view number, int32_t reads);
std::string TooLarge(const SettingRow& row, std::string_view written, int32_t reads);
// `readsClean`: what it reads can be written as it is.
std::string TextAfterNumber(const SettingRow& row, std::string_view written, int32_t reads,
                            bool readsClean);
// `meant` is said in `unit` (seconds or minutes, else as it is); `fix` is
// the line to write, empty when `flaw` stands in the way of one.
std::string Misread(const SettingRow& row, std::string_view written, int32_t reads, Misreading why,
                    char16_t mark, int64_t meant, Unit unit, Flaw flaw, std::string_view fix);
// `fix` empty when the value, as it is, would be found at fault.
std::string ReadAsMeant(const SettingRow& row, std::string_view written, int32_t reads, AsMeant why,
                        std::string_view fix);
// A delay or interval shorter than one frame, most likely meant in seconds.
std::string ShorterThanFrame(const SettingRow& row, int32_t value, int32_t framePeriod);
// The same, written with its unit, ms: meant so.
std::string ShorterThanFrameAsMeant(const SettingRow& row, int32_t value, int32_t framePeriod);

// --- Channels --------------------------------------------------------------
// `channel`, `first`, `later`: a channel's name as ChannelName says it.

std::string RelayHalfOff(std::string_view channel, const SettingRow& bad, int32_t badValue,
                         const SettingRow& good, int32_t goodValue);
std::string SlotOutside(std::string_view channel, const SettingRow& slot, int32_t value);
std::string CopiesOntoItself(std::string_view channel, const SettingRow& output, int32_t slot);
// `offBecause`: for a channel off by a slip, the line of the slip (else 0).
std::string NegativeDelay(const SettingRow& delay, int32_t value, std::string_view channel,
                          int64_t offBecause);
// `advised`: the finding is on the interval's line, and advises one.
std::string IntervalLongerThanDelay(std::string_view channel, const SettingRow& interval,
                                    int32_t intervalValue, const SettingRow& delay,
                                    int32_t delayValue, int64_t step, int64_t lagMin,
                                    int64_t lagMax, bool advised, int64_t offBecause);
// `advised`: a keep count that keeps the queue short without a step back.
std::string KeepsAll(std::string_view channel, const SettingRow& keep, int32_t value,
                     int32_t advised, int64_t offBecause);
std::string SameOutputSlot(std::string_view first, std::string_view later, int32_t slot);
// `slots`: the names of the slot settings that turn a channel on.
std::string EveryChannelOff(const std::vector<std::string_view>& notchSlots,
                            const std::vector<std::string_view>& relaySlots);

// "power handle -> slot 7: 0.5-0.8 s late, updates every 300 ms"; `from` is
// a handle's name or SlotName.
std::string ChannelOn(std::string_view from, int32_t output, int64_t lagMin, int64_t lagMax,
                      int64_t step);
// "off: BrakeIndex 300 names no panel slot (0 to 255)"; `bad` holds the
// settings that name none (one or two), with their values.
std::string ChannelOff(const std::vector<std::pair<std::string_view, int32_t>>& bad);
std::string SlotName(int32_t slot);

}  // namespace explain::message
