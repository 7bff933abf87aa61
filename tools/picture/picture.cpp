#include "tools/picture/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

#include "tools/explain/words.h"
#include "tools/lang/lang.h"

namespace picture {
namespace {

using explain::Seconds;

constexpr double kNarrowest = 960;
constexpr double kWidest = 16000;
constexpr double kRight = 20;
constexpr double kTextLeft = 20;  // where the heading, titles and legends start
constexpr double kTitle = 32;     // room for the value axis's name, left of its labels
// Widths of a character, about, wide enough for the widest fonts a browser
// picks for sans-serif, so that wrapped text stays inside the picture.
constexpr double kCharWidth = 7.2;    // at font-size 12
constexpr double kBoldWidth = 8.2;    // at font-size 12, bold
constexpr double kHeadingWidth = 11;  // at font-size 16, bold
constexpr double kPanelHeight = 170;
constexpr double kTitleLine = 15;   // a panel's title, a line
constexpr double kLegendLine = 17;  // its legend, a line
constexpr double kBelow = 46;       // its time labels and axis name
constexpr double kTimesBelow = 24;  // a low row's time labels alone
constexpr double kSegmentGap = 16;
// Past this many clock set-backs in the picture, runs of segments are drawn
// merged (by frame, not by time), so that the picture stays readable and
// its size bounded.
constexpr size_t kMostSegments = 32;
// Time labels per segment, at most.
constexpr double kMostTicks = 8;
// Unmet expectations named in words, at most, and lines of each.
constexpr size_t kMostNotes = 20;
constexpr size_t kMostNoteLines = 8;
constexpr const char* kSourceColour = "#4e79a7";
constexpr const char* kShownColour = "#e15759";
constexpr const char* kFailColour = "#d62728";
constexpr const char* kMarkerColour = "#222";
constexpr const char* kNoteColour = "#555";
// A step-back's marker: a triangle pointing down at the step, this many
// pixels each side of it and high.
constexpr double kMarkerHalf = 4;
constexpr double kMarkerHeight = 7;

void AppendNumbered(std::string& out, const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

// Text as an SVG may hold it, whatever the bytes given: UTF-8 with only the
// characters XML allows. A character it forbids or that prints as nothing
// (a control character, U+FFFE) is shown by its number, <U+0001>, and each
// byte of what is not UTF-8 (an encoded surrogate, say) by its own, <0xED>,
// as the tools show a file's text.
std::string Readable(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto byte = [&](size_t k) {
      return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    // The second byte's range rules out overlong forms, surrogates and
    // code points past U+10FFFF; the others are plain continuation bytes.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const unsigned b = byte(k);
      if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
        length = 0;
        break;
      }
      c = c << 6 | (b & 0x3F);
    }
    if (length == 0) {
      AppendNumbered(out, "<0x%02X>", lead);
      ++i;
      continue;
    }
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFE || c == 0xFFFF) {
      AppendNumbered(out, "<U+%04X>", c);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

// Markup characters escaped, for text that is Readable already.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Whether a character is drawn about twice as wide as a Latin letter: the
// wide characters of Chinese, Japanese and Korean, full-width forms.
bool IsWide(uint32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The width of the character that starts at text[at], in columns (a wide
// one two), and how many bytes it takes; valid UTF-8, as Readable leaves it.
std::pair<size_t, size_t> ColumnsAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length && at + k < text.size(); ++k) {
    c = c << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  }
  return {IsWide(c) ? 2 : 1, std::min(length, text.size() - at)};
}

// The width of UTF-8 text in columns, each as wide as a Latin letter about.
size_t Columns(std::string_view text) {
  size_t columns = 0;
  for (size_t at = 0; at < text.size();) {
    const auto [width, length] = ColumnsAt(text, at);
    columns += width;
    at += length;
  }
  return columns;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `word` is a unit of time ("ms", "s"), with what closes a clause
// after it ("ms,", "s)").
bool IsUnit(std::string_view word) {
  const size_t letters = word.starts_with("ms") ? 2 : word.starts_with('s') ? 1 : 0;
  if (letters == 0) return false;
  const char after = word.size() > letters ? word[letters] : ' ';
  return !IsDigit(after) && !(after >= 'a' && after <= 'z') && !(after >= 'A' && after <= 'Z');
}

// Readable text in lines of at most `room` pixels, broken at blanks, and
// inside a word only where the word alone is longer than a line (Japanese
// runs its words together, and breaks between any two characters). A
// number keeps its unit on its line: "100 ms", never "100" and "ms".
std::vector<std::string> Wrap(std::string_view text, double room, double charWidth) {
  const size_t most = std::max<size_t>(8, static_cast<size_t>(room / charWidth));
  std::vector<std::string> lines(1);
  size_t used = 0;  // columns of the last line
  while (!text.empty()) {
    size_t blank = std::min(text.find(' '), text.size());
    if (blank > 0 && blank < text.size() && IsDigit(text[blank - 1])) {
      const std::string_view rest = text.substr(blank + 1);
      const size_t next = std::min(rest.find(' '), rest.size());
      if (IsUnit(rest.substr(0, next))) blank += 1 + next;
    }
    std::string_view word = text.substr(0, blank);
    text.remove_prefix(std::min(blank + 1, text.size()));
    if (word.empty()) continue;
    size_t length = Columns(word);
    if (used > 0 && used + 1 + length > most) {
      lines.emplace_back();
      used = 0;
    }
    // A word longer than a line: a line of its first characters at a time.
    while (length > most) {
      size_t cut = 0;
      for (size_t n = 0; cut < word.size();) {
        const auto [width, size] = ColumnsAt(word, cut);
        if (n + width > most) break;
        n += width;
        cut += size;
      }
      lines.back() += word.substr(0, cut);
      lines.emplace_back();
      word.remove_prefix(cut);
      length = Columns(word);
    }
    if (used > 0) {
      lines.back() += ' ';
      ++used;
    }
    lines.back() += word;
    used += length;
  }
  return lines;
}
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// A round step (1, 2 or 5 times a power of ten, at least `least`) for about
// `wanted` ticks over `span`.
double TickStep(double span, int wanted, double least) {
  if (span <= 0) return least;
  const double raw = span / wanted;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * magnitude >= raw) return std::max(least, m * magnitude);
  }
  return std::max(least, 10 * magnitude);
}

// A run of frames whose clock never goes back, and where it is drawn; or,
// merged, several such runs side by side, drawn frame by frame.
struct Segment {
  size_t first, last;   // frame indices, inclusive
  double t0, t1;        // its clock times, ms (merged: the time it spans in all)
  double x0, x1;        // its place on the time axis
  size_t setBacks = 0;  // merged: how often the clock goes back inside it
  double X(double t) const {
    return t1 > t0 ? x0 + (t - t0) / (t1 - t0) * (x1 - x0) : (x0 + x1) / 2;
  }
  // Where frame `i` is drawn.
  double At(size_t i, const std::vector<int32_t>& times) const {
    if (setBacks == 0) return X(times[i]);
    return last > first ? x0 + double(i - first) / double(last - first) * (x1 - x0) : x0;
  }
};

// Merges runs of segments so that at most kMostSegments remain.
void MergeSegments(std::vector<Segment>& segments) {
  if (segments.size() <= kMostSegments) return;
  const size_t per = (segments.size() + kMostSegments - 1) / kMostSegments;
  std::vector<Segment> merged;
  for (size_t i = 0; i < segments.size(); i += per) {
    Segment m = segments[i];
    m.t1 = m.t1 - m.t0;
    m.t0 = 0;
    const size_t end = std::min(segments.size(), i + per);
    for (size_t k = i + 1; k < end; ++k) {
      m.last = segments[k].last;
      m.t1 += segments[k].t1 - segments[k].t0;
      ++m.setBacks;
    }
    merged.push_back(m);
  }
  segments = std::move(merged);
}

// The frames inside the window, cut where the clock goes back, laid out side
// by side across [left, right] in proportion to the time each spans.
std::vector<Segment> Layout(const std::vector<int32_t>& times, const Window& window, double left,
                            double right) {
  std::vector<Segment> segments;
  for (size_t i = 0; i < times.size(); ++i) {
    if ((window.from && times[i] < *window.from) || (window.to && times[i] > *window.to)) continue;
    if (segments.empty() || times[i] < times[segments.back().last]) {
      segments.push_back(Segment{i, i, double(times[i]), double(times[i]), 0, 0});
    } else {
      segments.back().last = i;
      segments.back().t1 = times[i];
    }
  }
  if (segments.empty()) return segments;
  MergeSegments(segments);
  double total = 0;
  for (const Segment& s : segments) total += s.t1 - s.t0;
  const double least = std::max(total / 40, 1.0);  // a lone frame still gets some room
  double weights = 0;
  for (const Segment& s : segments) weights += std::max(s.t1 - s.t0, least);
  const double room = right - left - kSegmentGap * double(segments.size() - 1);
  double x = left;
  for (Segment& s : segments) {
    s.x0 = x;
    s.x1 = x + room * std::max(s.t1 - s.t0, least) / weights;
    x = s.x1 + kSegmentGap;
  }
  return segments;
}

// A step line: each value holds from its frame until the next frame of the
// segment; only the frames where the value changes need a corner. A segment
// of one frame is a level line across its room.
std::string StepPath(const std::vector<Segment>& segments, const std::vector<int32_t>& times,
                     const std::vector<double>& y) {
  std::ostringstream d;
  for (const Segment& s : segments) {
    const bool lone = s.last == s.first;
    d << (&s == &segments.front() ? "M" : " M") << Number(lone ? s.x0 : s.At(s.first, times)) << ","
      << Number(y[s.first]);
    for (size_t i = s.first + 1; i <= s.last; ++i) {
      if (y[i] != y[i - 1]) d << " H" << Number(s.At(i, times)) << " V" << Number(y[i]);
    }
    d << " H" << Number(lone ? s.x1 : s.At(s.last, times));
  }
  return d.str();
}

struct ValueAxis {
  double lo, hi, step;
  std::vector<std::string> labels;
  std::vector<double> ticks;
};

// Integer values: a label on every integer when there are few enough for a
// plot `height` pixels high, round steps otherwise, and room above and below
// the extremes; or the series' named values, each by its name.
ValueAxis AxisFor(const Series& s, const std::vector<Segment>& segments, double height) {
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  const auto take = [&](int32_t v) {
    lo = std::min<int64_t>(lo, v);
    hi = std::max<int64_t>(hi, v);
  };
  for (const Segment& seg : segments) {
    for (size_t i = seg.first; i <= seg.last; ++i) {
      take(s.source[i]);
      if (!s.shown.empty()) take(s.shown[i]);
    }
  }
  for (const auto& [value, name] : s.named) take(value);
  ValueAxis axis{};
  const double span = double(hi - lo);
  const double labels = std::max(3.0, std::floor(height / 12));  // 12 pixels apart at least
  axis.step =
      span + 1 <= labels ? 1 : TickStep(span, static_cast<int>(std::min(5.0, labels - 1)), 1);
  const double pad = std::max(0.5, span * 0.06);
  axis.lo = double(lo) - pad;
  axis.hi = double(hi) + pad;
  if (!s.named.empty()) {
    for (const auto& [value, name] : s.named) {
      axis.ticks.push_back(value);
      axis.labels.push_back(Readable(name));
    }
    return axis;
  }
  for (double v = std::ceil(axis.lo / axis.step) * axis.step; v <= axis.hi; v += axis.step) {
    axis.ticks.push_back(v);
    axis.labels.push_back(std::to_string(static_cast<long long>(std::llround(v))));
  }
  return axis;
}

// Where a panel's parts go: its title's lines, its legend's entries, its
// plot, and the room below for the time labels.
struct PanelLayout {
  struct Entry {
    enum class Kind { Source, Shown, StepBack } kind;
    std::string name;
    double x, y;
  };
  std::vector<std::string> title;
  std::vector<Entry> legend;
  double top = 0;      // the first title line's baseline, less its height
  double plotTop = 0;  // the plot's frame
  double bottom = 0;   // the plot's lower edge
  bool low = false;    // a low row: time labels without the axis's name
  double end = 0;      // where the next panel may start
};

// `marked`: a step-back's marker lies in the window, and the legend says
// what it is.
PanelLayout LayOut(const Series& s, double top, double right, double plotHeight, bool marked) {
  using Kind = PanelLayout::Entry::Kind;
  PanelLayout p;
  p.top = top;
  p.title = Wrap(Readable(s.title), right - kTextLeft, kBoldWidth);
  double y = top + kTitleLine * double(p.title.size()) + kLegendLine;
  double x = kTextLeft;
  const std::string stepsBack = marked ? lang::Say("picture.steps_back.legend") : "";
  for (const auto& [kind, name] : {std::pair{Kind::Source, &s.sourceName},
                                   {Kind::Shown, &s.shownName},
                                   {Kind::StepBack, &stepsBack}}) {
    if (name->empty()) continue;
    const std::string text = Readable(*name);
    const double width = 30 + kCharWidth * double(Columns(text));
    if (x > kTextLeft && x + width > right) {
      x = kTextLeft;
      y += kLegendLine;
    }
    p.legend.push_back(PanelLayout::Entry{kind, text, x, y});
    x += width + 16;
  }
  p.plotTop = y + 8;
  p.low = s.height > 0;
  p.bottom = p.plotTop + (s.height > 0 ? s.height : plotHeight);
  p.end = p.bottom + (p.low ? kTimesBelow : kBelow);
  return p;
}

// Lines of text, one <text> each, the first with its baseline at y.
void TextLines(std::ostringstream& svg, const std::vector<std::string>& lines, double x, double y,
               double spacing, const std::string& attributes) {
  for (size_t n = 0; n < lines.size(); ++n) {
    svg << "<text x=\"" << Number(x) << "\" y=\"" << Number(y + spacing * double(n)) << "\""
        << attributes << ">" << Escape(lines[n]) << "</text>\n";
  }
}

// The time axis of one panel, segment by segment, in seconds: frames,
// ticks, and the rules where the clock went back.
void TimeAxis(std::ostringstream& svg, const std::vector<Segment>& segments,
              const std::vector<int32_t>& times, double top, double bottom) {
  for (size_t g = 0; g < segments.size(); ++g) {
    const Segment& seg = segments[g];
    svg << "<rect x=\"" << Number(seg.x0) << "\" y=\"" << Number(top) << "\" width=\""
        << Number(seg.x1 - seg.x0) << "\" height=\"" << Number(bottom - top)
        << "\" fill=\"none\" stroke=\"#999\"/>\n";
    if (seg.setBacks > 0) {
      // Merged runs: their first and last time, and how often the clock
      // went back between.
      svg << "<text class=\"time\" x=\"" << Number(seg.x0) << "\" y=\"" << Number(bottom + 16)
          << "\">" << Seconds(times[seg.first]) << "</text><text class=\"time\" x=\""
          << Number(seg.x1) << "\" y=\"" << Number(bottom + 16) << "\" text-anchor=\"end\">"
          << Seconds(times[seg.last]) << "</text><text x=\"" << Number((seg.x0 + seg.x1) / 2)
          << "\" y=\"" << Number(top + 12) << "\" font-size=\"10\" text-anchor=\"middle\" "
          << "fill=\"#333\">"
          << Escape(seg.setBacks == 1
                        ? lang::Say("picture.clock_set_back.one")
                        : lang::Say("picture.clock_set_back.other", {{"count", seg.setBacks}}))
          << "</text>\n";
    } else {
      const double msPerPixel = seg.x1 > seg.x0 ? (seg.t1 - seg.t0) / (seg.x1 - seg.x0) : 1;
      const double step = TickStep(std::max(70 * msPerPixel, (seg.t1 - seg.t0) / kMostTicks), 1, 1);
      for (double t = std::ceil(seg.t0 / step) * step; t <= seg.t1; t += step) {
        const double x = seg.X(t);
        svg << "<line x1=\"" << Number(x) << "\" x2=\"" << Number(x) << "\" y1=\"" << Number(top)
            << "\" y2=\"" << Number(bottom) << "\" stroke=\"#eee\"/><text class=\"time\" x=\""
            << Number(x) << "\" y=\"" << Number(bottom + 16) << "\" text-anchor=\"middle\">"
            << Seconds(static_cast<int64_t>(t)) << "</text>\n";
      }
    }
    if (g > 0) {
      // The clock went back between this segment and the one before.
      // The jump itself: the last time the clock went back before this
      // segment (frames outside the window may lie between).
      const double x = seg.x0 - kSegmentGap / 2;
      size_t jump = seg.first;
      while (jump > 0 && times[jump] >= times[jump - 1]) --jump;
      const int32_t from = jump > 0 ? times[jump - 1] : times[segments[g - 1].last];
      const int32_t to = times[jump];
      svg << "<line class=\"clock-back\" x1=\"" << Number(x) << "\" x2=\"" << Number(x)
          << "\" y1=\"" << Number(top - 4) << "\" y2=\"" << Number(bottom + 4)
          << "\" stroke=\"#333\" stroke-width=\"1.5\" stroke-dasharray=\"2,2\"/><text x=\""
          << Number(x + 3) << "\" y=\"" << Number(top + 12)
          << "\" font-size=\"10\" fill=\"#333\" stroke=\"white\" stroke-width=\"3\" "
             "paint-order=\"stroke\">"
          << Escape(lang::Say("picture.clock_back", {{"from", Seconds(from)}, {"to", Seconds(to)}}))
          << "</text>\n";
    }
  }
}

// Whether a frame of `stepsBack` lies in the window drawn.
bool MarkedInWindow(const std::vector<size_t>& stepsBack, const std::vector<Segment>& segments) {
  return std::any_of(stepsBack.begin(), stepsBack.end(), [&](size_t i) {
    return std::any_of(segments.begin(), segments.end(),
                       [&](const Segment& seg) { return i >= seg.first && i <= seg.last; });
  });
}

// The markers of a panel's step-backs: a triangle over the step of the shown
// line at each frame (`y` the line's, per frame), pointing down at it,
// titled with its time; one a pixel, titled with how many fall there.
void StepBackMarkers(std::ostringstream& svg, const Series& s, const std::vector<Segment>& segments,
                     const std::vector<int32_t>& times, const std::vector<double>& y,
                     double plotTop) {
  struct Marker {
    double x, tip;
    int32_t first, last;  // clock times
    size_t count;
  };
  std::vector<Marker> markers;
  for (size_t i : s.stepsBack) {
    for (const Segment& seg : segments) {
      if (i < seg.first || i > seg.last || i >= y.size()) continue;
      const double x = seg.At(i, times);
      if (!markers.empty() && std::round(markers.back().x) == std::round(x)) {
        markers.back().last = times[i];
        ++markers.back().count;
        continue;
      }
      // Above the step's upper end, inside the plot.
      const double upper = i > seg.first ? std::min(y[i - 1], y[i]) : y[i];
      markers.push_back(
          Marker{x, std::max(upper - 2, plotTop + kMarkerHeight + 1), times[i], times[i], 1});
    }
  }
  for (const Marker& m : markers) {
    svg << "<path class=\"steps-back\" d=\"M" << Number(m.x - kMarkerHalf) << ","
        << Number(m.tip - kMarkerHeight) << " H" << Number(m.x + kMarkerHalf) << " L" << Number(m.x)
        << "," << Number(m.tip) << " Z\" fill=\"" << kMarkerColour << "\"><title>"
        << Escape(m.count == 1 ? lang::Say("picture.steps_back.at", {{"time", Seconds(m.first)}})
                               : lang::Say("picture.steps_back.times", {{"count", m.count},
                                                                        {"from", Seconds(m.first)},
                                                                        {"to", Seconds(m.last)}}))
        << "</title></path>\n";
  }
}

}  // namespace

std::string Svg(const std::string& heading, const std::vector<int32_t>& times,
                const std::vector<Series>& series, const std::vector<Mark>& failures,
                const Window& window, const std::vector<std::string>& notes) {
  // The value labels first: the widest of them sets the left margin, so that
  // any 32-bit number, sign included, fits beside the axis's name.
  double left = kTitle + 4 * kCharWidth + 10;
  std::vector<Segment> segments = Layout(times, window, 0, 1);
  std::vector<ValueAxis> axes;
  for (const Series& s : series) {
    const double height = s.height > 0             ? s.height
                          : window.panelHeight > 0 ? window.panelHeight
                                                   : kPanelHeight;
    axes.push_back(segments.empty() ? ValueAxis{} : AxisFor(s, segments, height));
    for (const std::string& label : axes.back().labels) {
      left = std::max(left, kTitle + double(Columns(label)) * kCharWidth + 10);
    }
  }
  // Wide enough for the shortest sampling step to show.
  double width = window.width > 0 ? std::max(window.width, left + kRight + 100) : kNarrowest;
  if (window.width <= 0 && !segments.empty()) {
    int64_t step = 0;
    for (const Series& s : series) {
      if (s.step > 0 && (step == 0 || s.step < step)) step = s.step;
    }
    double span = 0;
    for (const Segment& seg : segments) span += seg.t1 - seg.t0;
    if (step > 0) {
      width = std::clamp(left + kRight + span / double(step) * 6, kNarrowest, kWidest);
    }
  }
  segments = Layout(times, window, left, width - kRight);
  const double right = width - kRight;

  const std::vector<std::string> headingLines =
      Wrap(Readable(heading), right - kTextLeft, kHeadingWidth);
  double top = 24 + 20 * double(headingLines.size() - 1);
  // The unmet expectations in words: the first few, each cut to a few
  // lines, and how many more there are.
  std::vector<std::string> unmet;
  for (size_t k = 0; k < std::min(failures.size(), kMostNotes); ++k) {
    const Mark& m = failures[k];
    std::string_view text = m.text;
    // Each of the text's own lines (a file's bytes quoted, say) wrapped,
    // the first said with its time.
    size_t lines = 0;
    for (bool first = true; first || !text.empty(); first = false) {
      const size_t end = std::min(text.find('\n'), text.size());
      std::string_view part = text.substr(0, end);
      if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
      const std::string line =
          !first ? std::string(part)
          : m.frame < times.size()
              ? lang::Say("picture.unmet.at", {{"time", Seconds(times[m.frame])}, {"what", part}})
              : lang::Say("picture.unmet.before_any_frame", {{"what", part}});
      for (std::string& wrapped : Wrap(Readable(line), right - kTextLeft, kCharWidth)) {
        if (lines++ < kMostNoteLines) unmet.push_back(std::move(wrapped));
      }
      text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (lines > kMostNoteLines) unmet.back() = "...";
  }
  if (failures.size() > kMostNotes) {
    const size_t more = failures.size() - kMostNotes;
    unmet.push_back(more == 1 ? lang::Say("picture.unmet.more.one")
                              : lang::Say("picture.unmet.more.other", {{"count", more}}));
  }
  // The notes first, then the unmet expectations.
  std::vector<std::string> said;
  for (const std::string& note : notes) {
    for (std::string& line : Wrap(Readable(note), right - kTextLeft, kCharWidth)) {
      said.push_back(std::move(line));
    }
  }
  const double saidTop = top + 20;
  const double notesTop = saidTop + 18 * double(said.size());
  top = notesTop + 18 * double(unmet.size());
  std::string message;
  if (series.empty()) {
    message = lang::Say("picture.no_channel_on");
  } else if (segments.empty()) {
    message =
        times.empty() ? lang::Say("picture.no_frame") : lang::Say("picture.no_frame_in_window");
  }
  const std::vector<std::string> messageLines = Wrap(message, right - kTextLeft, kCharWidth);
  std::vector<PanelLayout> panels;
  double height = top + 20 * double(messageLines.size()) + 30;
  if (message.empty()) {
    const double plotHeight = window.panelHeight > 0 ? window.panelHeight : kPanelHeight;
    for (const Series& s : series) {
      panels.push_back(LayOut(s, panels.empty() ? top : panels.back().end, right, plotHeight,
                              MarkedInWindow(s.stepsBack, segments)));
    }
    height = panels.back().end + 10;
  }

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  TextLines(svg, headingLines, kTextLeft, 24, 20, " font-size=\"16\" font-weight=\"bold\"");
  TextLines(svg, said, kTextLeft, saidTop, 18, std::string(" fill=\"") + kNoteColour + "\"");
  TextLines(svg, unmet, kTextLeft, notesTop, 18, std::string(" fill=\"") + kFailColour + "\"");
  if (!message.empty()) {
    TextLines(svg, messageLines, kTextLeft, top + 24, 20, "");
    svg << "</svg>\n";
    return svg.str();
  }

  for (size_t p = 0; p < series.size(); ++p) {
    const Series& s = series[p];
    const ValueAxis& axis = axes[p];
    const PanelLayout& at = panels[p];
    const double plotTop = at.plotTop, bottom = at.bottom;
    auto y = [&](double v) {
      return bottom - (v - axis.lo) / (axis.hi - axis.lo) * (bottom - plotTop);
    };
    svg << "<g class=\"panel\">\n";
    TextLines(svg, at.title, kTextLeft, at.top + 12, kTitleLine, " font-weight=\"bold\"");
    for (const PanelLayout::Entry& e : at.legend) {
      using Kind = PanelLayout::Entry::Kind;
      if (e.kind == Kind::StepBack) {
        // The marker itself, as it is drawn over a step.
        const double x = e.x + 12;
        svg << "<path d=\"M" << Number(x - kMarkerHalf) << "," << Number(e.y - 1 - kMarkerHeight)
            << " H" << Number(x + kMarkerHalf) << " L" << Number(x) << "," << Number(e.y - 1)
            << " Z\" fill=\"" << kMarkerColour << "\"/>";
      } else {
        const bool dashed = e.kind == Kind::Source;
        svg << "<line x1=\"" << Number(e.x) << "\" x2=\"" << Number(e.x + 24) << "\" y1=\""
            << Number(e.y - 4) << "\" y2=\"" << Number(e.y - 4) << "\" stroke=\""
            << (dashed ? kSourceColour : kShownColour)
            << (dashed ? "\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"/>"
                       : "\" stroke-width=\"2\"/>");
      }
      svg << "<text x=\"" << Number(e.x + 30) << "\" y=\"" << Number(e.y) << "\">" << Escape(e.name)
          << "</text>\n";
    }

    // Value axis: every label drawn in full, right-aligned against the panel.
    for (size_t k = 0; k < axis.ticks.size(); ++k) {
      const double v = axis.ticks[k];
      svg << "<line x1=\"" << left << "\" x2=\"" << Number(right) << "\" y1=\"" << Number(y(v))
          << "\" y2=\"" << Number(y(v)) << "\" stroke=\"#eee\"/><text class=\"value\" x=\""
          << left - 6 << "\" y=\"" << Number(y(v) + 4) << "\" text-anchor=\"end\">"
          << Escape(axis.labels[k]) << "</text>\n";
    }
    if (!s.axis.empty()) {
      const double middle = (plotTop + bottom) / 2;
      svg << "<text x=\"14\" y=\"" << Number(middle) << "\" transform=\"rotate(-90 14,"
          << Number(middle) << ")\" text-anchor=\"middle\" fill=\"#555\">"
          << Escape(Readable(s.axis)) << "</text>\n";
    }

    TimeAxis(svg, segments, times, plotTop, bottom);
    if (!at.low) {
      svg << "<text x=\"" << Number((right + left) / 2) << "\" y=\"" << Number(bottom + 34)
          << "\" text-anchor=\"middle\" fill=\"#555\">" << Escape(lang::Say("picture.axis.time"))
          << "</text>\n";
    }

    std::vector<double> ySource, yShown;
    for (int32_t v : s.source) ySource.push_back(y(v));
    for (int32_t v : s.shown) yShown.push_back(y(v));
    svg << "<path class=\"source\" d=\"" << StepPath(segments, times, ySource)
        << "\" fill=\"none\" stroke=\"" << kSourceColour
        << "\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"/>\n";
    if (!s.shown.empty()) {
      svg << "<path class=\"shown\" d=\"" << StepPath(segments, times, yShown)
          << "\" fill=\"none\" stroke=\"" << kShownColour << "\" stroke-width=\"2\"/>\n";
      StepBackMarkers(svg, s, segments, times, yShown, plotTop);
    }

    double ruled = -1;  // one rule a pixel, however many expectations fail there
    for (const Mark& m : failures) {
      for (const Segment& seg : segments) {
        if (m.frame < seg.first || m.frame > seg.last) continue;
        const double x = seg.At(m.frame, times);
        if (std::round(x) == ruled) continue;
        ruled = std::round(x);
        svg << "<line class=\"unmet\" x1=\"" << Number(x) << "\" x2=\"" << Number(x) << "\" y1=\""
            << Number(plotTop) << "\" y2=\"" << Number(bottom) << "\" stroke=\"" << kFailColour
            << "\" stroke-width=\"1.5\"/>\n";
      }
    }
    svg << "</g>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace picture
