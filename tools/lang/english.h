// The English messages: every sentence the tools and the preview page say to
// an author, by name. English names the messages and their placeholders;
// every other table (japanese.h, ...) gives the same names in the same
// order, in its own words. A table that lacks a message, repeats one, or
// holds other placeholders does not build (table.h says how it is checked).
//
// ADDING A MESSAGE
// 1. Add a line here, among its kind: {"part.what", "words with {placeholders}"}.
//    The name is lower-case words joined by dots, the part that says it
//    first: lang., settings., stand., check., page. Never rename a message:
//    the page looks messages up by name.
// 2. Add the same name at the same place in japanese.h (and in every other
//    table), in that language's words.
// 3. In the code: lang::Say("check.section_again", {{"section", name}, {"first", 3}}).
//    A name that is in no table does not build; a placeholder given no
//    value shows as {name}, which the table test would not catch: give them
//    all.
//
// ADDING A LANGUAGE
// Copy japanese.h to a file of the language's own, write its words, and add
// its #include and its line ({"ko", "한국어", kKorean}) to kLanguages in
// lang.cpp. Its code is what the locale and --lang spell; --lang, the usage
// texts and the errors about --lang name it from there.
//
// PLACEHOLDERS
// - {name}: lower-case letters, digits and '_'. Each language uses the same
//   ones as English, each at least once, in its own word order. No other
//   brace may stand in a text.
// - Values are what the file, the module or the author has: key names,
//   section names (the brackets are in the text: "[{section}]"), file names,
//   values, options and numbers. They are never translated.
// - A number is handed over as a number and shown in ASCII digits, as the
//   English shows it: a sign, no thousands separators.
// - A message is a whole sentence, or a whole block such as a usage text:
//   never glue pieces of sentences together in the code, as word order
//   differs between languages. Where English chooses between wordings (one
//   or more, with a hint or without), make one message for each wording,
//   named alike: "check.more_findings.one" and "check.more_findings.other".
//
// JAPANESE (japanese.h)
// - Natural, concise Japanese, as a Japanese engineer writes for hobbyist
//   vehicle authors: です・ます調, one idea a sentence, sentences ended with
//   "。" (a usage line or a single word, such as a severity, takes none).
// - The terms authors use: 設定ファイル, ノッチ, 遅延, パネル, チャンネル,
//   モジュール, セクション, キー, 値, 行 ("line 12" is "12 行目"), 既定値;
//   a finding of the check is an 指摘, its severities エラー, 警告 and 備考.
// - Keys, sections, file names, values, options and commands exactly as
//   written, in ASCII: PowerIndex, [NotchValue], Marovane.ini, --force.
// - Numbers and units as in English: ASCII digits, '.' for the decimal point;
//   "ms" stays ms, a unit English spells out is the Japanese word for it
//   ("seconds" is 秒, "milliseconds" ミリ秒). 0.5 秒, 16 ms, 0 to 255 is
//   "0 から 255".
// - The author's own text in 「」; full-width 。、（） in Japanese sentences,
//   ASCII for anything the author types; a space between Japanese and ASCII
//   words or placeholders, none beside full-width punctuation.
// - No machine-translation artefacts: no word-by-word English order, no
//   literal "あなた", no "～することができます" where "～できます" says it; read
//   the sentence aloud as an author would.
#pragma once

#include "tools/lang/table.h"

namespace lang {

inline constexpr Entry kEnglish[] = {
    // The language choice itself.
    {"lang.unknown", "unknown language \"{value}\" for --lang: give one of {choices}"},
    {"lang.no_value", "--lang needs a language: give one of {choices}"},

    // marovane-settings.
    {"settings.usage",
     "usage: marovane-settings check [--quiet] PATH\n"
     "           every mistake in a settings file, as FILE:LINE: error|warning|note: what the\n"
     "           module does instead and what to write; exit status 0 clean (notes only), 1\n"
     "           warnings, 2 errors or a file it cannot read\n"
     "       marovane-settings report PATH [CURRENT_FOLDER]\n"
     "           what each channel does and where each value comes from; CURRENT_FOLDER is the\n"
     "           simulator's current folder, whose Marovane.ini is read first\n"
     "       marovane-settings dump FILE...\n"
     "           the sixteen values after reading each FILE in turn over the defaults\n"
     "       marovane-settings write [--force] FILE\n"
     "           a new FILE with the defaults, as a module creates it; --force replaces a file\n"
     "       marovane-settings table\n"
     "           the settings table in Markdown, for the documentation\n"
     "       marovane-settings --help\n"
     "           this text\n"
     "PATH is a vehicle folder, a module (Marovane.dll) or its settings file (Marovane.ini).\n"
     "Any command takes --lang CODE, the language of the messages: {languages} (else the "
     "system's).\n"},

    // The stand.
    {"stand.usage",
     "usage: stand [OPTIONS] MODULE SCENARIO\n"
     "       stand [OPTIONS] --auto MODULE\n"
     "options:\n"
     "  --settings FILE.ini  put a copy of FILE.ini beside the module as its settings file\n"
     "  --auto               drive every channel the settings turn on through its range\n"
     "  --trace FILE.csv     write the run frame by frame\n"
     "  --svg FILE.svg       draw the run\n"
     "  --from S, --to S     draw only the part of the run from S to S seconds of clock time\n"
     "  --dir DIR            run in DIR, a new folder, instead of a temporary one\n"
     "  --keep               leave the run's folder in place and say where it is\n"
     "  --max-frames N       run at most N frames (10000000 unless given); a scenario\n"
     "                       that asks for more is refused before it starts\n"
     "  --lang CODE          the language of the messages: {languages} (else the system's)\n"
     "  --help               print this and exit\n"},
    {"stand.max_frames_not_positive", "--max-frames takes a positive number, not \"{value}\""},

    // The settings check: the severities, then the findings.
    {"check.severity.error", "error"},
    {"check.severity.warning", "warning"},
    {"check.severity.note", "note"},
    {"check.colon_for_equals",
     "'{text}' uses ':' where the file needs '=', so the line is ignored; write {key}={value}"},
    {"check.section_again",
     "[{section}] appears again (first on line {first}): only the first is read, so the keys "
     "below this one are ignored; move them into the first"},
    {"check.seconds_for_milliseconds",
     "{key}={written} reads as {read} (milliseconds), not {seconds} seconds: {key} is in "
     "milliseconds; write {key}={milliseconds}"},
    {"check.more_findings.one",
     "1 more finding like the {shown} above, from this line on, is not listed"},
    {"check.more_findings.other",
     "{count} more findings like the {shown} above, from this line on, are not listed"},
};

}  // namespace lang
