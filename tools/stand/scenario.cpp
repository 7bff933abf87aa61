#include "scenario.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "abi/host_abi.h"
#include "tools/common/paths.h"

namespace stand {
namespace {

// One line's words, read front to back; every read checks what it finds.
class Words {
 public:
  Words(std::vector<std::string> words, std::string where)
      : words_(std::move(words)), where_(std::move(where)) {}

  [[noreturn]] void Fail(const std::string& message) const {
    throw ScenarioError(where_ + message);
  }

  bool Done() const { return next_ == words_.size(); }
  const std::string& Peek() const { return words_[next_]; }

  std::string Word(const char* what) {
    if (Done()) Fail("\"" + Line() + "\" lacks " + what);
    return words_[next_++];
  }

  void Expect(const char* word) {
    if (Done() || words_[next_] != word) {
      Fail("expected \"" + std::string(word) + "\" " +
           (Done() ? "at the end" : "before \"" + Peek() + "\"") + " in \"" + Line() + "\"");
    }
    ++next_;
  }

  int32_t Number(const char* what) {
    const std::string word = Word(what);
    const std::optional<int32_t> n = ParseNumber(word);
    if (!n)
      Fail("\"" + word + "\" is not a 32-bit number (" + what + "; decimal, or 0x and hex digits)");
    return *n;
  }

  int Slot() {
    const int32_t slot = Number("a panel slot");
    if (slot < 0 || slot >= kPanelSlots) {
      Fail("slot " + std::to_string(slot) + " does not exist: panel slots are 0 to 255");
    }
    return slot;
  }

  void End() {
    if (!Done()) Fail("unexpected \"" + Peek() + "\" after \"" + Before() + "\"");
  }

  std::string Line() const { return Join(0, words_.size()); }

 private:
  std::string Before() const { return Join(0, next_); }
  std::string Join(size_t from, size_t to) const {
    std::string out;
    for (size_t i = from; i < to; ++i) out += (i > from ? " " : "") + words_[i];
    return out;
  }

  std::vector<std::string> words_;
  std::string where_;
  size_t next_ = 0;
};

// Does the action this line starts take a block of lines up to "end"?
bool TakesBlock(const std::vector<std::string>& w) {
  size_t i = 0;
  while (i + 1 < w.size() && (w[i] == "at" || w[i] == "on")) i += 2;
  if (i >= w.size()) return false;
  if (w[i] == "settings" || w[i] == "cwd-settings") return i + 1 == w.size();
  return w.size() == i + 4 && w[i] == "expect" && w[i + 1] == "file" && w[i + 3] == "bytes";
}

SettingsFile FileOf(const std::string& verb) {
  return verb == "settings" ? SettingsFile::Module : SettingsFile::CurrentFolder;
}

Action ParseExpectation(Words& w, std::vector<std::string>& block) {
  const std::string what = w.Word("what to expect (slot, panel, command, version or file)");
  if (what == "slot") {
    const int slot = w.Slot();
    w.Expect("is");
    if (!w.Done() && w.Peek() == "untouched") {
      w.Word("");
      return ExpectSlot{slot, std::nullopt};
    }
    return ExpectSlot{slot, w.Number("the value expected, or \"untouched\"")};
  }
  if (what == "panel") {
    w.Expect("untouched");
    return ExpectPanelUntouched{};
  }
  if (what == "command") {
    ExpectCommand c;
    if (w.Done())
      w.Fail("\"expect command\" needs at least one of brake, power, reverser, constant");
    while (!w.Done()) {
      const std::string field = w.Word("a command field");
      if (field != "brake" && field != "power" && field != "reverser" && field != "constant") {
        w.Fail("unknown command field \"" + field + "\" (brake, power, reverser or constant)");
      }
      c.fields.emplace_back(field, w.Number("the field's value"));
    }
    return c;
  }
  if (what == "version") return ExpectVersion{w.Number("the version expected")};
  if (what == "file") {
    ExpectFile f;
    f.name = w.Word("a file name (settings, cwd-settings or a file beside the module)");
    const std::string state = w.Word("exists, missing, directory, holds or bytes");
    if (state == "exists") {
      f.state = ExpectFile::State::Exists;
    } else if (state == "missing") {
      f.state = ExpectFile::State::Missing;
    } else if (state == "directory") {
      f.state = ExpectFile::State::Directory;
    } else if (state == "holds") {
      f.state = ExpectFile::State::Holds;
      f.section = w.Word("a section");
      f.key = w.Word("a key");
      w.Expect("=");
      f.value = w.Number("the value expected");
    } else if (state == "bytes") {
      f.state = ExpectFile::State::Bytes;
      f.lines = std::move(block);
    } else {
      w.Fail("unknown file expectation \"" + state +
             "\" (exists, missing, directory, holds or bytes)");
    }
    return f;
  }
  w.Fail("unknown expectation \"" + what + "\" (slot, panel, command, version or file)");
}

Action ParseAction(Words& w, std::vector<std::string>& block) {
  const std::string verb = w.Word("a step");
  if (verb == "load") return Load{};
  if (verb == "thread") return Thread{};
  if (verb == "call") {
    const std::string name = w.Word("an entry point");
    const auto* entry = std::find_if(std::begin(kEntryPoints), std::end(kEntryPoints),
                                     [&](const EntryPoint& e) { return name == e.name; });
    if (entry == std::end(kEntryPoints)) w.Fail("no entry point named \"" + name + "\"");
    Call c{static_cast<int>(entry - kEntryPoints), 0};
    // Every entry point with arguments takes one number from a scenario: the
    // clock time for Elapse, the brake notches of a vehicle, a beacon's type.
    const EntryShape shape = entry->shape;
    if (shape != EntryShape::Nothing && shape != EntryShape::Version) {
      c.arg = w.Number("the entry point's argument");
    }
    return c;
  }
  if (verb == "frame") return Frame{w.Number("the frame's clock time")};
  if (verb == "frames") {
    Frames f{w.Number("the first clock time"), w.Number("the last clock time"),
             w.Number("the step between frames")};
    if (f.every <= 0) w.Fail("frames need a positive step");
    return f;
  }
  if (verb == "panel") {
    if (!w.Done() && w.Peek() == "fill") {
      w.Word("");
      return PanelFill{w.Number("the value to fill with")};
    }
    const int slot = w.Slot();
    if (!w.Done() && w.Peek() == "ramps") {
      w.Word("");
      PanelRamp r{slot, w.Number("the first value"), 0, 0, 0};
      w.Expect("to");
      r.last = w.Number("the last value");
      w.Expect("from");
      r.from = w.Number("the start time");
      w.Expect("to");
      r.to = w.Number("the end time");
      if (r.to <= r.from) w.Fail("a ramp must end after it starts");
      return r;
    }
    w.Expect("=");
    return PanelSet{slot, w.Number("the value")};
  }
  if (verb == "settings" || verb == "cwd-settings") {
    if (w.Done()) return WriteSettings{FileOf(verb), std::move(block)};
    const std::string what = w.Word("");
    if (what == "delete") return DeleteSettings{FileOf(verb)};
    if (what == "directory") return DirectoryAtSettings{FileOf(verb)};
    w.Fail("unknown settings action \"" + what + "\" (delete, directory, or a block up to end)");
  }
  if (verb == "trace") {
    Trace t;
    if (w.Done()) w.Fail("\"trace\" needs at least one slot");
    while (!w.Done()) t.slots.push_back(w.Slot());
    return t;
  }
  if (verb == "expect") return ParseExpectation(w, block);
  w.Fail("unknown step \"" + verb + "\"");
}

}  // namespace

std::optional<int32_t> ParseNumber(std::string_view word) {
  bool negative = false;
  if (!word.empty() && word.front() == '-') {
    negative = true;
    word.remove_prefix(1);
  }
  int base = 10;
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
    if (n > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) n = -n;
  if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(n);
}

Scenario ParseScenario(std::string_view text, const std::string& name) {
  Scenario scenario{name, {}};
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    const int number = static_cast<int>(n + 1);
    std::vector<std::string> words;
    std::istringstream split(lines[n]);
    for (std::string word; split >> word;) {
      if (word.front() == '#') break;
      words.push_back(word);
    }
    if (words.empty()) continue;
    const std::string where = name + ":" + std::to_string(number) + ": ";
    std::vector<std::string> block;
    if (TakesBlock(words)) {
      size_t end = n + 1;
      while (end < lines.size() && lines[end] != "end") ++end;
      if (end == lines.size()) throw ScenarioError(where + "this block has no \"end\" line");
      block.assign(lines.begin() + static_cast<long>(n) + 1,
                   lines.begin() + static_cast<long>(end));
      n = end;
    }
    Words w(std::move(words), where);
    Step step{number, std::nullopt, std::nullopt, Load{}};
    while (!w.Done() && (w.Peek() == "at" || w.Peek() == "on")) {
      const std::string prefix = w.Word("");
      if (prefix == "at") {
        if (step.at) w.Fail("a step has one \"at\"");
        step.at = w.Number("the clock time to run the step at");
      } else {
        if (step.on) w.Fail("a step has one \"on\"");
        step.on = w.Word("a system (posix or windows)");
        if (*step.on != "posix" && *step.on != "windows") {
          w.Fail("unknown system \"" + *step.on + "\" (posix or windows)");
        }
      }
    }
    step.action = ParseAction(w, block);
    w.End();
    if (step.at && std::holds_alternative<Frames>(step.action)) {
      w.Fail("\"at\" runs one step at one time; \"frames\" sets times of its own");
    }
    scenario.steps.push_back(std::move(step));
  }
  return scenario;
}

uint64_t FramesAskedFor(const Action& action) {
  if (std::holds_alternative<Frame>(action)) return 1;
  if (const auto* call = std::get_if<Call>(&action);
      call != nullptr && kEntryPoints[call->entry].shape == EntryShape::Frame) {
    return 1;
  }
  if (const auto* frames = std::get_if<Frames>(&action)) {
    if (frames->to < frames->from) return 0;
    return static_cast<uint64_t>((int64_t{frames->to} - frames->from) / frames->every) + 1;
  }
  return 0;
}

Scenario LoadScenario(const std::string& path) {
  // Only a regular file: a folder reads as nothing, and a pipe could block.
  const std::filesystem::path file = tools::PathOf(path);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    throw ScenarioError("cannot read the scenario " + path + ": there is no such file");
  }
  if (!std::filesystem::is_regular_file(file, error)) {
    throw ScenarioError(path + " is not a scenario file" +
                        (std::filesystem::is_directory(file, error) ? " but a folder" : "") +
                        ": give the path of a scenario, a text file of steps");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScenarioError("cannot read the scenario " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScenario(text.str(), path);
}

bool IsExpectation(const Action& action) {
  return std::holds_alternative<ExpectSlot>(action) ||
         std::holds_alternative<ExpectPanelUntouched>(action) ||
         std::holds_alternative<ExpectCommand>(action) ||
         std::holds_alternative<ExpectVersion>(action) ||
         std::holds_alternative<ExpectFile>(action);
}

}  // namespace stand
