/*
 * Turns scenario text into a Scenario, a list of Steps, one line at a time. LoadScenario reads a
 * file in 64 KiB chunks and ParseScenario splits text in memory; both hand whole lines to Parser.
 * Parser cuts each line into words, drops everything from a word starting with '#', and gathers
 * the lines of a block up to "end". Step reads any "at" and "on" prefixes and passes the rest
 * through Words to ParseAction or ParseExpectation. Every bad word throws ScenarioError, prefixed
 * by the scenario name and line, and the step count and estimated bytes held are capped.
 */
#include "scenario.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "abi/host_abi.h"
#include "tools/common/files.h"
#include "tools/common/paths.h"
#include "tools/common/words.h"
#include "tools/lang/lang.h"

namespace stand {
namespace {

using tools::Echo;

// "2s", "1.5 s", "250ms": the milliseconds an author likely meant.
std::optional<int64_t> MillisecondsMeant(const std::string& word) {
  // The unit must follow the number directly and be exactly "s", "sec" or "ms": "1.5s" gives 1.5 *
  // 1000 = 1500, "250ms" gives 250, and "2min" gives nothing. The 1e12 bound keeps the rounded
  // result within int64_t.
  char* end = nullptr;
  const double number = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || !std::isfinite(number) || std::abs(number) > 1e12) return std::nullopt;
  const std::string unit = end;
  const double scale = unit == "s" || unit == "sec" ? 1000 : unit == "ms" ? 1 : 0;
  if (scale == 0) return std::nullopt;
  return static_cast<int64_t>(std::llround(number * scale));
}

// What a string holds apart from itself.
size_t HeapOf(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

// The bytes a step holds, itself included.
size_t HeldBy(const Action& action) {
  // The action lives inside its Step, so the Step's own size is the base, and only heap storage
  // reached from the action is added.
  size_t held = sizeof(Step);
  if (const auto* write = std::get_if<WriteSettings>(&action)) held += HeapOf(write->bytes);
  if (const auto* trace = std::get_if<Trace>(&action))
    held += trace->slots.capacity() * sizeof(int);
  if (const auto* command = std::get_if<ExpectCommand>(&action)) {
    held += command->fields.capacity() * sizeof(command->fields[0]);
    for (const auto& field : command->fields) held += HeapOf(field.first);
  }
  if (const auto* file = std::get_if<ExpectFile>(&action)) {
    // The What of an ExpectFile is allocated apart from the step, so its own size is counted along
    // with its strings.
    const ExpectFile::What& w = *file->what;
    held += sizeof w + HeapOf(w.name) + HeapOf(w.section) + HeapOf(w.key) + HeapOf(w.bytes);
  }
  return held;
}

// One line's words, read front to back; every read checks what it finds.
// `what` names the word a read wants, as the messages say it.
class Words {
 public:
  Words(std::vector<std::string> words, std::string where)
      : words_(std::move(words)), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw ScenarioError(where_ + message);
  }

  bool Done() const { return next_ == words_.size(); }
  // Only valid when Done() is false; every caller checks first.
  const std::string& Peek() const { return words_[next_]; }

  // When the line has run out, the message shows the whole line and names the word that was
  // wanted.
  std::string Word(lang::Msg what) {
    if (Done()) Fail(lang::Say("stand.scenario.lacks", {{"line", Line()}, {"what", Say(what)}}));
    return words_[next_++];
  }

  // The word Peek() has seen.
  void Skip() { ++next_; }

  void Expect(const char* word) {
    if (Done()) {
      Fail(lang::Say("stand.scenario.expected_at_end", {{"word", word}, {"line", Line()}}));
    }
    if (words_[next_] != word) {
      Fail(lang::Say("stand.scenario.expected_before",
                     {{"word", word}, {"next", Echo(Peek())}, {"line", Line()}}));
    }
    ++next_;
  }

  // Accepts what ParseNumber does: decimal or 0x hexadecimal, with an optional minus.
  int32_t Number(lang::Msg what) {
    const std::string word = Word(what);
    const std::optional<int32_t> n = ParseNumber(word);
    if (!n) {
      Fail(lang::Say("stand.scenario.not_a_number", {{"word", Echo(word)}, {"what", Say(what)}}));
    }
    return *n;
  }

  // A clock time, or a span of one, in milliseconds.
  int32_t Time(lang::Msg what) {
    const std::string word = Word(what);
    const std::optional<int32_t> n = ParseNumber(word);
    if (n) return *n;
    if (const std::optional<int64_t> ms = MillisecondsMeant(word)) {
      Fail(lang::Say("stand.scenario.not_a_time.meant",
                     {{"word", Echo(word)}, {"what", Say(what)}, {"ms", *ms}}));
    }
    Fail(lang::Say("stand.scenario.not_a_time", {{"word", Echo(word)}, {"what", Say(what)}}));
  }

  // Slots run from 0 to kPanelSlots - 1; the number is parsed before the range check, so "abc"
  // fails as not a number.
  int Slot() {
    const int32_t slot = Number("stand.what.slot");
    if (slot < 0 || slot >= kPanelSlots) {
      Fail(lang::Say("stand.scenario.no_such_slot", {{"slot", slot}}));
    }
    return slot;
  }

  // Leftover words fail, and the message shows the words read up to that point.
  void End() {
    if (!Done()) {
      Fail(lang::Say("stand.scenario.unexpected", {{"word", Echo(Peek())}, {"before", Before()}}));
    }
  }

  // The line's words as an author reads them: cut, and control characters
  // shown.
  std::string Line() const { return Join(0, words_.size()); }

 private:
  static std::string Say(lang::Msg what) { return lang::Say(what); }
  std::string Before() const { return Join(0, next_); }
  std::string Join(size_t from, size_t to) const {
    std::string out;
    // Each word is cut to 300 characters, and no more words are added once the text reaches 300,
    // so a very long line yields at most about 600 characters.
    for (size_t i = from; i < to && out.size() < 300; ++i) {
      out += (i > from ? " " : "") + words_[i].substr(0, 300);
    }
    return Echo(out);
  }

  std::vector<std::string> words_;
  std::string where_;
  size_t next_ = 0;
};

// Does the action this line starts take a block of lines up to "end"?
bool TakesBlock(const std::vector<std::string>& w) {
  // Steps past "at X" and "on Y" pairs. For example, "at 100 settings" stops at i = 2 with three
  // words, so it takes a block. "settings delete" has a word after the verb and takes none, and
  // "expect file NAME bytes" must be exactly those four words after any prefixes.
  size_t i = 0;
  while (i + 1 < w.size() && (w[i] == "at" || w[i] == "on")) i += 2;
  if (i >= w.size()) return false;
  if (w[i] == "settings" || w[i] == "cwd-settings") return i + 1 == w.size();
  return w.size() == i + 4 && w[i] == "expect" && w[i + 1] == "file" && w[i + 3] == "bytes";
}

SettingsFile FileOf(const std::string& verb) {
  // Only called with "settings" or "cwd-settings"; any other word maps to the current folder's
  // file.
  return verb == "settings" ? SettingsFile::Module : SettingsFile::CurrentFolder;
}

Action ParseExpectation(Words& w, std::string& block) {
  const std::string what = w.Word("stand.what.expectation");
  if (what == "slot") {
    const int slot = w.Slot();
    w.Expect("is");
    // "untouched" gives an ExpectSlot with no value; otherwise a number must follow "is".
    if (!w.Done() && w.Peek() == "untouched") {
      w.Skip();
      return ExpectSlot{slot, std::nullopt};
    }
    return ExpectSlot{slot, w.Number("stand.what.expected_or_untouched")};
  }
  if (what == "panel") {
    w.Expect("untouched");
    return ExpectPanelUntouched{};
  }
  if (what == "command") {
    // At least one field is required. Fields may repeat, and each is one of four names followed by
    // a number.
    ExpectCommand c;
    if (w.Done()) w.Fail(lang::Say("stand.scenario.command_needs_field"));
    while (!w.Done()) {
      const std::string field = w.Word("stand.what.command_field");
      if (field != "brake" && field != "power" && field != "reverser" && field != "constant") {
        w.Fail(lang::Say("stand.scenario.unknown_command_field", {{"word", Echo(field)}}));
      }
      c.fields.emplace_back(field, w.Number("stand.what.field_value"));
    }
    return c;
  }
  if (what == "version") return ExpectVersion{w.Number("stand.what.version")};
  if (what == "file") {
    auto f = std::make_unique<ExpectFile::What>();
    f->name = w.Word("stand.what.file");
    const std::string state = w.Word("stand.what.file_state");
    ExpectFile::State kind = ExpectFile::State::Exists;
    if (state == "exists") {
      kind = ExpectFile::State::Exists;
    } else if (state == "missing") {
      kind = ExpectFile::State::Missing;
    } else if (state == "directory") {
      kind = ExpectFile::State::Directory;
    } else if (state == "holds") {
      kind = ExpectFile::State::Holds;
      f->section = w.Word("stand.what.section");
      f->key = w.Word("stand.what.key");
      w.Expect("=");
      f->value = w.Number("stand.what.expected");
    } else if (state == "bytes") {
      kind = ExpectFile::State::Bytes;
      f->bytes = std::move(block);
    } else {
      w.Fail(lang::Say("stand.scenario.unknown_file_expectation", {{"word", Echo(state)}}));
    }
    return ExpectFile{kind, std::move(f)};
  }
  w.Fail(lang::Say("stand.scenario.unknown_expectation", {{"word", Echo(what)}}));
}

Action ParseAction(Words& w, std::string& block) {
  const std::string verb = w.Word("stand.what.step");
  if (verb == "load") return Load{};
  if (verb == "thread") return Thread{};
  if (verb == "call") {
    const std::string name = w.Word("stand.what.entry_point");
    // The entry's index in kEntryPoints becomes Call::entry, the same order the runner keeps its
    // entry points in.
    const auto* entry = std::find_if(std::begin(kEntryPoints), std::end(kEntryPoints),
                                     [&](const EntryPoint& e) { return name == e.name; });
    if (entry == std::end(kEntryPoints)) {
      w.Fail(lang::Say("stand.scenario.no_entry_point", {{"name", Echo(name)}}));
    }
    Call c{static_cast<int>(entry - kEntryPoints), 0};
    // Every entry point with arguments takes one number from a scenario: the
    // clock time for Elapse, the brake notches of a vehicle, a beacon's type.
    const EntryShape shape = entry->shape;
    // Frame-shaped entries take a clock time, Nothing and Version take no word, and every other
    // shape takes one number.
    if (shape == EntryShape::Frame) {
      c.arg = w.Time("stand.what.clock_time");
    } else if (shape != EntryShape::Nothing && shape != EntryShape::Version) {
      c.arg = w.Number("stand.what.argument");
    }
    return c;
  }
  if (verb == "frame") return Frame{w.Time("stand.what.frame_time")};
  if (verb == "frames") {
    // First time, last time and step, in that order. A step of zero or less would never advance,
    // so it is refused here.
    Frames f{w.Time("stand.what.first_time"), w.Time("stand.what.last_time"),
             w.Time("stand.what.frame_step")};
    if (f.every <= 0) w.Fail(lang::Say("stand.scenario.frames_step"));
    return f;
  }
  if (verb == "panel") {
    if (!w.Done() && w.Peek() == "fill") {
      w.Skip();
      return PanelFill{w.Number("stand.what.fill_value")};
    }
    const int slot = w.Slot();
    if (!w.Done() && w.Peek() == "ramps") {
      w.Skip();
      // Reads "panel S ramps A to B from T1 to T2"; T2 must be after T1, so the ramp never has
      // zero length.
      PanelRamp r{slot, w.Number("stand.what.first_value"), 0, 0, 0};
      w.Expect("to");
      r.last = w.Number("stand.what.last_value");
      w.Expect("from");
      r.from = w.Time("stand.what.start_time");
      w.Expect("to");
      r.to = w.Time("stand.what.end_time");
      if (r.to <= r.from) w.Fail(lang::Say("stand.scenario.ramp_ends"));
      return r;
    }
    w.Expect("=");
    return PanelSet{slot, w.Number("stand.what.value")};
  }
  if (verb == "settings" || verb == "cwd-settings") {
    // A bare "settings" line is the one form that opened a block, and its gathered text is moved
    // into the step.
    if (w.Done()) return WriteSettings{FileOf(verb), std::move(block)};
    const std::string what = w.Peek();
    w.Skip();
    if (what == "delete") return DeleteSettings{FileOf(verb)};
    if (what == "directory") return DirectoryAtSettings{FileOf(verb)};
    w.Fail(lang::Say("stand.scenario.unknown_settings_action", {{"word", Echo(what)}}));
  }
  if (verb == "trace") {
    Trace t;
    if (w.Done()) w.Fail(lang::Say("stand.scenario.trace_needs_slot"));
    while (!w.Done()) t.slots.push_back(w.Slot());
    return t;
  }
  if (verb == "expect") return ParseExpectation(w, block);
  w.Fail(lang::Say("stand.scenario.unknown_step", {{"word", Echo(verb)}}));
}

// The steps of a scenario, a line at a time; a block's lines are gathered
// up to its "end".
class Parser {
 public:
  explicit Parser(std::string name) : scenario_{std::move(name), {}} {}

  void Line(std::string_view line) {
    ++number_;
    // The '\r' is dropped so CRLF files parse. A block's lines are then stored with "\r\n" after
    // each, whatever the file used.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (block_) {
      // The closing line must be exactly "end": no spaces and no comment.
      if (line == "end") {
        Step(block_->line, std::move(block_->words), block_->text);
        block_.reset();
      } else {
        block_->text.append(line).append("\r\n");
      }
      return;
    }
    std::vector<std::string> words;
    for (size_t i = 0; i < line.size();) {
      if (std::isspace(static_cast<unsigned char>(line[i]))) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
      // A '#' only starts a comment at the start of a word; inside a word such as "a#b" it is
      // kept.
      if (line[i] == '#') break;
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
    if (words.empty()) return;
    if (TakesBlock(words)) {
      block_ = Block{number_, std::move(words), {}};
      return;
    }
    // A step without a block still needs a string to bind to; this one stays empty.
    std::string none;
    Step(number_, std::move(words), none);
  }

  Scenario Finish() {
    // A block left open at the end of the input is reported at the line that opened it.
    if (block_)
      throw ScenarioError(Where(scenario_.name, block_->line) + lang::Say("stand.scenario.no_end"));
    return std::move(scenario_);
  }

 private:
  struct Block {
    int line;
    std::vector<std::string> words;
    std::string text;
  };

  void Step(int number, std::vector<std::string> words, std::string& block) {
    Words w(std::move(words), Where(scenario_.name, number));
    // Checked before the line is parsed, so a scenario holds at most kMostSteps steps.
    if (scenario_.steps.size() == kMostSteps) {
      w.Fail(lang::Say("stand.scenario.too_many_steps", {{"most", kMostSteps}}));
    }
    // The Load action is only a placeholder until ParseAction replaces it.
    stand::Step step{number, std::nullopt, System::Any, Load{}};
    // The prefixes may come in either order, but each at most once.
    while (!w.Done() && (w.Peek() == "at" || w.Peek() == "on")) {
      const std::string prefix = w.Peek();
      w.Skip();
      if (prefix == "at") {
        if (step.at) w.Fail(lang::Say("stand.scenario.one_at"));
        step.at = w.Time("stand.what.at_time");
      } else {
        if (step.on != System::Any) w.Fail(lang::Say("stand.scenario.one_on"));
        const std::string system = w.Word("stand.what.system");
        if (system != "posix" && system != "windows") {
          w.Fail(lang::Say("stand.scenario.unknown_system", {{"word", Echo(system)}}));
        }
        step.on = system == "posix" ? System::Posix : System::Windows;
      }
    }
    step.action = ParseAction(w, block);
    w.End();
    // Checked after parsing, so an "at" on a Frames step fails only once the rest of the line is
    // known to be valid.
    if (step.at && std::holds_alternative<Frames>(step.action)) {
      w.Fail(lang::Say("stand.scenario.at_frames"));
    }
    // A running total over all steps so far, so the limit bounds the whole scenario and not a
    // single line.
    held_ += HeldBy(step.action);
    if (held_ > kMostHeld) {
      w.Fail(lang::Say("stand.scenario.too_much_held", {{"mib", kMostHeld >> 20}}));
    }
    scenario_.steps.push_back(std::move(step));
  }

  Scenario scenario_;
  int number_ = 0;
  size_t held_ = 0;  // by the steps so far
  std::optional<Block> block_;
};

}  // namespace

std::optional<int32_t> ParseNumber(std::string_view word) {
  bool negative = false;
  if (!word.empty() && word.front() == '-') {
    negative = true;
    word.remove_prefix(1);
  }
  int base = 10;
  // The 0x prefix needs at least one character after it; "0x" alone falls through to base 10, and
  // 'x' then fails as a digit.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    word.remove_prefix(2);
  }
  if (word.empty()) return std::nullopt;
  int64_t n = 0;
  for (char c : word) {
    int digit = base;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    }
    if (digit >= base) return std::nullopt;
    n = n * base + digit;
    // Capping at INT32_MAX + 1 after every digit keeps int64_t from overflowing and still lets
    // "-2147483648" or "-0x80000000" through, which is negated to INT32_MIN. Without the minus
    // sign, 2147483648 then fails the final check.
    if (n > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) n = -n;
  if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(n);
}

Scenario ParseScenario(std::string_view text, const std::string& name) {
  Parser parser(name);
  while (!text.empty()) {
    // A last line without a newline gets npos as its end, so it is still parsed whole.
    const size_t end = text.find('\n');
    parser.Line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return parser.Finish();
}

uint64_t FramesAskedFor(const Action& action) {
  if (std::holds_alternative<Frame>(action)) return 1;
  if (const auto* call = std::get_if<Call>(&action);
      call != nullptr && kEntryPoints[call->entry].shape == EntryShape::Frame) {
    return 1;
  }
  if (const auto* frames = std::get_if<Frames>(&action)) {
    // For example, 0 to 100 every 20 gives (100 - 0) / 20 + 1 = 6 frames: 0, 20, 40, 60, 80 and
    // 100. The difference is taken in int64_t so the widest span cannot overflow.
    if (frames->to < frames->from) return 0;
    return static_cast<uint64_t>((int64_t{frames->to} - frames->from) / frames->every) + 1;
  }
  return 0;
}

Scenario LoadScenario(const std::string& path, const std::function<bool()>& stopped) {
  const std::string shown = tools::ShownPath(path);
  tools::FileReader reader(path);
  auto cannotRead = [&] {
    return ScenarioError(
        lang::Say("stand.scenario.cannot_read", {{"file", shown}, {"why", reader.Error()}}));
  };
  switch (reader.Problem()) {
    case tools::FileProblem::None:
    // A Failed problem goes on to the read loop; an error is then reported after the loop through
    // reader.Error().
    case tools::FileProblem::Failed:
      break;
    case tools::FileProblem::Missing:
      throw cannotRead();
    case tools::FileProblem::Folder:
      throw ScenarioError(lang::Say("stand.scenario.folder", {{"file", shown}}));
    case tools::FileProblem::NotRegular:
      throw ScenarioError(lang::Say("stand.scenario.not_a_file", {{"file", shown}}));
  }
  Parser parser(shown);
  std::string chunk, partial;
  size_t total = 0;
  while (reader.Read(chunk, 64 * 1024)) {
    total += chunk.size();
    // The size limit applies to the running total before the new chunk is parsed, so an oversized
    // file is refused within one chunk of the limit.
    if (total > kLargestScenario) {
      throw ScenarioError(lang::Say("stand.scenario.too_large",
                                    {{"file", shown}, {"mib", kLargestScenario >> 20}}));
    }
    partial += chunk;
    std::string_view rest(partial);
    // Only complete lines are parsed, and a stop request is honoured after each one. The
    // unfinished tail stays in `partial` until more text arrives.
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
      parser.Line(rest.substr(0, end));
      rest.remove_prefix(end + 1);
      if (stopped()) throw ScenarioError(lang::Say("stand.stopped"));
    }
    // Removes the lines already parsed, leaving only the unfinished tail.
    partial.erase(0, partial.size() - rest.size());
  }
  if (!reader.Error().empty()) throw cannotRead();
  // The final line may lack a newline.
  if (!partial.empty()) parser.Line(partial);
  return parser.Finish();
}

std::string Where(const std::string& scenario, int line) {
  // Gives prefixes such as "name:12: ", which error messages are appended to.
  return scenario + ":" + std::to_string(line) + ": ";
}

const char* SystemName(System system) {
  // System::Any has no name and yields an empty string.
  return system == System::Posix ? "posix" : system == System::Windows ? "windows" : "";
}

bool IsExpectation(const Action& action) {
  // True for exactly the five expectation kinds; every other action acts rather than checks.
  return std::holds_alternative<ExpectSlot>(action) ||
         std::holds_alternative<ExpectPanelUntouched>(action) ||
         std::holds_alternative<ExpectCommand>(action) ||
         std::holds_alternative<ExpectVersion>(action) ||
         std::holds_alternative<ExpectFile>(action);
}

}  // namespace stand
