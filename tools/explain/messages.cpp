/*
 * Builds the report sentences of the settings check, each by picking a message key from lang and
 * filling its named arguments through lang::Say. Private helpers join clauses (Because, Then,
 * Write), turn names into running lists (List, Series) and form "Key=value" lines. Most public
 * functions choose among message variants by testing which arguments are empty, zero or set, then
 * chain the finding with advice, very often the whole-number hint from WholeNumberFor. Misread
 * assembles a head, a reason from WhyMisread and a follow-up picked by the flaw. Channel findings
 * pass through OffBecause, which adds why the channel is off when a line is given.
 */
#include "tools/explain/messages.h"

#include "tools/explain/channel_view.h"
#include "tools/explain/words.h"
#include "tools/lang/lang.h"

namespace explain::message {
namespace {

using lang::Say;

// Joins a finding and its reason into one sentence; Misread uses it to attach the clause from
// WhyMisread.
std::string Because(const std::string& what, const std::string& why) {
  return Say("check.join.because", {{"what", what}, {"why", why}});
}

// Wraps a suggested line, such as one built by Line, into the sentence that tells the author what
// to write.
std::string Write(std::string_view fix) { return Say("check.write", {{"fix", fix}}); }

// "a, b and c"; with `bracketed`, "[a], [b] and [c]".
std::string List(const std::vector<std::string_view>& names, bool bracketed) {
  // An empty list gives an empty string, so the caller's template gets nothing for the
  // placeholder.
  if (names.empty()) return "";
  auto name = [&](size_t i) { return bracketed ? Bracketed(names[i]) : std::string(names[i]); };
  // Builds from the back: the last name alone, then joined to the one before it with the pair
  // form, then each earlier name prepended with the head form. For a, b, c: "c", then and_pair(b,
  // c), then and_head(a, that). One name is returned as it is.
  std::string out = name(names.size() - 1);
  if (names.size() == 1) return out;
  out = Say("check.list.and_pair", {{"first", name(names.size() - 2)}, {"second", out}});
  // Counts i down from size-2 with the test before the decrement, so the body runs for size-3 down
  // to 0 and never on a wrapped index; with two names it does not run at all.
  for (size_t i = names.size() - 2; i-- > 0;) {
    out = Say("check.list.and_head", {{"first", name(i)}, {"rest", out}});
  }
  return out;
}

// "a, b, c": a list that goes on in a sentence.
std::string Series(const std::vector<std::string_view>& names) {
  // Unlike List, every join uses the head form, so no pair form sits before the last name; one
  // name comes back unchanged.
  if (names.empty()) return "";
  std::string out(names.back());
  for (size_t i = names.size() - 1; i-- > 0;) {
    out = Say("check.list.and_head", {{"first", names[i]}, {"rest", out}});
  }
  return out;
}

std::string Name(const SettingRow& row) { return row.name; }

// "Delay=400", "Delay=0,4": a key and a value, as written or to write.
std::string Line(const SettingRow& row, std::string_view value) {
  // No blanks around '=': the key, '=' and the value, for example "Delay=400".
  return Name(row) + "=" + std::string(value);
}

}  // namespace

// Public joiner for a finding and what follows it; most findings below end with a Then.
std::string Then(const std::string& first, const std::string& then) {
  return Say("check.join.then", {{"first", first}, {"then", then}});
}

// Returns an empty string for a value outside the four kinds.
std::string KindMeaning(SettingKind kind) {
  switch (kind) {
    case SettingKind::Slot:
      return Say("check.kind.slot");
    case SettingKind::Keep:
      return Say("check.kind.keep");
    case SettingKind::Delay:
      return Say("check.kind.delay");
    case SettingKind::Interval:
      return Say("check.kind.interval");
  }
  return {};
}

std::string WholeNumberFor(const SettingRow& row) {
  // Any kind that is not Slot, Keep or Delay falls through to the interval message; the row's
  // default goes into every variant.
  const lang::Msg message = row.kind == SettingKind::Slot   ? lang::Msg("check.whole_number.slot")
                            : row.kind == SettingKind::Keep ? lang::Msg("check.whole_number.keep")
                            : row.kind == SettingKind::Delay
                                ? lang::Msg("check.whole_number.delay")
                                : lang::Msg("check.whole_number.interval");
  return Say(message, {{"default", row.defaultValue}});
}

std::string BeforeFirstSection(std::string_view line,
                               const std::vector<std::string_view>& sections) {
  // With no known sections the unknown-key variant is used; otherwise the sections are listed in
  // brackets.
  if (sections.empty()) return Say("check.before_first_section.unknown_key", {{"line", line}});
  return Say("check.before_first_section.known_key",
             {{"line", line}, {"sections", List(sections, true)}});
}

std::string SettingAfterHeader(std::string_view after) {
  return Say("check.setting_after_header", {{"text", after}});
}

std::string TextAfterHeader(std::string_view after) {
  return Say("check.text_after_header", {{"text", after}});
}

std::string SectionAgain(std::string_view section, int64_t firstLine) {
  return Say("check.section_again", {{"section", section}, {"first", firstLine}});
}

std::string UnknownSection(std::string_view name, const std::vector<std::string_view>& sections,
                           std::string_view nearest, int64_t nearestLine) {
  const lang::Msg message = nearest.empty()    ? lang::Msg("check.unknown_section")
                            : nearestLine == 0 ? lang::Msg("check.unknown_section.near")
                                               : lang::Msg("check.unknown_section.near_read");
  return Say(message, {{"name", name},
                       {"sections", List(sections, true)},
                       {"nearest", nearest},
                       {"line", nearestLine}});
}

std::string HeaderWithoutBracket(std::string_view line, std::string_view stillIn,
                                 std::string_view whole, std::string_view fix) {
  // Two emptiness tests choose among four variants: whether a section is still open (stillIn) and
  // whether a fix can be offered.
  const lang::Msg message =
      stillIn.empty() ? (fix.empty() ? lang::Msg("check.header_without_bracket.no_fix")
                                     : lang::Msg("check.header_without_bracket.fix"))
      : fix.empty()   ? lang::Msg("check.header_without_bracket.in_section_no_fix")
                      : lang::Msg("check.header_without_bracket.in_section_fix");
  return Say(message, {{"line", line}, {"section", stillIn}, {"whole", whole}, {"fix", fix}});
}

std::string KeyAgain(std::string_view key, std::string_view section, int64_t firstLine) {
  return Say("check.key_again", {{"key", key}, {"section", section}, {"first", firstLine}});
}

std::string ReadInWrongSection(std::string_view key, std::string_view section,
                               std::string_view meantSection, int64_t headerLine) {
  return Say("check.read_in_wrong_section",
             {{"key", key}, {"section", section}, {"meant", meantSection}, {"header", headerLine}});
}

std::string SignForEquals(std::string_view line, Sign sign, std::string_view key,
                          std::string_view section, const std::vector<std::string_view>& belongsIn,
                          std::string_view fix) {
  // Any sign other than the colon, full-width colon and full-width equals gets the blank message.
  const lang::Msg what = sign == Sign::Colon             ? lang::Msg("check.sign.colon")
                         : sign == Sign::FullWidthColon  ? lang::Msg("check.sign.full_width_colon")
                         : sign == Sign::FullWidthEquals ? lang::Msg("check.sign.full_width_equals")
                                                         : lang::Msg("check.sign.blank");
  const std::string ignored = Say(what, {{"line", line}, {"key", key}});
  // The order matters: a key known in other sections is reported first, then a missing fix asks
  // for the key to be written, and only then is the fix offered.
  if (!belongsIn.empty()) {
    return Then(ignored,
                Say("check.sign.belongs_elsewhere",
                    {{"key", key}, {"section", section}, {"sections", List(belongsIn, true)}}));
  }
  if (fix.empty()) return Then(ignored, Say("check.sign.write_key", {{"key", key}}));
  return Then(ignored, Write(fix));
}

std::string KeyOfOtherSections(std::string_view key, std::string_view section,
                               const std::vector<std::string_view>& belongsIn,
                               int64_t brokenHeaderLine) {
  // Only a positive header line selects the variant about a broken header above; 0 or less gives
  // the plain message.
  return Say(brokenHeaderLine > 0 ? lang::Msg("check.key_of_other_sections.below_broken_header")
                                  : lang::Msg("check.key_of_other_sections"),
             {{"key", key},
              {"section", section},
              {"sections", List(belongsIn, true)},
              {"header", brokenHeaderLine}});
}

std::string UnknownKey(std::string_view name, std::string_view section, std::string_view nearest,
                       int64_t nearestLine, std::string_view fix,
                       const std::vector<std::string_view>& keys) {
  // Precedence: no nearest key first, then a nonzero nearest line, then whether a fix exists. The
  // known keys are listed without brackets.
  const lang::Msg message = nearest.empty()    ? lang::Msg("check.unknown_key")
                            : nearestLine != 0 ? lang::Msg("check.unknown_key.near_read")
                            : fix.empty()      ? lang::Msg("check.unknown_key.near")
                                               : lang::Msg("check.unknown_key.near_fix");
  return Say(message, {{"name", name},
                       {"section", section},
                       {"nearest", nearest},
                       {"line", nearestLine},
                       {"fix", fix},
                       {"keys", List(keys, false)}});
}

std::string BytesNotUtf8() { return Say("check.bytes_not_utf8"); }

std::string Utf8MarkHidesSection(std::string_view section) {
  return Say("check.utf8_mark.hides_section", {{"section", section}});
}

std::string Utf8MarkOnLine1() { return Say("check.utf8_mark.line_1"); }

std::string NoValue(const SettingRow& row, bool hasEquals, int32_t held) {
  // hasEquals separates a key with '=' but nothing after it from a key with no '=' at all; either
  // way the whole-number hint follows.
  return Then(Say(hasEquals ? lang::Msg("check.no_value") : lang::Msg("check.no_equals"),
                  {{"key", row.name}, {"held", held}}),
              WholeNumberFor(row));
}

std::string EqualsTooMany(const SettingRow& row, std::string_view written, int32_t reads,
                          std::string_view fix) {
  // With no fix to offer, the advice falls back to the whole-number hint.
  return Then(
      Say("check.equals_too_many", {{"key", row.name}, {"written", written}, {"reads", reads}}),
      fix.empty() ? WholeNumberFor(row) : Write(fix));
}

std::string NoNumber(const SettingRow& row, std::string_view written) {
  return Then(Say("check.no_number", {{"key", row.name}, {"written", written}}),
              WholeNumberFor(row));
}

std::string Wrapped(const SettingRow& row, std::string_view number, int32_t reads) {
  return Say("check.wrapped", {{"number", number}, {"key", row.name}, {"reads", reads}});
}

std::string TooLarge(const SettingRow& row, std::string_view written, int32_t reads) {
  // Delay and interval rows take the time variant of the message.
  const bool time = row.kind == SettingKind::Delay || row.kind == SettingKind::Interval;
  return Then(Say(time ? lang::Msg("check.too_large.time") : lang::Msg("check.too_large"),
                  {{"key", row.name}, {"written", written}, {"reads", reads}}),
              WholeNumberFor(row));
}

std::string TextAfterNumber(const SettingRow& row, std::string_view written, int32_t reads,
                            bool readsClean) {
  const std::string ignored =
      Say("check.text_after_number", {{"key", row.name}, {"written", written}, {"reads", reads}});
  // When the read value cannot be offered as is, only the whole-number hint follows. Otherwise the
  // author is offered the read value as a line, e.g. reads 400 gives "<key>=400", with the hint as
  // the alternative.
  if (!readsClean) return Then(ignored, WholeNumberFor(row));
  return Then(ignored, Say("check.if_meant_else", {{"reads", reads},
                                                   {"fix", Line(row, std::to_string(reads))},
                                                   {"otherwise", WholeNumberFor(row)}}));
}

namespace {

// Why a value reads otherwise than meant: the clause after "reads as N".
std::string WhyMisread(const SettingRow& row, Misreading why, char16_t mark) {
  // The mark becomes a one-character string and goes through Shown before it fills the sign
  // argument of any variant.
  const std::string sign = Shown(std::u16string(1, mark));
  switch (why) {
    case Misreading::UpperHex:
      return Say("check.misread.upper_hex");
    case Misreading::FullWidth:
      return Say("check.misread.full_width");
    case Misreading::LookAlike:
      return Say("check.misread.look_alike", {{"letter", sign}});
    case Misreading::Separator:
      // Space, apostrophe, and comma or underscore have their own variants; 0x2009 gets the
      // thin-space one, and every other separator, such as 0xA0 or 0x202F, the no-break-space one.
      return Say(mark == u' '                   ? lang::Msg("check.misread.separator.space")
                 : mark == u'\''                ? lang::Msg("check.misread.separator.apostrophe")
                 : mark == u',' || mark == u'_' ? lang::Msg("check.misread.separator.sign")
                 : mark == 0x2009               ? lang::Msg("check.misread.separator.thin_space")
                                  : lang::Msg("check.misread.separator.no_break_space"),
                 {{"sign", sign}});
    case Misreading::DecimalComma:
      return Say("check.misread.decimal_comma", {{"sign", sign}});
    case Misreading::Fraction:
      return Say("check.misread.fraction", {{"sign", sign}});
    case Misreading::Exponent:
      return Say("check.misread.exponent");
    case Misreading::WideMark:
      return Say("check.misread.wide_sign", {{"sign", sign}});
    case Misreading::Unit:
      return Say("check.misread.unit", {{"key", row.name}});
  }
  // Reached only for a value outside the enum.
  return {};
}

}  // namespace

std::string Misread(const SettingRow& row, std::string_view written, int32_t reads, Misreading why,
                    char16_t mark, int64_t meant, Unit unit, Flaw flaw, std::string_view fix) {
  // Minutes pass meant/60 to Seconds and add " min"; seconds pass meant to Seconds and add " s";
  // with no unit the plain integer is shown. For meant 90000 in minutes this is Seconds(1500)
  // followed by " min".
  const std::string said = unit == Unit::Minutes   ? Seconds(meant / 60) + " min"
                           : unit == Unit::Seconds ? Seconds(meant) + " s"
                                                   : std::to_string(meant);
  // A misread unit selects the unit_ variants of the head.
  const bool inMs = why == Misreading::Unit;
  // A value that is not whole takes the read variants; every other flaw takes the not_meant
  // variants.
  const lang::Msg head = flaw == Flaw::NotWhole ? (inMs ? lang::Msg("check.misread.unit_read")
                                                        : lang::Msg("check.misread.read"))
                                                : (inMs ? lang::Msg("check.misread.unit_not_meant")
                                                        : lang::Msg("check.misread.not_meant"));
  const std::string out = Because(
      Say(head, {{"key", row.name}, {"written", written}, {"reads", reads}, {"meant", said}}),
      WhyMisread(row, why, mark));
  // The follow-up depends on the flaw: a fix to write, a flaw-specific note, or the whole-number
  // hint.
  switch (flaw) {
    case Flaw::None:
      return Then(out, Write(fix));
    case Flaw::NegativeDelay:
      return Then(out, Say("check.flaw.negative_delay", {{"fix", fix}}));
    case Flaw::NoSlot:
      return Then(out, Say("check.flaw.no_slot", {{"meant", meant}}));
    case Flaw::ShorterThanFrame:
      return Then(
          out, Say("check.flaw.shorter_than_frame", {{"meant", meant}, {"frame", kFramePeriod}}));
    case Flaw::KeepsAll:
      return Then(out, Say("check.flaw.keeps_all"));
    case Flaw::NotWhole:
      return Then(out, WholeNumberFor(row));
  }
  // Reached only for a flaw outside the enum.
  return out;
}

std::string ReadAsMeant(const SettingRow& row, std::string_view written, int32_t reads, AsMeant why,
                        std::string_view fix) {
  // The same four arguments serve every variant below.
  const std::initializer_list<lang::Arg> args = {
      {"key", row.name}, {"written", written}, {"reads", reads}, {"fix", fix}};
  // Unit and Point share one branch; Note and Plain fall through to the note messages after the
  // switch.
  switch (why) {
    case AsMeant::Unit:
    case AsMeant::Point: {
      const std::string said = Say(why == AsMeant::Unit ? lang::Msg("check.as_meant.unit")
                                                        : lang::Msg("check.as_meant.point"),
                                   args);
      // An empty fix leaves the statement on its own, without a line to write.
      return fix.empty() ? said : Then(said, Write(fix));
    }
    case AsMeant::Note:
    case AsMeant::Plain:
      break;
  }
  // Plain shares the note messages; the fix decides between the variant with and without it.
  return Say(fix.empty() ? lang::Msg("check.as_meant.note") : lang::Msg("check.as_meant.note_fix"),
             args);
}

std::string ShorterThanFrame(const SettingRow& row, int32_t value, int32_t framePeriod) {
  // The suggested value is value times 1000, widened to int64 first so a value near the int32
  // limit cannot overflow; 2 gives "<key>=2000".
  return Say("check.shorter_than_frame",
             {{"key", row.name},
              {"value", value},
              {"frame", framePeriod},
              {"fix", Line(row, std::to_string(int64_t{value} * 1000))}});
}

std::string ShorterThanFrameAsMeant(const SettingRow& row, int32_t value, int32_t framePeriod) {
  return Say("check.shorter_than_frame.as_meant",
             {{"key", row.name}, {"value", value}, {"frame", framePeriod}});
}

std::string RelayHalfOff(std::string_view channel, const SettingRow& bad, int32_t badValue,
                         const SettingRow& good, int32_t goodValue) {
  // Names both rows of the relay and the value each holds.
  return Say("check.relay_half_off", {{"channel", channel},
                                      {"bad", bad.name},
                                      {"bad_value", badValue},
                                      {"good", good.name},
                                      {"good_value", goodValue}});
}

std::string SlotOutside(std::string_view channel, const SettingRow& slot, int32_t value) {
  // The fix offered is always the slot line set to 999.
  return Say(
      "check.slot_outside",
      {{"key", slot.name}, {"value", value}, {"channel", channel}, {"fix", Line(slot, "999")}});
}

std::string CopiesOntoItself(std::string_view channel, const SettingRow& output, int32_t slot) {
  return Say("check.copies_onto_itself",
             {{"channel", channel}, {"slot", slot}, {"key", output.name}});
}

namespace {

// The finding, and that the channel is off because of the line `line` (0:
// it is on).
std::string OffBecause(const std::string& finding, std::string_view channel, int64_t line) {
  if (line == 0) return finding;
  return Say("check.off_because", {{"finding", finding}, {"channel", channel}, {"line", line}});
}

}  // namespace

std::string NegativeDelay(const SettingRow& delay, int32_t value, std::string_view channel,
                          int64_t offBecause) {
  // Suggests setting the delay line to 0; OffBecause may add why the channel is off.
  return OffBecause(Say("check.negative_delay",
                        {{"key", delay.name}, {"value", value}, {"fix", Line(delay, "0")}}),
                    channel, offBecause);
}

std::string IntervalLongerThanDelay(std::string_view channel, const SettingRow& interval,
                                    int32_t intervalValue, const SettingRow& delay,
                                    int32_t delayValue, int64_t step, int64_t lagMin,
                                    int64_t lagMax, bool advised, int64_t offBecause) {
  // advised selects the variant with advice. Both lag bounds go through Seconds, and the suggested
  // fix sets the interval to the delay's value.
  return OffBecause(
      Say(advised ? lang::Msg("check.interval_longer.advised") : lang::Msg("check.interval_longer"),
          {{"interval", interval.name},
           {"interval_value", intervalValue},
           {"delay", delay.name},
           {"delay_value", delayValue},
           {"channel", channel},
           {"step", step},
           {"lag_min", Seconds(lagMin)},
           {"lag_max", Seconds(lagMax)},
           {"fix", Line(interval, std::to_string(delayValue))}}),
      channel, offBecause);
}

std::string KeepsAll(std::string_view channel, const SettingRow& keep, int32_t value,
                     int32_t advised, int64_t offBecause) {
  // The fix sets the keep count to the advised value passed in, not to the value read.
  return OffBecause(Say("check.keeps_all", {{"key", keep.name},
                                            {"value", value},
                                            {"channel", channel},
                                            {"fix", Line(keep, std::to_string(advised))}}),
                    channel, offBecause);
}

std::string SameOutputSlot(std::string_view first, std::string_view later, int32_t slot) {
  return Say("check.same_output_slot", {{"first", first}, {"later", later}, {"slot", slot}});
}

std::string EveryChannelOff(const std::vector<std::string_view>& notchSlots,
                            const std::vector<std::string_view>& relaySlots) {
  // Notch slots use Series, so they join without the pair form; relay slots use List without
  // brackets.
  return Say("check.every_channel_off",
             {{"notch_slots", Series(notchSlots)}, {"relay_slots", List(relaySlots, false)}});
}

std::string SlotName(int32_t slot) { return Say("check.slot", {{"slot", slot}}); }

std::string ChannelOn(std::string_view from, int32_t output, int64_t lagMin, int64_t lagMax,
                      int64_t step) {
  // Equal bounds give one lag; otherwise the two Seconds strings joined by '-'. Step 0 selects the
  // every-frame variant.
  const std::string lag =
      lagMin == lagMax ? Seconds(lagMin) : Seconds(lagMin) + "-" + Seconds(lagMax);
  return Say(step == 0 ? lang::Msg("check.channel_on.every_frame") : lang::Msg("check.channel_on"),
             {{"from", from}, {"output", output}, {"lag", lag}, {"step", step}});
}

std::string ChannelOff(const std::vector<std::pair<std::string_view, int32_t>>& bad) {
  // Exactly two entries name both; any other count reports only the first, so callers must pass at
  // least one since bad[0] is read.
  if (bad.size() == 2) {
    return Say("check.channel_off.two", {{"key", bad[0].first},
                                         {"value", bad[0].second},
                                         {"other", bad[1].first},
                                         {"other_value", bad[1].second}});
  }
  return Say("check.channel_off.one", {{"key", bad[0].first}, {"value", bad[0].second}});
}

}  // namespace explain::message
