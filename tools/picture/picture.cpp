#include "tools/picture/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "tools/explain/words.h"

namespace picture {
namespace {

using explain::Seconds;

constexpr double kNarrowest = 960;
constexpr double kWidest = 16000;
constexpr double kRight = 20;
constexpr double kTitle = 32;     // room for the value axis's name, left of its labels
constexpr double kCharWidth = 7;  // about, at font-size 12
constexpr double kPanelHeight = 170;
constexpr double kAbove = 44;  // a panel's title and legend
constexpr double kBelow = 46;  // its time labels and axis name
constexpr double kSegmentGap = 16;
// Past this many clock set-backs in the picture, runs of segments are drawn
// merged (by frame, not by time), so that the picture stays readable and
// its size bounded.
constexpr size_t kMostSegments = 32;
// Time labels per segment, at most.
constexpr double kMostTicks = 8;
constexpr const char* kSourceColour = "#4e79a7";
constexpr const char* kShownColour = "#e15759";
constexpr const char* kFailColour = "#d62728";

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

// Text as an SVG may hold it (Readable), with its markup characters escaped.
std::string Escape(const std::string& given) {
  const std::string text = Readable(given);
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

// Integer values: a label on every integer when there are few, round steps
// otherwise, and room above and below the extremes.
ValueAxis AxisFor(const Series& s, const std::vector<Segment>& segments) {
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (const Segment& seg : segments) {
    for (size_t i = seg.first; i <= seg.last; ++i) {
      for (int32_t v : {s.source[i], s.shown[i]}) {
        lo = std::min<int64_t>(lo, v);
        hi = std::max<int64_t>(hi, v);
      }
    }
  }
  ValueAxis axis{};
  const double span = double(hi - lo);
  axis.step = span <= 12 ? 1 : TickStep(span, 5, 1);
  const double pad = std::max(0.5, span * 0.06);
  axis.lo = double(lo) - pad;
  axis.hi = double(hi) + pad;
  for (double v = std::ceil(axis.lo / axis.step) * axis.step; v <= axis.hi; v += axis.step) {
    axis.ticks.push_back(v);
    axis.labels.push_back(std::to_string(static_cast<long long>(std::llround(v))));
  }
  return axis;
}

}  // namespace

std::string Svg(const std::string& heading, const std::vector<int32_t>& times,
                const std::vector<Series>& series, const std::vector<Mark>& failures,
                const Window& window) {
  // The value labels first: the widest of them sets the left margin, so that
  // any 32-bit number, sign included, fits beside the axis's name.
  double left = kTitle + 4 * kCharWidth + 10;
  std::vector<Segment> segments = Layout(times, window, 0, 1);
  std::vector<ValueAxis> axes;
  for (const Series& s : series) {
    axes.push_back(segments.empty() ? ValueAxis{} : AxisFor(s, segments));
    for (const std::string& label : axes.back().labels) {
      left = std::max(left, kTitle + double(label.size()) * kCharWidth + 10);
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

  std::vector<std::string> notes;
  for (const Mark& m : failures) {
    if (m.frame < times.size()) {
      notes.push_back("Unmet at " + Seconds(times[m.frame]) + " s: " + m.text);
    } else {
      notes.push_back("Unmet before any frame: " + m.text);
    }
  }
  const double top = 44 + 18 * double(notes.size());
  std::string message;
  if (series.empty()) {
    message = "No channel is on: every channel has a slot setting outside 0 to 255.";
  } else if (segments.empty()) {
    message = times.empty() ? "The run has no frame." : "No frame lies in the window drawn.";
  }
  const double height = message.empty()
                            ? top + double(series.size()) * (kAbove + kPanelHeight + kBelow) + 10
                            : top + 50;

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"20\" y=\"24\" font-size=\"16\" font-weight=\"bold\">" << Escape(heading)
      << "</text>\n";
  for (size_t n = 0; n < notes.size(); ++n) {
    svg << "<text x=\"20\" y=\"" << 44 + 18 * double(n) << "\" fill=\"" << kFailColour << "\">"
        << Escape(notes[n]) << "</text>\n";
  }
  if (!message.empty()) {
    svg << "<text x=\"20\" y=\"" << top + 24 << "\">" << Escape(message) << "</text>\n</svg>\n";
    return svg.str();
  }

  for (size_t p = 0; p < series.size(); ++p) {
    const Series& s = series[p];
    const ValueAxis& axis = axes[p];
    const double panelTop = top + double(p) * (kAbove + kPanelHeight + kBelow) + kAbove;
    const double bottom = panelTop + kPanelHeight;
    auto y = [&](double v) { return bottom - (v - axis.lo) / (axis.hi - axis.lo) * kPanelHeight; };

    svg << "<text x=\"" << left << "\" y=\"" << panelTop - 26 << "\" font-weight=\"bold\">"
        << Escape(s.title) << "</text>\n";
    // Legend, on its own line under the title.
    const double ly = panelTop - 10;
    const double lx2 = left + 40 + kCharWidth * double(s.sourceName.size());
    svg << "<line x1=\"" << left << "\" x2=\"" << left + 24 << "\" y1=\"" << ly - 4 << "\" y2=\""
        << ly - 4 << "\" stroke=\"" << kSourceColour
        << "\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"/><text x=\"" << left + 30 << "\" y=\""
        << ly << "\">" << Escape(s.sourceName) << "</text>\n"
        << "<line x1=\"" << lx2 << "\" x2=\"" << lx2 + 24 << "\" y1=\"" << ly - 4 << "\" y2=\""
        << ly - 4 << "\" stroke=\"" << kShownColour << "\" stroke-width=\"2\"/><text x=\""
        << lx2 + 30 << "\" y=\"" << ly << "\">" << Escape(s.shownName) << "</text>\n";

    // Value axis: every label drawn in full, right-aligned against the panel.
    for (size_t k = 0; k < axis.ticks.size(); ++k) {
      const double v = axis.ticks[k];
      svg << "<line x1=\"" << left << "\" x2=\"" << width - kRight << "\" y1=\"" << Number(y(v))
          << "\" y2=\"" << Number(y(v)) << "\" stroke=\"#eee\"/><text class=\"value\" x=\""
          << left - 6 << "\" y=\"" << Number(y(v) + 4) << "\" text-anchor=\"end\">"
          << axis.labels[k] << "</text>\n";
    }
    svg << "<text x=\"14\" y=\"" << (panelTop + bottom) / 2 << "\" transform=\"rotate(-90 14,"
        << (panelTop + bottom) / 2 << ")\" text-anchor=\"middle\" fill=\"#555\">"
        << (s.notch ? "notch" : "value") << "</text>\n";

    // Time axis, segment by segment, in seconds.
    for (size_t g = 0; g < segments.size(); ++g) {
      const Segment& seg = segments[g];
      svg << "<rect x=\"" << Number(seg.x0) << "\" y=\"" << panelTop << "\" width=\""
          << Number(seg.x1 - seg.x0) << "\" height=\"" << kPanelHeight
          << "\" fill=\"none\" stroke=\"#999\"/>\n";
      if (seg.setBacks > 0) {
        // Merged runs: their first and last time, and how often the clock
        // went back between.
        svg << "<text class=\"time\" x=\"" << Number(seg.x0) << "\" y=\"" << bottom + 16 << "\">"
            << Seconds(times[seg.first]) << "</text><text class=\"time\" x=\"" << Number(seg.x1)
            << "\" y=\"" << bottom + 16 << "\" text-anchor=\"end\">" << Seconds(times[seg.last])
            << "</text><text x=\"" << Number((seg.x0 + seg.x1) / 2) << "\" y=\"" << panelTop + 12
            << "\" font-size=\"10\" text-anchor=\"middle\" "
            << "fill=\"#333\">clock set back " << seg.setBacks << " times here</text>\n";
      } else {
        const double msPerPixel = seg.x1 > seg.x0 ? (seg.t1 - seg.t0) / (seg.x1 - seg.x0) : 1;
        const double step =
            TickStep(std::max(70 * msPerPixel, (seg.t1 - seg.t0) / kMostTicks), 1, 1);
        for (double t = std::ceil(seg.t0 / step) * step; t <= seg.t1; t += step) {
          const double x = seg.X(t);
          svg << "<line x1=\"" << Number(x) << "\" x2=\"" << Number(x) << "\" y1=\"" << panelTop
              << "\" y2=\"" << bottom << "\" stroke=\"#eee\"/><text class=\"time\" x=\""
              << Number(x) << "\" y=\"" << bottom + 16 << "\" text-anchor=\"middle\">"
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
            << "\" y1=\"" << panelTop - 4 << "\" y2=\"" << bottom + 4
            << "\" stroke=\"#333\" stroke-width=\"1.5\" stroke-dasharray=\"2,2\"/><text x=\""
            << Number(x + 3) << "\" y=\"" << panelTop + 12
            << "\" font-size=\"10\" fill=\"#333\" stroke=\"white\" stroke-width=\"3\" "
               "paint-order=\"stroke\">"
            << "clock back " << Seconds(from) << " s \xe2\x86\x92 " << Seconds(to) << " s</text>\n";
      }
    }
    svg << "<text x=\"" << (width + left) / 2 << "\" y=\"" << bottom + 34
        << "\" text-anchor=\"middle\" fill=\"#555\">clock time (s)</text>\n";

    std::vector<double> ySource, yShown;
    for (int32_t v : s.source) ySource.push_back(y(v));
    for (int32_t v : s.shown) yShown.push_back(y(v));
    svg << "<path class=\"source\" d=\"" << StepPath(segments, times, ySource)
        << "\" fill=\"none\" stroke=\"" << kSourceColour
        << "\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"/>\n";
    svg << "<path class=\"shown\" d=\"" << StepPath(segments, times, yShown)
        << "\" fill=\"none\" stroke=\"" << kShownColour << "\" stroke-width=\"2\"/>\n";

    for (const Mark& m : failures) {
      for (const Segment& seg : segments) {
        if (m.frame < seg.first || m.frame > seg.last) continue;
        const double x = seg.At(m.frame, times);
        svg << "<line class=\"unmet\" x1=\"" << Number(x) << "\" x2=\"" << Number(x) << "\" y1=\""
            << panelTop << "\" y2=\"" << bottom << "\" stroke=\"" << kFailColour
            << "\" stroke-width=\"1.5\"/>\n";
      }
    }
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace picture
