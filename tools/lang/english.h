// The English messages: every sentence the tools and the preview page say to
// an author, by name. English names the messages and their placeholders;
// every other table (japanese.h, ...) gives the same names in the same
// order, in its own words. A table that lacks a message, repeats one, or
// holds other placeholders does not build (table.h says how it is checked).
//
// ADDING A MESSAGE
// 1. Add a line here, among its kind: {"part.what", "words with {placeholders}"}.
//    The name is lower-case words joined by dots, the part that says it
//    first: lang., settings., stand., picture., file., check., page.
//    Never rename a message: the page looks messages up by name.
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
// - Clauses that several findings share (what to write, why a value reads
//   so) are messages of their own, and a message of the table puts them
//   together: check.join.then ("{first}; {then}", in Japanese two sentences
//   in a row), check.join.because, check.list.* for "A, B and C". Terms said
//   inside sentences (a channel's name, check.channel.*) are messages too.
//   Such a value is words of the language, not of the file: in Japanese it
//   takes no space beside a particle ("{channel}の").
//
// JAPANESE (japanese.h)
// - Natural, concise Japanese, as a Japanese engineer writes for hobbyist
//   vehicle authors: です・ます調, one idea a sentence, sentences ended with
//   "。" (a usage line or a single word, such as a severity, takes none).
// - The terms authors use: 設定ファイル, ノッチ, 遅延, パネル, チャンネル,
//   モジュール, セクション, キー, 値, 行 ("line 12" is "12 行目"), 既定値;
//   a finding of the check is an 指摘, its severities エラー, 警告 and 備考;
//   the channels 力行ノッチ, ブレーキノッチ, 第 1 リレー and 第 2 リレー, a
//   panel slot パネルのスロット ("slot 7" is "スロット 7"), a keep count
//   保持数, the sampling interval サンプリング間隔, the power handle
//   力行ハンドル.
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

    // What every tool may say.
    {"tool.out_of_memory", "out of memory; close other programs and try again"},
    {"tool.stopped",
     "stopped by an error it could not report; try again, and if it stays, report it with the "
     "command you ran"},

    // marovane-settings.
    {"settings.usage",
     "usage: marovane-settings check [--quiet] [--codepage N] PATH\n"
     "           every mistake in a settings file, as FILE:LINE: error|warning|note: what the\n"
     "           module does instead and what to write; exit status 0 clean (notes only), 1\n"
     "           warnings, 2 errors or a file it cannot read\n"
     "       marovane-settings report [--codepage N] PATH [CURRENT_FOLDER]\n"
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
     "--codepage N shows the text of a file saved in code page N (932 Japanese Shift-JIS,\n"
     "1252 Western European...) as typed; a file in UTF-8 or UTF-16 needs none. Named none,\n"
     "the tool takes Windows' ANSI code page, or elsewhere that of a Japanese, Chinese or\n"
     "Korean locale.\n"
     "Any command takes --lang CODE, the language of the messages: {languages} (else the "
     "system's).\n"},
    {"settings.unknown_option",
     "unknown option {option} (a file whose name starts with '-' follows \"--\")"},
    {"settings.codepage.no_value", "--codepage needs a code page number, such as 932"},
    {"settings.codepage.not_a_number",
     "--codepage {value} is no code page number; give one such as 932 (Japanese Shift-JIS) or "
     "1252 (Western European)"},
    {"settings.codepage.unknown",
     "code page {value} is not one this system can decode; give another, such as 932 (Japanese "
     "Shift-JIS) or 1252 (Western European)"},
    // What a path names.
    {"settings.path.folder_without_module",
     "{path} holds no Marovane.dll or Marovane.ini: give the path of the module (a renamed DLL "
     "reads the .ini of its own name)"},
    {"settings.path.folder_of_modules",
     "{path} holds no Marovane.dll or Marovane.ini and more than one module with a settings "
     "file: give the path of the module (a renamed DLL reads the .ini of its own name)"},
    {"settings.path.not_a_target",
     "{path} is not a vehicle folder, a module (.dll) or a settings file (.ini): give one of "
     "those"},
    {"settings.path.no_such_module",
     "{path}: no such module; check the path (the module is the DLL the train loads, and its "
     "settings file lies beside it)"},
    {"settings.path.missing",
     "{file} does not exist; the module creates it with its defaults when it loads, and "
     "`marovane-settings write {file}` creates it now"},
    {"settings.path.dangling_link",
     "{file} is a symbolic link that leads nowhere (to a missing file, or round in a loop), so "
     "the module reads nothing from it; remove it and give the module a settings file"},
    {"settings.path.folder",
     "{file} is a folder, so the module reads nothing from it; remove it and give the module a "
     "settings file"},
    {"settings.path.not_regular",
     "{file} is not a regular file (a pipe, a device or a socket), so the module reads nothing "
     "from it; remove it and give the module a settings file"},
    // Reading a file as the module reads it.
    {"settings.read.cannot", "cannot read {file}: {why}; check that it is a file you may read"},
    {"settings.read.changed",
     "{file} changed while it was checked, {tries} times over (is it being saved again and "
     "again?); check it again once it is saved"},
    {"settings.read.module_read_nothing",
     "the module's own reading of {file} gave nothing, though the check reads settings in it: "
     "either this tool ran out of memory (close other programs and try again), or the system's "
     "profile functions cannot read a file at this path (a folder or file name that ends in a "
     "dot or a space, say), and the module would run on the values it held before"},
    {"settings.read.not_cross_checked",
     "the file is larger than {mib} MiB, larger than any settings file, so the check did not "
     "also read it with the system's own profile functions"},
    {"settings.read.otherwise",
     "the system's profile functions read {key} as {theirs}, not {mine} as written (they read at "
     "most a few dozen characters of a value), and the module runs on {theirs}; write "
     "{key}={mine}, the number alone"},
    // report: the files read, each channel, each value and where it comes from.
    {"settings.report.current_file",
     "current folder's file: {file} (read first; the module's file wins key by key)"},
    {"settings.report.current_none",
     "current folder's file: none ({folder} holds no Marovane.ini)"},
    {"settings.report.current_not_given",
     "current folder's file: not considered (give the simulator's current folder as a second "
     "argument: a Marovane.ini there is read first)"},
    {"settings.report.current_not_a_folder",
     "{folder} is not a folder: give the simulator's current folder"},
    {"settings.report.settings_file", "settings file: {file}"},
    {"settings.report.settings_file_missing",
     "settings file: {file} (missing: the module creates it with these values when it loads)"},
    {"settings.report.channel_off", "{channel}: {description}"},
    {"settings.report.channel_on", "{channel}: on, {description}"},
    {"settings.report.channel_steps_back", "{channel}: on, {description}; {steps_back}"},
    {"settings.report.value_default", "{section}/{key} = {value}    (default)"},
    {"settings.report.value_from", "{section}/{key} = {value}    ({where})"},
    // table: the head of the Markdown key table (its rows are the settings').
    {"settings.table.head",
     "| # | Section | Key, as the module writes it | What it is | Default |\n"
     "|---|---|---|---|---|"},
    // write: a new file of the defaults.
    {"settings.write.exists",
     "{file} exists, and write never replaces a file; pass --force to replace it with the "
     "defaults"},
    {"settings.write.names_a_folder",
     "cannot write {file}: a path that ends in a separator names a folder, and write writes a "
     "file; give the file's name"},
    {"settings.write.no_folder", "cannot write {file}: its folder does not exist"},
    {"settings.write.not_a_folder", "cannot write {file}: {folder} is a file, not a folder"},
    {"settings.write.replaces_only.dangling_link",
     "{file} is a symbolic link that leads nowhere (to a missing file, or round in a loop); "
     "write --force replaces only a settings file (a regular file), and nothing else: remove "
     "what is there first, or give another name"},
    {"settings.write.replaces_only.folder",
     "{file} is a folder; write --force replaces only a settings file (a regular file), and "
     "nothing else: remove what is there first, or give another name"},
    {"settings.write.replaces_only.not_regular",
     "{file} is not a regular file (a pipe, a device or a socket); write --force replaces only a "
     "settings file (a regular file), and nothing else: remove what is there first, or give "
     "another name"},
    {"settings.write.is_a_link",
     "{file} is a symbolic link; write --force never writes through a link: give the path of the "
     "file it leads to, or remove the link"},
    {"settings.write.read_only",
     "{file} is read-only; write --force does not replace a file made read-only: make it "
     "writable first"},
    {"settings.write.changed_meanwhile",
     "{file} was replaced by something else while write was at work, and that was left as it "
     "is; nothing was written: look at what is there, then run write again"},
    {"settings.write.cannot_replace", "cannot replace {file}: {why}"},
    {"settings.write.cannot_create", "cannot create {file}: {why}"},
    {"settings.write.not_read_back", "{file} was written but does not read back as the defaults"},
    // Why a file cannot be created, after "cannot create FILE: ".
    {"settings.write.name_too_long",
     "its name of {bytes} bytes is too long for the file beside it that the module writes first "
     "(a hidden name a dozen bytes or so longer, which this system does not allow): give a "
     "shorter name"},
    {"settings.write.disk_full", "the disk is full; free some space and try again"},
    {"settings.write.not_writable", "{why}; check that the folder may be written"},
    {"settings.write.unknown", "the settings could not be written there"},
    {"settings.write.path_not_utf8", "the path is not UTF-8"},
    // What write --force could not keep of the file it replaced.
    {"settings.write.note", "marovane-settings: note: {note}"},
    {"settings.write.owner_lost",
     "{file} was another user's: it is now yours, as only the system's administrator may give a "
     "file to another user"},
    {"settings.write.group_lost",
     "{file} belonged to a group you are not in: it now belongs to your group"},
    {"settings.write.set_id_dropped",
     "{file} had a set-user-ID or set-group-ID bit, which a settings file never needs: the new "
     "file has neither"},

    // The stand. Its messages follow "stand: " and, for a line of a
    // scenario, "FILE:LINE: "; scenario words (frame, expect slot, ...),
    // entry points and options stay as they are typed.
    {"stand.usage",
     "usage: stand [OPTIONS] MODULE SCENARIO\n"
     "       stand [OPTIONS] --auto MODULE\n"
     "options:\n"
     "  --settings FILE.ini  put a copy of FILE.ini beside the module as its settings file\n"
     "  --auto               drive every channel the settings turn on through its range,\n"
     "                       then change its source at every sampling\n"
     "  --notches P B        with --auto: the train's power and brake notch counts (5 8\n"
     "                       unless given)\n"
     "  --trace FILE.csv     write the run frame by frame\n"
     "  --svg FILE.svg       draw the run\n"
     "  --from S, --to S     draw only the part of the run from S to S seconds of clock time\n"
     "  --dir DIR            run in DIR, a new folder, instead of a temporary one\n"
     "  --keep               leave the run's folder in place and say where it is\n"
     "  --max-frames N       run at most N frames (10000000 unless given); a scenario\n"
     "                       that asks for more is refused before it starts\n"
     "  --lang CODE          the language of the messages: {languages} (else the system's)\n"
     "  --help               print this and exit\n"},
    {"stand.max_frames_not_positive",
     "--max-frames takes a positive whole number, not \"{value}\""},
    // Its options.
    {"stand.option.needs_value", "{option} needs a value"},
    {"stand.option.needs_file_name", "{option} needs a file name, not an empty one"},
    {"stand.option.not_seconds", "{option} takes seconds of clock time, not \"{value}\""},
    {"stand.option.unknown", "unknown option {option}"},
    {"stand.option.notches",
     "--notches takes the train's power and brake notch counts, two numbers from 0 to {most} "
     "(such as --notches 5 8), not \"{value}\""},
    {"stand.option.notches_without_auto",
     "--notches gives --auto the train's notch counts; a scenario moves the handles itself"},
    {"stand.option.from_after_to", "--from must come before --to"},
    // The run as a whole, and how it ended.
    {"stand.too_many_frames",
     "the scenario asks for more than {limit} frames by this line; run it in parts, or raise the "
     "limit with --max-frames"},
    {"stand.no_such_settings_file", "{file}: no such settings file"},
    {"stand.cannot_write_trace", "cannot write the trace {file}"},
    {"stand.cannot_write_picture", "cannot write the picture {file}"},
    {"stand.stopped", "stopped by a signal"},
    {"stand.out_of_memory", "out of memory; run the scenario in parts"},
    {"stand.kept", "run kept in {folder}"},
    {"stand.passed", "{file} passed"},
    {"stand.passed.auto", "the run passed"},
    {"stand.note", "note: {note}"},
    // {what}: what an expectation found (stand.expect.*).
    {"stand.unmet.after_frame", "expectation unmet after the frame at {time}: {what}"},
    {"stand.unmet.before_any_frame", "expectation unmet before any frame: {what}"},
    {"stand.unmet.more", "{count} more unmet expectation(s), from this line on, are not listed"},
    // An unmet expectation in the picture, under the heading.
    {"stand.unmet.mark", "line {line}: {what}"},
    // --auto: the stand's own scenario, as messages name it, and its
    // picture's heading.
    {"stand.auto.name", "the stand's own scenario"},
    {"stand.auto.heading", "{file}, every channel through its range"},
    {"stand.auto.heading_defaults", "the defaults, every channel through its range"},
    // Reading a scenario.
    {"stand.scenario.cannot_read", "cannot read the scenario {file}: {why}"},
    {"stand.scenario.folder",
     "{file} is not a scenario file but a folder: give the path of a scenario, a text file of "
     "steps"},
    {"stand.scenario.not_a_file",
     "{file} is not a scenario file: give the path of a scenario, a text file of steps"},
    {"stand.scenario.too_large",
     "{file} is larger than {mib} MiB, more than the stand reads of a scenario: run it in parts"},
    {"stand.scenario.too_many_steps",
     "the scenario has more than {most} steps by this line, more than the stand holds: run it in "
     "parts"},
    {"stand.scenario.too_much_held",
     "the scenario needs more than {mib} MiB by this line, more than the stand holds of one: run "
     "it in parts"},
    {"stand.scenario.no_end", "this block has no \"end\" line"},
    // A line's words: {line} is the line as written, {what} one of
    // stand.what.*.
    {"stand.scenario.lacks", "\"{line}\" lacks {what}"},
    {"stand.scenario.expected_at_end", "expected \"{word}\" at the end in \"{line}\""},
    {"stand.scenario.expected_before", "expected \"{word}\" before \"{next}\" in \"{line}\""},
    {"stand.scenario.unexpected", "unexpected \"{word}\" after \"{before}\""},
    {"stand.scenario.not_a_number",
     "\"{word}\" is not a 32-bit number ({what}; decimal, or 0x and hex digits)"},
    {"stand.scenario.not_a_time",
     "\"{word}\" is not a 32-bit number of milliseconds ({what}; times are whole milliseconds, "
     "decimal or 0x and hex digits)"},
    {"stand.scenario.not_a_time.meant",
     "\"{word}\" is not a 32-bit number of milliseconds ({what}; times are whole milliseconds, "
     "decimal or 0x and hex digits); for {word} write {ms}"},
    {"stand.scenario.no_such_slot", "slot {slot} does not exist: panel slots are 0 to 255"},
    {"stand.scenario.unknown_step", "unknown step \"{word}\""},
    {"stand.scenario.unknown_system", "unknown system \"{word}\" (posix or windows)"},
    {"stand.scenario.one_at", "a step has one \"at\""},
    {"stand.scenario.one_on", "a step has one \"on\""},
    {"stand.scenario.at_frames",
     "\"at\" runs one step at one time; \"frames\" sets times of its own"},
    {"stand.scenario.no_entry_point", "no entry point named \"{name}\""},
    {"stand.scenario.frames_step", "frames need a positive step"},
    {"stand.scenario.ramp_ends", "a ramp must end after it starts"},
    {"stand.scenario.unknown_settings_action",
     "unknown settings action \"{word}\" (delete, directory, or a block up to end)"},
    {"stand.scenario.trace_needs_slot", "\"trace\" needs at least one slot"},
    {"stand.scenario.command_needs_field",
     "\"expect command\" needs at least one of brake, power, reverser, constant"},
    {"stand.scenario.unknown_command_field",
     "unknown command field \"{word}\" (brake, power, reverser or constant)"},
    {"stand.scenario.unknown_file_expectation",
     "unknown file expectation \"{word}\" (exists, missing, directory, holds or bytes)"},
    {"stand.scenario.unknown_expectation",
     "unknown expectation \"{word}\" (slot, panel, command, version or file)"},
    // The word a line lacks or has wrong, as {what} above names it.
    {"stand.what.step", "a step"},
    {"stand.what.system", "a system (posix or windows)"},
    {"stand.what.at_time", "the clock time to run the step at"},
    {"stand.what.entry_point", "an entry point"},
    {"stand.what.clock_time", "the clock time"},
    {"stand.what.argument", "the entry point's argument"},
    {"stand.what.frame_time", "the frame's clock time"},
    {"stand.what.first_time", "the first clock time"},
    {"stand.what.last_time", "the last clock time"},
    {"stand.what.frame_step", "the step between frames"},
    {"stand.what.slot", "a panel slot"},
    {"stand.what.fill_value", "the value to fill with"},
    {"stand.what.first_value", "the first value"},
    {"stand.what.last_value", "the last value"},
    {"stand.what.start_time", "the start time"},
    {"stand.what.end_time", "the end time"},
    {"stand.what.value", "the value"},
    {"stand.what.expectation", "what to expect (slot, panel, command, version or file)"},
    {"stand.what.expected_or_untouched", "the value expected, or \"untouched\""},
    {"stand.what.command_field", "a command field"},
    {"stand.what.field_value", "the field's value"},
    {"stand.what.version", "the version expected"},
    {"stand.what.file", "a file name (settings, cwd-settings or a file beside the module)"},
    {"stand.what.file_state", "exists, missing, directory, holds or bytes"},
    {"stand.what.section", "a section"},
    {"stand.what.key", "a key"},
    {"stand.what.expected", "the value expected"},
    // The module file. {kind}, {mine}: one of stand.kind.*.
    {"stand.module.not_named_like_one",
     "{file} is not named like a module: its name must end in {ending}"},
    {"stand.module.missing", "{file}: no such module file"},
    {"stand.module.other_kind",
     "{file} is a {kind} module, and this stand is a {mine} program: run it with the stand built "
     "for {kind}"},
    {"stand.module.cannot_load", "cannot load {file}: {why}"},
    {"stand.module.load_failed", "LoadLibrary failed with error {code}"},
    {"stand.module.lacks_entry_points",
     "{file} is not a usable module: it lacks the entry point(s) {names}"},
    {"stand.kind.linux32", "32-bit Linux"},
    {"stand.kind.linux64", "64-bit Linux"},
    {"stand.kind.windows32", "32-bit (x86) Windows"},
    {"stand.kind.windows64", "64-bit (x64) Windows"},
    // The run. Notes follow stand.note.
    {"stand.run.never_reached", "its time {time} was never reached by a frame"},
    {"stand.run.no_frame_at", "no frame ran at {time} (the next was at {next})"},
    {"stand.run.ran_no_frame", "the scenario ran no frame"},
    {"stand.run.clock_back", "the clock goes back from {from} to {to}"},
    {"stand.run.more_clock_backs", "the clock goes back {count} more time(s), not listed"},
    {"stand.run.marks_stop",
     "step-backs are marked only before {time} s: at that frame the module wrote {module} into "
     "slot {slot}, where the module's own code, run beside it on the settings it read, wrote "
     "{own} (a module of another version or system, or settings the stand could not follow)"},
    {"stand.run.marks_lost",
     "step-backs are marked only before {time} s: there the stand lost track of the changes the "
     "module's channels queue"},
    // The run's folder.
    {"stand.folder.exists", "{folder} exists already: --dir makes a new folder"},
    {"stand.folder.cannot_make", "cannot make the run's folder {folder}: {why}"},
    {"stand.folder.taken", "it exists"},
    // What an unmet expectation found, and files an expectation cannot read.
    {"stand.expect.slot", "slot {slot} is {got}, expected {want}"},
    {"stand.expect.slot_written",
     "slot {slot} holds {got}, but the module should not have written it (it was {was})"},
    {"stand.expect.panel_written", "the module wrote {value} into slot {slot} (it held {held})"},
    {"stand.expect.command", "command {field} is {got}, expected {want}"},
    {"stand.expect.version", "version is {got}, expected {want}"},
    {"stand.expect.should_be_file.folder", "{file} should be a file, but it is a directory"},
    {"stand.expect.should_be_file.nothing", "{file} should be a file, but it does not exist"},
    {"stand.expect.should_be_file.other",
     "{file} should be a file, but it is neither a file nor a directory"},
    {"stand.expect.should_be_missing.file", "{file} should be missing, but it is a file"},
    {"stand.expect.should_be_missing.folder", "{file} should be missing, but it is a directory"},
    {"stand.expect.should_be_missing.other",
     "{file} should be missing, but it is there, neither a file nor a directory"},
    {"stand.expect.should_be_folder.file", "{file} should be a directory, but it is a file"},
    {"stand.expect.should_be_folder.nothing",
     "{file} should be a directory, but it does not exist"},
    {"stand.expect.should_be_folder.other",
     "{file} should be a directory, but it is neither a file nor a directory"},
    {"stand.expect.absent", "{file} does not exist"},
    {"stand.expect.key", "{file} [{section}] {key} is {got}, expected {want}"},
    {"stand.expect.key_missing", "{file} [{section}] {key} is missing, expected {want}"},
    // {got}, {want}: a line quoted (line_text) or the end of the file.
    {"stand.expect.bytes_differ",
     "{file} differs from the expected bytes at line {line}: it holds {got} where {want} is "
     "expected"},
    {"stand.expect.line_text", "'{text}'"},
    {"stand.expect.end_of_file", "the end of the file"},
    {"stand.expect.not_regular",
     "{file} is not a regular file (a folder, pipe or device): an \"expect file\" step reads only "
     "files"},
    {"stand.expect.too_large",
     "{file} is larger than {mib} MiB, larger than any settings file: an \"expect file\" step "
     "reads at most that"},
    {"stand.expect.cannot_read", "cannot read {file} for an \"expect file\" step: {why}"},

    // The picture of a run, drawn by the stand and the preview page.
    {"picture.no_channel_on",
     "No channel is on: every channel has a slot setting outside 0 to 255."},
    {"picture.no_frame", "The run has no frame."},
    {"picture.no_frame_in_window", "No frame lies in the window drawn."},
    // A channel's panel: its title ({description}: what the channel does,
    // as check.channel_on and check.channel_off.* say it), its lines' legends
    // and its value axis.
    {"picture.title.power_notch", "Power notch: {description}"},
    {"picture.title.brake_notch", "Brake notch: {description}"},
    {"picture.title.first_relay", "First relay: {description}"},
    {"picture.title.second_relay", "Second relay: {description}"},
    {"picture.legend.power_handle", "power handle (SetPower)"},
    {"picture.legend.brake_handle", "brake handle (SetBrake)"},
    {"picture.legend.input", "slot {slot} (input)"},
    {"picture.legend.shown", "slot {slot} (shown)"},
    {"picture.axis.notch", "notch"},
    {"picture.axis.value", "value"},
    {"picture.axis.position", "position"},
    {"picture.axis.time", "clock time (s)"},
    // The doors and the reverser as the host handed them.
    {"picture.doors.title", "Doors: the module returns the reverser only while they are closed"},
    {"picture.doors.legend", "doors, as the host hands them (DoorOpen, DoorClose)"},
    {"picture.doors.open", "open"},
    {"picture.doors.closed", "closed"},
    {"picture.reverser.title",
     "Reverser: as the host hands it, and as the module returns it (0 while the doors are open)"},
    {"picture.reverser.legend_handed", "reverser handle (SetReverser)"},
    {"picture.reverser.legend_returned", "reverser returned (Elapse)"},
    // The markers where a slot steps back, their legend and tooltips.
    {"picture.steps_back.legend", "steps back to an older value"},
    {"picture.steps_back.at", "steps back at {time} s"},
    {"picture.steps_back.times", "steps back {count} times, {from} s to {to} s"},
    // Where the clock was set back.
    {"picture.clock_back", "clock back {from} s \u2192 {to} s"},
    {"picture.clock_set_back.one", "clock set back once here"},
    {"picture.clock_set_back.other", "clock set back {count} times here"},
    // Unmet expectations, under the heading ({what}: the stand's words).
    {"picture.unmet.at", "Unmet at {time} s: {what}"},
    {"picture.unmet.before_any_frame", "Unmet before any frame: {what}"},
    {"picture.unmet.more.one", "and 1 more unmet expectation, marked in red"},
    {"picture.unmet.more.other", "and {count} more unmet expectations, marked in red"},

    // Why a file the tools read cannot be read, after "cannot read FILE: ".
    {"file.missing", "there is no such file"},
    {"file.folder", "it is a folder"},
    {"file.not_regular", "it is not a regular file (a pipe, a device or a socket)"},
    {"file.path_not_utf8", "the path is not UTF-8"},
    {"file.error_number", "error {number}"},

    // The settings check. A finding, its severities and the count of those
    // not listed.
    {"check.finding", "{where}: {severity}: {message}"},
    {"check.severity.error", "error"},
    {"check.severity.warning", "warning"},
    {"check.severity.note", "note"},
    {"check.more_findings.one",
     "1 more finding like the {shown} above, from this line on, is not listed"},
    {"check.more_findings.other",
     "{count} more findings like the {shown} above, from this line on, are not listed"},
    // A finding of several clauses: each clause is a message of its own,
    // joined by these. English joins them as one sentence, Japanese as
    // sentences in a row; {then} follows from {first}, {why} explains {what}.
    {"check.join.then", "{first}; {then}"},
    {"check.join.because", "{what}: {why}"},
    // Lists of names: "A, B and C" is and_head(A, and_pair(B, C)).
    {"check.list.and_pair", "{first} and {second}"},
    {"check.list.and_head", "{first}, {rest}"},
    // What each kind of setting holds, as the key table says it, and what to
    // write for a value the check cannot tell.
    {"check.kind.slot", "panel slot, 0 to 255 (anything else: off)"},
    {"check.kind.keep", "keep count (-1: keep all)"},
    {"check.kind.delay", "delay, ms"},
    {"check.kind.interval", "sampling interval, ms (0 or less: every frame)"},
    {"check.whole_number.slot",
     "write a whole number: the panel slot, 0 to 255 (anything else: off; the default is "
     "{default})"},
    {"check.whole_number.keep",
     "write a whole number: the keep count (-1: keep all; the default is {default})"},
    {"check.whole_number.delay", "write a whole number: the delay, ms (the default is {default})"},
    {"check.whole_number.interval",
     "write a whole number: the sampling interval, ms (0 or less: every frame; the default is "
     "{default})"},
    {"check.write", "write {fix}"},
    // Lines.
    {"check.before_first_section.unknown_key",
     "'{line}' comes before the first [section], so it is ignored; remove it, or put it under "
     "the section it belongs to"},
    {"check.before_first_section.known_key",
     "'{line}' comes before the first [section], so it is ignored: put it under {sections}"},
    {"check.setting_after_header",
     "the text after ']' is ignored: '{text}' is lost; put it on a line of its own below the "
     "header"},
    {"check.text_after_header",
     "the text after ']' ('{text}') is not read, which changes nothing; a note is clearer on a "
     "line of its own, starting with ';'"},
    {"check.section_again",
     "[{section}] appears again (first on line {first}): only the first is read, so the keys "
     "below this one are ignored; move them into the first"},
    {"check.unknown_section",
     "unknown section [{name}]: its keys are ignored (the module reads {sections})"},
    {"check.unknown_section.near",
     "unknown section [{name}]: its keys are ignored (the module reads {sections}); did you mean "
     "[{nearest}]?"},
    {"check.unknown_section.near_read",
     "unknown section [{name}]: its keys are ignored (the module reads {sections}); did you mean "
     "[{nearest}]? It is on line {line} already, and only the first is read: move these keys "
     "into it"},
    {"check.header_without_bracket.fix",
     "'{line}' lacks its closing ']', so it is no section header and the lines below still "
     "belong to no section it reads; write {fix}"},
    {"check.header_without_bracket.no_fix",
     "'{line}' lacks its closing ']', so it is no section header and the lines below still "
     "belong to no section it reads; {whole} would be no section the module reads either"},
    {"check.header_without_bracket.in_section_fix",
     "'{line}' lacks its closing ']', so it is no section header and the lines below still "
     "belong to [{section}]; write {fix}"},
    {"check.header_without_bracket.in_section_no_fix",
     "'{line}' lacks its closing ']', so it is no section header and the lines below still "
     "belong to [{section}]; {whole} would be no section the module reads either"},
    {"check.key_again",
     "{key} appears again in [{section}] (first on line {first}): only the first is read; remove "
     "this line or change the first"},
    {"check.read_in_wrong_section",
     "{key} is read here as [{section}]'s, not [{meant}]'s (the header on line {header} lacks "
     "its ']')"},
    {"check.key_of_other_sections",
     "{key} is not read in [{section}], so it is ignored: it belongs in {sections}"},
    {"check.key_of_other_sections.below_broken_header",
     "{key} is not read in [{section}], so it is ignored: it belongs in {sections} (the header "
     "on line {header} lacks its ']')"},
    // A key line with something else than '=' between key and value; then
    // where the key belongs, or what to write.
    {"check.sign.colon",
     "'{line}' uses ':' where the file needs '=', so the module takes the whole line for a key "
     "it does not know and ignores it"},
    {"check.sign.full_width_colon",
     "'{line}' uses a full-width '\uFF1A' where the file needs '=', so the module takes the "
     "whole line for a key it does not know and ignores it"},
    {"check.sign.full_width_equals",
     "'{line}' uses a full-width '\uFF1D' where the file needs the ASCII '=', so the module takes "
     "the whole line for a key it does not know and ignores it"},
    {"check.sign.blank",
     "'{line}' has no '=' between {key} and its value, so the module takes the whole line for a "
     "key it does not know and ignores it"},
    {"check.sign.belongs_elsewhere",
     "{key} is not read in [{section}] either: it belongs in {sections}"},
    {"check.sign.write_key", "write {key}= and the value"},
    {"check.unknown_key",
     "unknown key '{name}' in [{section}] is ignored; the keys of [{section}] are {keys}"},
    {"check.unknown_key.near",
     "unknown key '{name}' in [{section}] is ignored; did you mean {nearest}?"},
    {"check.unknown_key.near_fix",
     "unknown key '{name}' in [{section}] is ignored; did you mean {nearest}? Write {fix}"},
    {"check.unknown_key.near_read",
     "unknown key '{name}' in [{section}] is ignored; did you mean {nearest}? It is on line "
     "{line} already, and only the first is read"},
    {"check.bytes_not_utf8",
     "bytes that are not UTF-8 are shown by their number, as <0x82>: if the file was saved in a "
     "code page, name it to see the characters typed (marovane-settings check --codepage 932 "
     "for Japanese Shift-JIS, 1252 for Western European)"},
    {"check.utf8_mark.hides_section",
     "the file starts with a UTF-8 byte-order mark, which Windows reads as part of this line: "
     "[{section}] is then no header there, and on Windows the module reads none of its keys and "
     "runs on the values it held (the defaults) instead (Wine skips the mark and reads them); "
     "save the file as ANSI or as UTF-16 LE (in Notepad: Save As, Encoding)"},
    {"check.utf8_mark.line_1",
     "the file starts with a UTF-8 byte-order mark, which Windows reads as part of line 1 (Wine "
     "skips it); that changes nothing here, but a section header on line 1 would be lost on "
     "Windows: save the file as ANSI or as UTF-16 LE (in Notepad: Save As, Encoding)"},
    // Values: what the module reads, then why, then what to write.
    {"check.no_value", "{key} has no value, so it keeps the value it holds ({held})"},
    {"check.no_equals", "{key} has no '=', so it keeps the value it holds ({held})"},
    {"check.equals_too_many",
     "one '=' too many: {key}={written} reads as {reads}, as the value starts with '='"},
    {"check.no_number", "{key}={written} holds no number, so it reads as 0"},
    {"check.wrapped",
     "{number} does not fit in 32 bits, so {key} reads as {reads}; write a number from "
     "-2147483648 to 2147483647"},
    {"check.too_large",
     "{key}={written} reads as {reads}, and what it means is more than the module can hold (at "
     "most 2147483647)"},
    {"check.too_large.time",
     "{key}={written} reads as {reads}, and what it means is more than the module can hold (at "
     "most 2147483647 ms, about 24.8 days)"},
    {"check.text_after_number",
     "the text after the number is ignored: {key}={written} reads as {reads}"},
    {"check.if_meant_else", "if {reads} is meant, write {fix}, else {otherwise}"},
    // {meant}: the value meant, with its unit where the author gave one ("0.4 s").
    {"check.misread.not_meant", "{key}={written} reads as {reads}, not {meant}"},
    {"check.misread.read", "{key}={written} reads as {reads}"},
    {"check.misread.unit_not_meant",
     "{key}={written} reads as {reads} (milliseconds), not {meant}"},
    {"check.misread.unit_read", "{key}={written} reads as {reads} (milliseconds)"},
    {"check.misread.upper_hex", "hexadecimal needs a lower-case x"},
    {"check.misread.full_width", "its digits are full-width ones, which the module does not read"},
    {"check.misread.look_alike",
     "the letter {letter} is no digit to the module, which stops reading there"},
    {"check.misread.separator.sign", "reading stops at the '{sign}'"},
    {"check.misread.separator.space", "reading stops at the space"},
    {"check.misread.separator.apostrophe", "reading stops at the apostrophe"},
    {"check.misread.separator.no_break_space", "reading stops at the no-break space {sign}"},
    {"check.misread.separator.thin_space", "reading stops at the thin space {sign}"},
    {"check.misread.decimal_comma",
     "the module reads whole numbers only and stops at the '{sign}'"},
    {"check.misread.fraction",
     "the module reads whole numbers only and drops the part after '{sign}'"},
    {"check.misread.exponent", "the module reads plain whole numbers only, without an exponent"},
    {"check.misread.wide_sign", "the full-width '{sign}' is no sign the module reads"},
    {"check.misread.unit", "{key} is in milliseconds"},
    {"check.flaw.negative_delay", "a negative delay acts like 0: write {fix}"},
    {"check.flaw.no_slot", "{meant} names no panel slot either (0 to 255): write the slot"},
    {"check.flaw.shorter_than_frame",
     "{meant} ms is shorter than one frame (about {frame} ms): write 0 for none, or {frame} or "
     "more"},
    {"check.flaw.keeps_all",
     "a negative count keeps every change, and the queue grows for as long as the train runs: "
     "write a count of 0 or more"},
    {"check.as_meant.unit",
     "{key}={written} reads as {reads}, as meant, but the unit is not written: {key} is always "
     "in milliseconds"},
    {"check.as_meant.point",
     "{key}={written} reads as {reads}, as meant, but the '.' is not needed"},
    {"check.as_meant.note",
     "the text after the number is part of the value (the file has no comments); {key} reads as "
     "{reads} only because reading stops there; put the note on a line of its own"},
    {"check.as_meant.note_fix",
     "the text after the number is part of the value (the file has no comments); {key} reads as "
     "{reads} only because reading stops there; write {fix} and put the note on a line of its "
     "own"},
    {"check.shorter_than_frame",
     "{key} {value} is shorter than one frame (about {frame} ms): {key} is in milliseconds; for "
     "{value} s write {fix}"},
    {"check.shorter_than_frame.as_meant",
     "{key} {value} ms is shorter than one frame (about {frame} ms), and {key} is always in "
     "milliseconds; write 0 for none, or {frame} or more"},
    // The channels: their names and sources, as the sentences below name
    // them, and what each does.
    {"check.channel.power_notch", "power notch"},
    {"check.channel.brake_notch", "brake notch"},
    {"check.channel.first_relay", "first relay"},
    {"check.channel.second_relay", "second relay"},
    {"check.handle.power", "power handle"},
    {"check.handle.brake", "brake handle"},
    {"check.slot", "slot {slot}"},
    // {lag}: "0.5" or "0.5-0.8", seconds.
    {"check.channel_on", "{from} -> slot {output}: {lag} s late, updates every {step} ms"},
    {"check.channel_on.every_frame", "{from} -> slot {output}: {lag} s late, updates every frame"},
    {"check.channel_off.one", "off: {key} {value} names no panel slot (0 to 255)"},
    {"check.channel_off.two",
     "off: {key} {value} and {other} {other_value} name no panel slot (0 to 255)"},
    {"check.relay_half_off",
     "the {channel} is off: {bad} {bad_value} names no panel slot (0 to 255) while {good} "
     "{good_value} does; write {bad}=N with the slot, or {good}=999 to leave it off"},
    {"check.slot_outside",
     "{key} {value} is outside 0 to 255, so the {channel} is off; write a slot from 0 to 255, or "
     "{fix} to turn it off on purpose"},
    {"check.copies_onto_itself",
     "the {channel} copies slot {slot} onto itself: at every sampling it re-reads its own "
     "delayed output; give {key} another slot unless that is what you want"},
    {"check.negative_delay",
     "{key} {value} is negative: it acts like 0 while the clock runs forward; write {fix}"},
    {"check.interval_longer",
     "{interval} {interval_value} is longer than {delay} {delay_value}: the {channel} updates "
     "only every {step} ms, so a change shows {lag_min} to {lag_max} s late, more from the steps "
     "than from the delay; a shorter {interval} smooths it"},
    {"check.interval_longer.advised",
     "{interval} {interval_value} is longer than {delay} {delay_value}: the {channel} updates "
     "only every {step} ms, so a change shows {lag_min} to {lag_max} s late, more from the steps "
     "than from the delay; a shorter {interval} smooths it: write {fix} or less"},
    {"check.keeps_all",
     "{key} {value} keeps every change: the {channel}'s queue grows for as long as the train "
     "runs; write {fix} to keep it short"},
    {"check.off_because", "{finding} (the {channel} is off for now, because of line {line})"},
    {"check.same_output_slot",
     "the {first} and the {later} both write slot {slot}: the {later}'s value wins every frame, "
     "since it runs later; give one of them another slot"},
    {"check.every_channel_off",
     "every channel is off (no {notch_slots} or {relay_slots} pair names a panel slot, 0 to "
     "255), so the module writes nothing on the panel; set one to a slot to turn its channel on"},
    // What the cab shows of a channel that steps back or skips (foresight.h):
    // what the slot does, then when.
    {"check.cab.value.back_one", "steps back to an older value for one frame"},
    {"check.cab.value.back_many", "steps back to an older value for up to {frames} frames"},
    {"check.cab.value.back_one_skips",
     "steps back to an older value for one frame and skips values it never shows"},
    {"check.cab.value.back_many_skips",
     "steps back to an older value for up to {frames} frames and skips values it never shows"},
    {"check.cab.value.skips", "skips values it never shows"},
    {"check.cab.value.every", "{what}, about every {period} while slot {slot} keeps changing"},
    {"check.cab.value.in_a_row",
     "{what} when slot {slot}, after holding still, changes {count} times in a row, one sampling "
     "({apart} ms) apart"},
    {"check.cab.notch.back_one", "steps back to an older notch for one frame"},
    {"check.cab.notch.back_many", "steps back to an older notch for up to {frames} frames"},
    {"check.cab.notch.back_one_skips",
     "steps back to an older notch for one frame and skips notches it never shows"},
    {"check.cab.notch.back_many_skips",
     "steps back to an older notch for up to {frames} frames and skips notches it never shows"},
    {"check.cab.notch.skips", "skips notches it never shows"},
    {"check.cab.notch.every", "{what}, about every {period} while the {handle} keeps moving"},
    {"check.cab.notch.in_a_row",
     "{what} when the {handle}, after resting, moves {count} times in a row, one sampling "
     "({apart} ms) apart"},
    {"check.step_back", "the {channel}'s slot {slot} {cab}"},
    {"check.step_back.write", "write {fix}, or -1 to keep every change"},
    {"check.step_back.write_all", "write {fix} to keep every change"},
    {"check.step_back.add", "add {key} under [{section}]: {line}, or -1 to keep every change"},
    {"check.step_back.add_all", "add {key} under [{section}]: {line} to keep every change"},
    {"check.step_back.or_delay", "or, keeping {keep}, Delay {delay} does as well"},
    {"check.step_back.or_interval", "or, keeping {keep}, Interval {interval} does as well"},
    {"check.step_back.report", "slot {slot} {cab} ({fix} avoids it)"},

    // The preview page (web/): its own words, which it asks for by name
    // (web/page_text.js lists every name it says, with its placeholders).
    // What a kind of setting holds, the findings and the channels it says
    // with the check's words above.
    {"page.title", "Marovane {version}: try settings live"},
    {"page.heading", "Marovane preview"},
    {"page.tagline",
     "version {version}: the module's own code, running in this page. Nothing leaves your "
     "computer."},
    // The language switch's label, said in every language side by side.
    {"page.language", "Language"},
    // The settings file: reading it, saving it, and what the page shows.
    {"page.settings_file", "Settings file"},
    {"page.drop", "Drop your Marovane.ini here, or"},
    {"page.file_label", "settings file to read"},
    {"page.defaults", "Start from the defaults"},
    {"page.save_new", "Save a new Marovane.ini"},
    {"page.save_file", "Save {file} with your changes"},
    {"page.saves_new",
     "Save downloads a new Marovane.ini with these values, as the module creates one. Your "
     "browser puts it in its downloads folder: move it beside Marovane.dll, in place of any "
     "Marovane.ini there."},
    {"page.saves_file",
     "Save downloads your file with only the numbers you changed: the notes after them, "
     "comments, other lines, order, line ends and encoding stay as they are. Your browser puts "
     "it in its downloads folder (renamed, if a file of that name is there): move it back beside "
     "the module's DLL, under its old name, in place of the old file."},
    // {file}: a file's name, in bold.
    {"page.showing_example",
     "Showing the worked example {file}: the power and brake notch indicators. Drop your own "
     "file, or start from the defaults."},
    {"page.showing_file", "Showing {file}."},
    {"page.showing_defaults", "Showing the defaults: every channel is off until a slot is set."},
    // What is shown, by name, in the picture's heading and in a refusal.
    {"page.example_name", "Marovane.ini of the power-and-brake example"},
    {"page.defaults_name", "the defaults"},
    // {showing}: one of the three above; {changes}: page.change in a list.
    {"page.change", "[{section}] {key} {from} \u2192 {to}"},
    {"page.changes.one", "{showing} One value differs from it: {change}."},
    {"page.changes.other", "{showing} {count} values differ from it: {changes}."},
    {"page.changes.one_not_saved", "{showing} One value differs from it: {change}. Not saved yet."},
    {"page.changes.other_not_saved",
     "{showing} {count} values differ from it: {changes}. Not saved yet."},
    {"page.changed_heading.one", "{name}, with 1 change"},
    {"page.changed_heading.other", "{name}, with {count} changes"},
    // Refusals and failures, at the top of the picture. {size}, {limit}:
    // page.bytes, page.bytes_mib or one of the two after it (in Japanese,
    // words beside which a particle takes no space).
    {"page.bytes", "{count} bytes"},
    {"page.bytes_mib", "{count} bytes ({mib} MiB)"},
    // A size that rounds to a whole MiB without being one, never said as
    // the whole MiB (beside the limit, it would read as the limit).
    {"page.bytes_over_mib", "{count} bytes (just over {mib} MiB)"},
    {"page.bytes_under_mib", "{count} bytes (just under {mib} MiB)"},
    {"page.too_large",
     "{file} is {size}, and the page reads settings files of up to {limit} (a settings file is "
     "a few hundred bytes): nothing was read. Still showing {showing}."},
    {"page.save_too_large",
     "{file} was not saved: with your changes it would be {size}, more than the {limit} the "
     "page reads back. Remove lines the module does not read, then save again."},
    // A file chosen that the browser cannot hand over; {why}: one of
    // page.read_why.*, or the browser's own words.
    {"page.cannot_read",
     "{file} cannot be read ({why}): nothing was read. Still showing {showing}; choose the file "
     "again to read it."},
    {"page.read_why.gone", "it is no longer where it was chosen"},
    {"page.read_why.changed", "it changed, or may no longer be read, since it was chosen"},
    {"page.module_stopped",
     "The module stopped ({why}); it is being started again with your values."},
    {"page.module_restarted", "The module was started again with your values."},
    {"page.cannot_restart", "The module cannot start again: {why}; reload the page."},
    {"page.dismiss", "dismiss"},
    {"page.timing", "{frames} frames run and drawn in {ms} ms"},
    // The settings' boxes.
    {"page.unit.ms", "ms"},
    {"page.unit.s", "s"},
    {"page.less", "{key}: {step} less"},
    {"page.more", "{key}: {step} more"},
    {"page.steps_help",
     "\u2212 and + beside a value, or the arrow keys in its box, step it by 1, or by 10 ms for "
     "delays and intervals; with Shift, the arrow keys step ten times as far."},
    // A setting's help: {kind} is what the key table says of its kind
    // (check.kind.*), then the page says more.
    {"page.help.slot",
     "{kind}; one slot off, such as the default 999, turns its whole channel off"},
    {"page.help.keep",
     "{kind}: how many sampled changes the channel holds before it drops the oldest that are "
     "due; some counts make the cab step back to an older value for a frame (marked \u25BC in the "
     "picture)"},
    {"page.help.delay", "{kind}: how late a change shows"},
    {"page.help.interval", "{kind}: how often the source is sampled"},
    {"page.help.slider", "{help}; the slider reaches {max} ms, the box any value"},
    {"page.slider_label", "{section} {key}, milliseconds"},
    // What the module reads of a box, when not what it holds; two of them
    // are joined by check.join.then.
    {"page.reads.empty", "empty: the module keeps the value it holds, {value}"},
    {"page.reads.nothing", "holds no number: the module reads 0"},
    {"page.reads.wrapped", "beyond 32 bits: the module reads {value}"},
    {"page.reads.other", "the module reads {value}"},
    {"page.reads.slot_off", "outside 0 to 255: this channel is off"},
    // What the driver and the cab do.
    {"page.driving", "What the driver and the cab do"},
    {"page.run_length", "run length"},
    {"page.run_help", "1 to {longest} seconds of clock time, a frame every {period} ms"},
    {"page.run.not_number", "not a number of seconds: runs {seconds} s"},
    {"page.run.longest", "runs {seconds} s, the longest run"},
    {"page.run.shortest", "runs {seconds} s, the shortest run"},
    {"page.power_notches", "power notches"},
    {"page.brake_notches", "brake notches"},
    {"page.notches_help",
     "notches: \"seconds=notch\" steps, each held until the next, such as 2=1 4.5=3"},
    {"page.step_unread", "cannot read \"{part}\": write seconds=notch, such as 2=1"},
    {"page.notch_beyond", "notch {notch} lies beyond 32 bits, which no handle gives"},
    // After the first few problems of a long list, the rest counted.
    {"page.more_problems.one", "1 more part is left out as well"},
    {"page.more_problems.other", "{count} more parts are left out as well"},
    {"page.no_relay",
     "no relay is on: give a relay an InputIndex and an OutputIndex from 0 to 255 to shape its "
     "input here"},
    // {input}: page.input_slot, in bold; the relays by check.channel.*.
    {"page.input_slot", "input slot {slot}"},
    {"page.input.one", "{input}, read by the {channel}"},
    {"page.input.shared", "{input}, read by the {first} and the {second}: one source for both"},
    // A relay's input slot that a channel of the module writes: no shape.
    {"page.input.written",
     "{input}, read by the {channel}: the {writer} writes it, so the relay follows that channel"},
    {"page.input.written_shared",
     "{input}, read by the {first} and the {second}: the {writer} writes it, so both follow that "
     "channel"},
    {"page.shape", "shape"},
    {"page.shape.ramp", "ramp"},
    {"page.shape.steps", "steps"},
    {"page.step_count", "steps"},
    {"page.value_from", "value from"},
    {"page.value_to", "value to"},
    {"page.time_from", "from"},
    {"page.time_to", "to"},
    {"page.shape_reads.nothing", "holds no number: 0"},
    {"page.shape_reads.wrapped", "beyond 32 bits: reads {value}"},
    {"page.shape_reads.other", "reads {value}"},
    {"page.time_not_number", "a time is not a number of seconds"},
    // The window of the picture.
    {"page.window", "Window"},
    {"page.whole", "whole run"},
    {"page.zoom_in", "zoom in"},
    {"page.zoom_out", "zoom out"},
    {"page.window_help",
     "zooming keeps the middle of the window shown; a click on the picture moves the window's "
     "middle there"},
    // The channels: a line each under the picture; in the picture's label
    // and title said one after another, joined by check.join.then.
    {"page.channel", "{channel}: {words}"},
    {"page.channel.said", "{channel}: {words}"},
    {"page.channel.said_foresight", "{channel}: {words} ({foresight})"},
    {"page.picture_label", "{heading}, {from}-{to} s: {words}"},
    {"page.picture_title", "{heading}: {words}"},
    // The settings check: a file's findings are said by check.finding.
    {"page.values_now", "For the values now:"},
    {"page.finding", "{severity}: {message}"},
    {"page.clean", "{file}: no error or warning"},
};

}  // namespace lang
