// The preview page's way into the module's own code, compiled to WebAssembly:
// a settings record read from a settings file's bytes with the module's own
// reader and checked by the settings check, written back as the module
// writes a new file, and frames run on the module's own frame driver from
// sources the page shapes, read back as the stand's trace and picture, with
// the frames at which a slot steps back marked and what the settings make a
// channel do foreseen, as the tools foresee it. No channel, sampling or
// settings rule is written again in JavaScript. Every word the page shows
// comes from the message tables (tools/lang) through mv_say, in the language
// mv_lang_use chose: the check's findings, the channels in words and the
// picture are said in it too.
//
// A page has one thread; everything here runs on it. Text handed back stays
// valid until the next call on the same preview. Built with C++ exceptions
// on, so that the module's own fallbacks (a change dropped when a queue
// cannot grow) work here as they do in a host.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugin/frame_driver.h"
#include "profile/profile_edit.h"
#include "profile/profile_file.h"
#include "settings/settings_file.h"
#include "text/utf.h"
#include "tools/common/file_limits.h"
#include "tools/explain/channel_view.h"
#include "tools/explain/foresight.h"
#include "tools/explain/release_watch.h"
#include "tools/explain/settings_check.h"
#include "tools/lang/lang.h"
#include "tools/picture/picture.h"
#include "tools/picture/recording.h"

namespace {

// What is foreseen of a channel, kept while the settings it depends on and
// the language stay: foreseeing runs thousands of frames, and the page
// describes the settings at every keystroke.
struct Foreseen {
  const lang::Language* language = nullptr;  // of the words; null: nothing foreseen
  std::array<int32_t, 6> key{};              // on, input, output, keep, delay, interval
  std::string words;
};

struct Preview {
  PluginSettings settings;
  std::string fileName;
  std::string fileBytes;                             // the author's file, as dropped
  PluginSettings fileSettings;                       // what the module read from it
  std::vector<explain::Finding> fileFindings;        // of the file as it was read
  const lang::Language* findingsLanguage = nullptr;  // the words of fileFindings
  picture::Recording frames;
  picture::StepBacks stepBacks;  // of the last run
  std::array<Foreseen, 4> foreseen;
  std::string text;  // what the last call handed back
};

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string FindingsJson(const std::vector<explain::Finding>& findings) {
  std::string out = "[";
  for (const explain::Finding& f : findings) {
    out += (out.size() > 1 ? "," : "") + std::string("{\"line\":") + std::to_string(f.line) +
           ",\"severity\":" +
           (f.severity == explain::Severity::Error     ? "\"error\""
            : f.severity == explain::Severity::Warning ? "\"warning\""
                                                       : "\"note\"") +
           ",\"message\":" + Quoted(f.message) + "}";
  }
  return out + "]";
}

// A kind of setting by a word of its own, which the page keys its words by:
// the enum's order may change, the words do not.
const char* KindWord(SettingKind kind) {
  switch (kind) {
    case SettingKind::Slot:
      return "slot";
    case SettingKind::Keep:
      return "keep";
    case SettingKind::Delay:
      return "delay";
    case SettingKind::Interval:
      return "interval";
  }
  return "";
}

// The bytes the module writes when it creates the file for these values.
std::string FileFor(const PluginSettings& settings) {
  SettingsPass pass;
  FillPass(settings, pass);
  return profile::NewFile(pass.strings);
}

// What `report` says the channel will do, when it steps back or skips:
// "; slot 101 steps back ... (SaveDataNumber=5 avoids it)"; empty when it
// does neither, or is off.
const std::string& ForesightOf(Preview* p, const ChannelView& c) {
  Foreseen& f = p->foreseen[static_cast<size_t>(c.index)];
  const std::array<int32_t, 6> key{
      c.on, c.input != nullptr ? *c.input : 0, *c.output, *c.keep, *c.delay, *c.interval};
  if (f.language != &lang::Current() || f.key != key) {
    f.words = explain::ForesightForReport(p->settings, static_cast<size_t>(c.index));
    f.key = key;
    f.language = &lang::Current();
  }
  return f.words;
}

// The first channel that is on and writes `slot`, if any: a relay reading
// that slot follows it, and the page gives the slot no shape of its own.
const ChannelView* WriterOf(const std::array<ChannelView, 4>& channels, int32_t slot) {
  for (const ChannelView& c : channels) {
    if (c.on && *c.output == slot) return &c;
  }
  return nullptr;
}

const char* Keep(Preview* p, std::string text) {
  p->text = std::move(text);
  return p->text.c_str();
}

// The check's findings of the file read, in the language spoken now: the
// file's kept bytes are checked again when the page has changed language
// since.
const std::vector<explain::Finding>& FileFindings(Preview* p) {
  if (!p->fileName.empty() && p->findingsLanguage != &lang::Current()) {
    p->fileFindings = explain::CheckSettingsText(p->fileBytes).findings;
    p->findingsLanguage = &lang::Current();
  }
  return p->fileFindings;
}

void ForgetFindings(Preview* p) {
  p->fileFindings.clear();
  p->findingsLanguage = nullptr;
}

// What mv_say handed back last.
std::string said;

// The values of a message's placeholders, packed by the page as name, value,
// name, value, ..., each ended by '\x1f' (which the page keeps out of
// values); nothing when they are not so packed.
std::optional<std::vector<lang::Arg>> Unpack(std::string_view packed) {
  std::vector<std::string_view> fields;
  for (size_t end; !packed.empty(); packed.remove_prefix(end + 1)) {
    end = packed.find('\x1f');
    if (end == std::string_view::npos) return std::nullopt;
    fields.push_back(packed.substr(0, end));
  }
  if (fields.size() % 2 != 0) return std::nullopt;
  std::vector<lang::Arg> args;
  for (size_t i = 0; i < fields.size(); i += 2) args.emplace_back(fields[i], fields[i + 1]);
  return args;
}

// Whether `args` give a value to every placeholder of `text` and to no
// other name, each once.
bool ValuesFit(std::string_view text, const std::vector<lang::Arg>& args) {
  const lang::table::Placeholders wanted = lang::table::PlaceholdersOf(text);
  if (!wanted.ok || wanted.count != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!wanted.Has(args[i].name)) return false;
    for (size_t j = 0; j < i; ++j) {
      if (args[j].name == args[i].name) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Preview* mv_new() { return new Preview(); }

EMSCRIPTEN_KEEPALIVE void mv_delete(Preview* p) { delete p; }

// The languages of the tables, English first, as JSON: [{"code":"en",
// "name":"English"}, ...], each named in itself.
EMSCRIPTEN_KEEPALIVE const char* mv_languages() {
  std::string json = "[";
  for (const lang::Language& language : lang::Languages()) {
    json += (json.size() > 1 ? "," : "") + std::string("{\"code\":") + Quoted(language.code) +
            ",\"name\":" + Quoted(language.name) + "}";
  }
  said = json + "]";
  return said.c_str();
}

// Speaks the language of this code from now on, in every preview: the
// page's words, the findings, the channels in words, the picture. False,
// with nothing changed, when no table has it.
EMSCRIPTEN_KEEPALIVE bool mv_lang_use(const char* code) {
  const lang::Language* language = lang::Named(code);
  if (language == nullptr) return false;
  lang::Use(*language);
  return true;
}

// The message of this name from the tables, in the language of `code` (the
// one spoken when empty), its placeholders filled from `values` (packed as
// Unpack says). Null when no table has the message, no language the code,
// or the values are not exactly the message's placeholders: the page then
// fails loudly rather than show an author a message half said. Valid until
// the next mv_say or mv_languages.
EMSCRIPTEN_KEEPALIVE const char* mv_say(const char* code, const char* name, const char* values) {
  const lang::Language* language = *code == '\0' ? &lang::Current() : lang::Named(code);
  const std::optional<lang::Msg> message = lang::Find(name);
  const std::optional<std::vector<lang::Arg>> args = Unpack(values);
  if (language == nullptr || !message || !args ||
      !ValuesFit(language->entries[message->index()].text, *args)) {
    return nullptr;
  }
  said = lang::SayIn(*language, *message, *args);
  return said.c_str();
}

// Reads a settings file over the defaults, as a module with no other file
// reads it, and checks it; false, with nothing changed, for a file larger
// than the page reads (mv_largest_file).
EMSCRIPTEN_KEEPALIVE bool mv_read_ini(Preview* p, const char* bytes, int size, const char* name) {
  if (size < 0 || static_cast<size_t>(size) > tools::kLargestSettingsFile) return false;
  const std::string_view file(bytes, static_cast<size_t>(size));
  PluginSettings settings;
  SettingsPass pass;
  FillPass(settings, pass);
  profile::ReadInts(profile::Decode(file), pass.ints);
  TakeReadPass(pass, settings);
  p->settings = p->fileSettings = settings;
  p->fileName = name;
  p->fileBytes.assign(file);
  p->fileFindings = explain::CheckSettingsText(file).findings;
  p->findingsLanguage = &lang::Current();
  return true;
}

// The frame period the tools draw with, ms: the page runs its frames on it.
EMSCRIPTEN_KEEPALIVE int32_t mv_frame_period() { return kFramePeriod; }

// The largest settings file the page reads, bytes.
EMSCRIPTEN_KEEPALIVE int32_t mv_largest_file() {
  return static_cast<int32_t>(tools::kLargestSettingsFile);
}

// Keeps the values read but forgets the file they came from: Save then
// writes a new file, as the module creates one.
EMSCRIPTEN_KEEPALIVE void mv_detach_ini(Preview* p) {
  p->fileName.clear();
  p->fileBytes.clear();
  ForgetFindings(p);
}

// Forgets the file: the values go back to the defaults.
EMSCRIPTEN_KEEPALIVE void mv_forget_ini(Preview* p) {
  p->settings = p->fileSettings = PluginSettings{};
  p->fileName.clear();
  p->fileBytes.clear();
  ForgetFindings(p);
}

// How the module reads `text` as the value of a key, as JSON: the value, and
// whether the text was empty (the value held stays), held no digits (0),
// went past 32 bits (wrapped) or had more after the number (ignored).
EMSCRIPTEN_KEEPALIVE const char* mv_read_value(Preview* p, const char* text) {
  const std::optional<std::u16string> units = utf::ToUtf16(text);
  const profile::IntReading r = profile::ReadInt(units ? *units : std::u16string(u"?"));
  const bool rest = units && r.end < units->size();
  return Keep(p, "{\"value\":" + std::to_string(r.value) + ",\"empty\":" +
                     (r.empty ? "true" : "false") + ",\"digits\":" + (r.digits ? "true" : "false") +
                     ",\"wrapped\":" + (r.wrapped ? "true" : "false") +
                     ",\"rest\":" + (rest ? "true" : "false") + "}");
}

EMSCRIPTEN_KEEPALIVE void mv_set(Preview* p, int row, int32_t value) {
  if (row >= 0 && row < kSettingCount) kSettingRows[row].field(p->settings) = value;
}

// Everything the page shows in words, as JSON: the settings table with the
// values now and as the file held them, the channels as the frame runs them
// (their names, in English and as the language spoken says them, their
// slots, for a relay the channel that writes its input slot if one does,
// the legends of their lines in the picture, what they do in words, and
// what `report` foresees of them), what the check found in the file
// read, and what it finds in the file the values now would make; the words
// in the language spoken.
EMSCRIPTEN_KEEPALIVE const char* mv_describe(Preview* p) {
  std::string json = "{\"rows\":[";
  for (int i = 0; i < kSettingCount; ++i) {
    const SettingRow& row = kSettingRows[i];
    json += (i ? "," : "") + std::string("{\"section\":") + Quoted(row.section) +
            ",\"name\":" + Quoted(row.name) + ",\"default\":" + std::to_string(row.defaultValue) +
            ",\"kind\":\"" + KindWord(row.kind) + "\"" +
            ",\"value\":" + std::to_string(ReadRow(p->settings, row)) +
            ",\"read\":" + std::to_string(ReadRow(p->fileSettings, row)) + "}";
  }
  json += "],\"channels\":[";
  bool first = true;
  const std::array<ChannelView, 4> channels = DescribeChannels(p->settings);
  for (const ChannelView& c : channels) {
    const picture::Legends legends = picture::LegendsOf(p->settings, c);
    const ChannelView* writer = c.input != nullptr ? WriterOf(channels, *c.input) : nullptr;
    json += (first ? "" : ",") + std::string("{\"name\":") + Quoted(c.name) +
            ",\"label\":" + Quoted(explain::ChannelName(c)) +
            ",\"relay\":" + (c.input != nullptr ? "true" : "false") +
            ",\"on\":" + (c.on ? "true" : "false") +
            ",\"inputSlot\":" + (c.input != nullptr ? std::to_string(*c.input) : "null") +
            ",\"writer\":" + (writer != nullptr ? std::to_string(writer->index) : "null") +
            ",\"outputSlot\":" + std::to_string(*c.output) +
            ",\"source\":" + Quoted(legends.source) + ",\"shown\":" + Quoted(legends.shown) +
            ",\"rows\":[";
    bool firstRow = true;
    for (const int32_t* field : {c.input, c.output, c.keep, c.delay, c.interval}) {
      if (field == nullptr) continue;
      json += (firstRow ? "" : ",") + std::to_string(SettingRowOf(p->settings, field));
      firstRow = false;
    }
    json += "],\"words\":" + Quoted(explain::DescribeChannel(p->settings, c)) +
            ",\"foresight\":" + Quoted(ForesightOf(p, c)) + "}";
    first = false;
  }
  json +=
      "],\"file\":" + Quoted(p->fileName) + ",\"fileFindings\":" + FindingsJson(FileFindings(p)) +
      ",\"findings\":" + FindingsJson(explain::CheckSettingsText(FileFor(p->settings)).findings) +
      "}";
  return Keep(p, std::move(json));
}

// The settings file for the values now; its length in *size. With a file
// read, the author's own bytes with only the numbers that differ from what
// was read changed (notes after them, comments, unknown lines, order, line
// ends and encoding kept; profile/profile_edit.h); else byte for byte as the
// module creates a new file. Null, with the length it would have, when that
// is more than the page reads back.
EMSCRIPTEN_KEEPALIVE const char* mv_file(Preview* p, int* size) {
  if (p->fileName.empty()) {
    p->text = FileFor(p->settings);
  } else {
    SettingsPass now;
    FillPass(p->settings, now);
    std::vector<profile::ProfileInt> changed;
    for (int i = 0; i < kSettingCount; ++i) {
      if (ReadRow(p->settings, kSettingRows[i]) != ReadRow(p->fileSettings, kSettingRows[i])) {
        changed.push_back(now.ints[i]);
      }
    }
    profile::ProfileText text = profile::Decode(p->fileBytes);
    profile::WriteNumbers(text, changed);
    p->text = profile::Encode(text);
  }
  *size = static_cast<int>(std::min<size_t>(p->text.size(), INT32_MAX));
  return p->text.size() > tools::kLargestSettingsFile ? nullptr : p->text.data();
}

// Runs a freshly loaded module's frames on the values now, as a host does:
// the handles latched, Initialize, then a frame at each time with the
// handles at their notches and each relay's input slot holding what another
// cab component put there before the frame (the first relay's first, so the
// second's wins a slot they share), as the stand's "panel S = V" does;
// unless a channel that is on writes that slot (WriterOf): then it holds
// what the module left there, as in a cab where nothing else writes it, and
// the values given for it are not used. The frames run under a watch
// (tools/explain/release_watch.h), which marks where a slot steps back.
EMSCRIPTEN_KEEPALIVE void mv_run(Preview* p, int frames, const int32_t* times, const int32_t* power,
                                 const int32_t* brake, const int32_t* input1,
                                 const int32_t* input2) {
  explain::ReleaseWatch watch;  // on a freshly loaded module
  picture::StepBackMarker marker;
  // Only the slots the channels use are drawn or traced.
  p->frames = picture::Recording(picture::TracedSlots(p->settings, {}));
  p->stepBacks = {};
  if (frames <= 0) return;
  const std::array<ChannelView, 4> channels = DescribeChannels(p->settings);
  const std::pair<const ChannelView*, const int32_t*> relays[] = {{&channels[2], input1},
                                                                  {&channels[3], input2}};
  std::vector<std::pair<int32_t, const int32_t*>> inputs;  // slot, values
  for (const auto& [channel, values] : relays) {
    if (channel->on && WriterOf(channels, *channel->input) == nullptr) {
      inputs.emplace_back(*channel->input, values);
    }
  }
  picture::Panel panel{};
  HandleLatch& latch = watch.Latch();
  latch.power = power[0];
  latch.brake = brake[0];
  watch.Initialize();
  for (int i = 0; i < frames; ++i) {
    latch.power = power[i];
    latch.brake = brake[i];
    for (const auto& [slot, values] : inputs) panel[slot] = values[i];
    const picture::Panel before = panel;
    const explain::FrameMarks& marks = watch.Frame(p->settings, times[i], panel.data());
    p->frames.Add(times[i], watch.Command(), before, panel);
    marker.Add(static_cast<size_t>(i), marks, p->settings, before, panel);
  }
  p->stepBacks = marker.Marks();
}

// The last run as the stand draws it, `width` pixels wide (0: as wide as
// its steps need), each channel's plot `panelHeight` pixels high (0: the
// stand's); from and to (ms) bound the window drawn, NaN leaves an end open.
EMSCRIPTEN_KEEPALIVE const char* mv_svg(Preview* p, const char* heading, double from, double to,
                                        double width, double panelHeight) {
  // Every double from the page is clamped before it is converted.
  auto clamp = [](double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; };
  constexpr double kTimes = 4294967296.0;  // past every 32-bit clock time
  picture::Window window;
  window.width = std::isnan(width) ? 0 : clamp(width, 0, 100000);
  window.panelHeight = std::isnan(panelHeight) ? 0 : clamp(panelHeight, 0, 1000);
  if (!std::isnan(from)) window.from = static_cast<int64_t>(clamp(from, -kTimes, kTimes));
  if (!std::isnan(to)) window.to = static_cast<int64_t>(clamp(to, -kTimes, kTimes));
  return Keep(p,
              picture::Svg(heading, picture::Times(p->frames),
                           picture::SeriesOf(p->frames, p->settings, &p->stepBacks), {}, window));
}

// The last run as the stand's CSV trace.
EMSCRIPTEN_KEEPALIVE const char* mv_trace(Preview* p) {
  return Keep(p, picture::TraceCsv(p->frames, picture::TracedSlots(p->settings, {})));
}

}  // extern "C"
