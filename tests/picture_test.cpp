// The picture of a run, which the stand and the page draw, checked by what
// an author must be able to read in it: a label for every notch, big numbers
// drawn in full, the window asked for, a clock set back marked where it
// happens, failures marked, step-backs marked where the cab shows them, and
// a message inside the picture when there is nothing to draw.
#include "tools/picture/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tools/explain/release_watch.h"
#include "tools/explain/words.h"
#include "tools/lang/lang.h"
#include "tools/picture/recording.h"

namespace {

// The text of every <text> element with this class, and its x.
struct Label {
  double x;
  std::string text;
};
std::vector<Label> Labels(const std::string& svg, const std::string& kind) {
  std::vector<Label> out;
  const std::regex label("<text class=\"" + kind + "\" x=\"([-0-9.]+)\"[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator();
       ++it) {
    out.push_back(Label{std::stod((*it)[1]), (*it)[2]});
  }
  return out;
}

double Attribute(const std::string& svg, const std::string& name) {
  std::smatch m;
  EXPECT_TRUE(std::regex_search(svg, m, std::regex(name + "=\"([0-9.]+)\"")));
  return std::stod(m[1]);
}

// Frames every 16 ms from `from` to `to`, the series stepping through values.
struct Frames {
  std::vector<int32_t> times;
  picture::Series series;
  Frames(int32_t from, int32_t to, std::vector<int32_t> values, bool notch) {
    series.title = "a channel";
    series.axis = notch ? "notch" : "value";
    for (int32_t t = from; t <= to; t += 16) {
      times.push_back(t);
      const size_t k = (times.size() - 1) * values.size() / ((to - from) / 16 + 1);
      series.source.push_back(values[k]);
      series.shown.push_back(values[k]);
    }
  }
};

TEST(Picture, EveryNotchHasALabelAndTheAxisSaysNotch) {
  const Frames run(0, 6000, {0, 1, 2, 3, 4, 5, 4, 3}, true);
  const std::string svg = picture::Svg("notches", run.times, {run.series});
  std::vector<std::string> texts;
  for (const Label& l : Labels(svg, "value")) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_NE(svg.find(">notch</text>"), std::string::npos);
}

TEST(Picture, TheWidest32BitLabelsAreDrawnInFull) {
  const Frames run(0, 2000, {-2000000000, 2000000000, INT32_MIN}, false);
  const std::string svg = picture::Svg("big", run.times, {run.series});
  const std::vector<Label> labels = Labels(svg, "value");
  ASSERT_FALSE(labels.empty());
  bool minimum = false;
  for (const Label& l : labels) {
    // Right-aligned at x: about 7 pixels a character, all of it right of the
    // axis's name (at x = 14, rotated, about 14 pixels wide).
    EXPECT_GE(l.x - 7.0 * double(l.text.size()), 24) << l.text;
    minimum = minimum || l.text == "-2000000000";
  }
  EXPECT_TRUE(minimum);
  EXPECT_NE(svg.find(">value</text>"), std::string::npos);
}

TEST(Picture, AWindowDrawsOnlyItsPartOfTheRunInSeconds) {
  const Frames run(0, 60000, {0, 1, 2, 3}, true);
  picture::Window window;
  window.from = 5000;
  window.to = 10000;
  const std::string svg = picture::Svg("window", run.times, {run.series}, {}, window);
  const std::vector<Label> times = Labels(svg, "time");
  ASSERT_GE(times.size(), 3u);
  for (const Label& l : times) {
    const double seconds = std::stod(l.text);
    EXPECT_GE(seconds, 5.0);
    EXPECT_LE(seconds, 10.0);
  }
  EXPECT_NE(svg.find("clock time (s)"), std::string::npos);
}

TEST(Picture, AClockSetBackBreaksTheLinesAndIsNamed) {
  Frames run(0, 3000, {1, 2}, true);
  const Frames again(1000, 2000, {3}, true);
  run.times.insert(run.times.end(), again.times.begin(), again.times.end());
  for (auto* values : {&run.series.source, &run.series.shown}) {
    values->insert(values->end(), again.series.shown.begin(), again.series.shown.end());
  }
  const std::string svg = picture::Svg("jump", run.times, {run.series});
  EXPECT_NE(svg.find("class=\"clock-back\""), std::string::npos);
  EXPECT_NE(svg.find("clock back 2.992 s \xe2\x86\x92 1 s"), std::string::npos);
  std::smatch shown;
  ASSERT_TRUE(std::regex_search(svg, shown, std::regex("class=\"shown\" d=\"([^\"]*)\"")));
  const std::string path = shown[1];
  EXPECT_EQ(std::count(path.begin(), path.end(), 'M'), 2) << path;
  // The line never runs leftwards: within each part x only grows.
  double x = 0;
  const std::regex step("([MH])([0-9.]+)");
  for (auto it = std::sregex_iterator(path.begin(), path.end(), step); it != std::sregex_iterator();
       ++it) {
    const double next = std::stod((*it)[2]);
    EXPECT_GE(next, x) << path;
    x = next;
  }
}

TEST(Picture, AFailedExpectationIsMarkedAtItsFrame) {
  const Frames run(0, 1200, {0, 3}, true);
  const size_t frame = 57;  // the frame at 912 ms
  const std::string svg = picture::Svg("unmet", run.times, {run.series},
                                       {picture::Mark{frame, "line 8: slot 10 is 3, expected 4"}});
  EXPECT_NE(svg.find("Unmet at 0.912 s: line 8: slot 10 is 3, expected 4"), std::string::npos);
  EXPECT_NE(svg.find("class=\"unmet\""), std::string::npos);
}

TEST(Picture, NothingToDrawIsSaidInsideThePicture) {
  const Frames run(0, 1000, {0}, true);
  for (const std::string& svg :
       {picture::Svg("none", run.times, {}), picture::Svg("empty", {}, {run.series})}) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("<text x=\"20(?:\\.0)?\" y=\"([0-9.]+)\">")));
    EXPECT_LT(std::stod(m[1]) + 4, Attribute(svg, "height")) << svg;
  }
}

TEST(Picture, ShortStepsWidenThePicture) {
  Frames run(0, 60000, {0, 1, 2, 1}, true);
  EXPECT_EQ(Attribute(picture::Svg("long", run.times, {run.series}), "width"), 960);
  run.series.step = 200;
  EXPECT_GE(Attribute(picture::Svg("long", run.times, {run.series}), "width"), 1800);
}

// Names and texts come from files, paths and scenarios: any bytes at all.
// The picture stays well-formed XML and shows what it cannot hold by number.
TEST(Picture, AnyTextIsShownAsXmlMayHoldIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\001b\tc", "a&lt;U+0001&gt;b&lt;U+0009&gt;c"},
      {"\x7f and \xc2\x85", "&lt;U+007F&gt; and &lt;U+0085&gt;"},
      {"bad \xff\xc0\xaf", "bad &lt;0xFF&gt;&lt;0xC0&gt;&lt;0xAF&gt;"},
      {"cut \xe6\x97", "cut &lt;0xE6&gt;&lt;0x97&gt;"},
      {"surrogate \xed\xa0\x80", "surrogate &lt;0xED&gt;&lt;0xA0&gt;&lt;0x80&gt;"},
      {"beyond \xf4\x90\x80\x80", "beyond &lt;0xF4&gt;&lt;0x90&gt;&lt;0x80&gt;&lt;0x80&gt;"},
      {"\xef\xbf\xbe\xef\xbf\xbf", "&lt;U+FFFE&gt;&lt;U+FFFF&gt;"},
      {"<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;"},
      {"\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x9a\x86", "\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x9a\x86"},
  };
  const Frames run(0, 1000, {0, 1}, true);
  for (const auto& [given, shown] : cases) {
    picture::Series series = run.series;
    series.title = given;
    const std::string svg = picture::Svg(given, run.times, {series}, {picture::Mark{3, given}});
    EXPECT_NE(svg.find(">" + shown + "</text>"), std::string::npos) << shown << "\n" << svg;
    EXPECT_NE(svg.find("Unmet at 0.048 s: " + shown + "</text>"), std::string::npos) << shown;
  }
}

// On a phone the picture is a few hundred pixels wide: a title, a legend or
// a heading longer than that goes on over several lines, never past the
// right edge; a word longer than a line is cut.
TEST(Picture, LongTextsWrapInsideANarrowPicture) {
  Frames run(0, 2000, {0, 1}, true);
  run.series.title = "Power notch: power handle, slot 51: 0.4-0.5 s late, updates every 100 ms";
  run.series.sourceName = "power handle (SetPower)";
  run.series.shownName = "slot 51 (shown)";
  const std::string longWord(120, 'x');
  picture::Window window;
  window.width = 366;
  const std::string svg = picture::Svg("Cab.ini " + longWord, run.times, {run.series}, {}, window);
  EXPECT_EQ(Attribute(svg, "width"), 366);
  std::string title, heading;
  const std::regex text("<text x=\"([0-9.]+)\" y=\"[0-9.]+\"([^>]*)>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it) {
    const std::string attributes = (*it)[2], line = (*it)[3];
    const double bold = attributes.find("bold") != std::string::npos ? 8.2 : 7.2;
    const double size = attributes.find("font-size=\"16\"") != std::string::npos ? 11 : bold;
    // Within the picture, at the widest a font may be (middle-anchored labels
    // and rotated axis names aside).
    if (attributes.find("anchor") == std::string::npos &&
        attributes.find("rotate") == std::string::npos) {
      EXPECT_LE(std::stod((*it)[1]) + size * double(line.size()), 366 + 1) << line;
    }
    if (size == 11) heading += line;
    if (size == 8.2) title += (title.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(title, run.series.title);
  EXPECT_EQ(heading, "Cab.ini" + longWord);
}

// A number and its unit stay on one line, at every width: "100 ms", never
// "100" at a line's end and "ms" at the next one's start; in Japanese too.
TEST(Picture, ANumberKeepsItsUnitOnItsLine) {
  Frames run(0, 2000, {0, 1}, true);
  for (const std::string title :
       {"Power notch: power handle, slot 51: 0.4-0.5 s late, updates every 100 ms",
        "\u30d6\u30ec\u30fc\u30ad\u30ce\u30c3\u30c1: slot 52: 0.75-0.9 s \u9045\u308c\u3066"
        "\u8868\u793a\u3001150 ms \u3054\u3068\u306b\u66f4\u65b0"}) {
    run.series.title = title;
    for (double width = 280; width <= 700; width += 3) {
      picture::Window window;
      window.width = width;
      const std::string svg = picture::Svg("h", run.times, {run.series}, {}, window);
      std::vector<std::string> lines;
      const std::regex line(
          "<text x=\"[0-9.]+\" y=\"[0-9.]+\" font-weight=\"bold\">([^<]*)</text>");
      for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line);
           it != std::sregex_iterator(); ++it) {
        lines.push_back((*it)[1]);
      }
      std::string joined;
      for (const std::string& l : lines) {
        EXPECT_FALSE(l.starts_with("ms") || l.starts_with("s ") || l == "s")
            << "at " << width << " px a line starts with a unit: " << l;
        joined += (joined.empty() ? "" : " ") + l;
      }
      EXPECT_EQ(joined, title) << "at " << width << " px";
    }
  }
}

// Japanese runs its words together and draws a character about twice as
// wide as a Latin letter: a long title of it is cut into lines that fit,
// counted so, and loses no character.
TEST(Picture, WideCharactersWrapByTheirWidth) {
  Frames run(0, 2000, {0, 1}, true);
  run.series.title.clear();
  for (int i = 0; i < 12; ++i) run.series.title += "力行ノッチは遅れて表示されます";
  picture::Window window;
  window.width = 366;
  const std::string svg = picture::Svg("h", run.times, {run.series}, {}, window);
  std::string title;
  const std::regex line("<text x=\"([0-9.]+)\" y=\"[0-9.]+\" font-weight=\"bold\">([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator();
       ++it) {
    const std::string text = (*it)[2];
    const double characters = double(text.size()) / 3;  // each of three bytes, and wide
    EXPECT_LE(std::stod((*it)[1]) + 2 * 8.2 * characters, 366 + 1) << text;
    title += text;
  }
  EXPECT_EQ(title, run.series.title);
}

// Doors as the host hands them: a low row whose axis names its values.
TEST(Picture, NamedValuesAreLabelledByTheirNames) {
  Frames run(0, 2000, {0, 1, 0}, false);
  run.series.named = {{0, "open"}, {1, "closed"}};
  run.series.shown.clear();
  run.series.height = 40;
  const std::string svg = picture::Svg("doors", run.times, {run.series});
  std::vector<std::string> texts;
  for (const Label& l : Labels(svg, "value")) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"open", "closed"}));
  EXPECT_EQ(svg.find("class=\"shown\""), std::string::npos);
  EXPECT_EQ(svg.find("clock time (s)"), std::string::npos);
  EXPECT_NE(svg.find("class=\"source\""), std::string::npos);
}

// A phone's low plots: notch labels stay apart, on round steps.
TEST(Picture, ValueLabelsOfALowPlotDoNotOverlap) {
  const Frames run(0, 6000, {0, 2, 4, 6, 8}, true);
  picture::Window window;
  window.panelHeight = 100;
  const std::string svg = picture::Svg("low", run.times, {run.series}, {}, window);
  std::vector<double> ys;
  std::vector<std::string> texts;
  const std::regex label(
      "<text class=\"value\" x=\"[-0-9.]+\" y=\"([-0-9.]+)\"[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator();
       ++it) {
    ys.push_back(std::stod((*it)[1]));
    texts.push_back((*it)[2]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "2", "4", "6", "8"}));
  for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i - 1] - ys[i], 12) << svg;
}

// A relay's plot whose shown value rises, but dips by 3 for one frame at
// each of `dips`: the frames at which it steps back, as a watch marks them.
struct Dips {
  std::vector<int32_t> times;
  picture::Series series;
  explicit Dips(std::vector<size_t> dips) {
    series.title = "First relay: slot 1 -> slot 101";
    series.sourceName = "slot 1 (input)";
    series.shownName = "slot 101 (shown)";
    for (size_t i = 0; i < 300; ++i) {
      times.push_back(static_cast<int32_t>(16 * i));
      const int32_t value = static_cast<int32_t>(i / 20);
      series.source.push_back(value);
      const bool dip = std::find(dips.begin(), dips.end(), i) != dips.end();
      series.shown.push_back(dip ? value - 3 : value);
    }
    series.stepsBack = std::move(dips);
  }
};

// A marker's tip (its L corner) and title, in the order drawn.
struct Marker {
  double x, tip;
  std::string title;
};
std::vector<Marker> Markers(const std::string& svg) {
  std::vector<Marker> out;
  const std::regex marker(
      "<path class=\"steps-back\" d=\"M[-0-9.,]+ H[-0-9.]+ L([-0-9.]+),([-0-9.]+) "
      "Z\"[^>]*><title>([^<]*)</title></path>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), marker); it != std::sregex_iterator();
       ++it) {
    out.push_back(Marker{std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  }
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each step-back has a marker over the step of the shown line at its frame,
// above both ends of the step, titled with its time; the legend says what
// the markers are.
TEST(Picture, AStepBackIsMarkedOverItsStep) {
  const Dips run({50, 130, 210});
  const std::string svg = picture::Svg("dips", run.times, {run.series});
  const std::vector<Marker> markers = Markers(svg);
  ASSERT_EQ(markers.size(), 3u) << svg;
  EXPECT_EQ(markers[0].title, "steps back at 0.8 s");
  EXPECT_EQ(markers[1].title, "steps back at 2.08 s");
  EXPECT_EQ(markers[2].title, "steps back at 3.36 s");
  EXPECT_EQ(Count(svg, ">steps back to an older value</text>"), 1u);
  // The shown line's corners: "H x V y" where the value changes.
  std::smatch shown;
  ASSERT_TRUE(std::regex_search(svg, shown, std::regex("class=\"shown\" d=\"([^\"]*)\"")));
  const std::string path = shown[1];
  std::vector<std::pair<double, double>> corners;  // x, the y it goes to
  const std::regex corner("H([-0-9.]+) V([-0-9.]+)");
  for (auto it = std::sregex_iterator(path.begin(), path.end(), corner);
       it != std::sregex_iterator(); ++it) {
    corners.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  }
  for (const Marker& m : markers) {
    // The step down into the dip, at the marker's x; the line came from the
    // corner before it.
    const auto at = std::find_if(corners.begin(), corners.end(),
                                 [&](const auto& c) { return std::abs(c.first - m.x) < 0.05; });
    ASSERT_NE(at, corners.end()) << m.title << "\n" << path;
    ASSERT_NE(at, corners.begin());
    EXPECT_LT(m.tip, std::min(at->second, std::prev(at)->second)) << m.title;
  }
}

// Markers and their legend only where the window holds a step-back.
TEST(Picture, OnlyStepBacksInTheWindowAreMarked) {
  const Dips run({50, 210});
  struct Case {
    std::optional<int64_t> from, to;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {"steps back at 0.8 s", "steps back at 3.36 s"}},
      {2500, 4700, {"steps back at 3.36 s"}},
      {1000, 3000, {}},
  };
  for (const Case& c : cases) {
    picture::Window window;
    window.from = c.from;
    window.to = c.to;
    const std::string svg = picture::Svg("window", run.times, {run.series}, {}, window);
    std::vector<std::string> titles;
    for (const Marker& m : Markers(svg)) titles.push_back(m.title);
    EXPECT_EQ(titles, c.titles) << svg;
    EXPECT_EQ(Count(svg, "steps back to an older value"), c.titles.empty() ? 0u : 1u);
  }
  Dips none({});
  EXPECT_EQ(picture::Svg("none", none.times, {none.series}).find("steps back"), std::string::npos);
}

// Step-backs closer than a pixel share one marker, which says how many.
TEST(Picture, StepBacksInOnePixelShareAMarker) {
  const Dips run({100, 101, 250});
  picture::Window window;
  window.width = 300;
  const std::vector<Marker> markers =
      Markers(picture::Svg("narrow", run.times, {run.series}, {}, window));
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].title, "steps back 2 times, 1.6 s to 1.616 s");
  EXPECT_EQ(markers[1].title, "steps back at 4 s");
}

// What the picture leaves out is said under the heading, above the panels.
TEST(Picture, NotesAreSaidUnderTheHeading) {
  const Dips run({50});
  const std::string note = "step-backs are marked only before 8 s";
  const std::string svg = picture::Svg("notes", run.times, {run.series}, {}, {}, {note});
  const size_t said = svg.find(">" + note + "</text>");
  ASSERT_NE(said, std::string::npos) << svg;
  EXPECT_LT(said, svg.find("<g class=\"panel\">"));
  EXPECT_LT(svg.find(">notes</text>"), said);
}

// Of what a watch marks, what the cab shows: the step back of a channel
// whose slot shows it, changed, after it held the channel's own last value.
TEST(StepBackMarker, MarksOnlyWhatTheSlotShows) {
  PluginSettings s;
  s.notch.PowerIndex = 101;
  s.first = PanelValue{1, 101, 4, 750, 150};
  s.second = PanelValue{1, 101, 5, 750, 150};
  enum Writer { kNone, kPower, kFirst, kSecond, kBothRelays, kPowerThenFirst };
  // Per frame: who wrote slot 101, whether the first relay stepped back,
  // the slot as lent and as given back.
  struct Frame {
    Writer wrote;
    bool stepsBack;
    int32_t before, after;
  };
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    std::vector<size_t> marked;
  };
  const Case cases[] = {
      {"the first relay alone", {{kFirst, false, 0, 5}, {kFirst, true, 5, 3}}, {1}},
      {"back to the same value", {{kFirst, false, 0, 5}, {kFirst, true, 5, 5}}, {}},
      {"a cab component wrote the slot between",
       {{kFirst, false, 0, 5}, {kNone, false, 7, 7}, {kFirst, true, 7, 3}},
       {}},
      {"the second relay wrote it later in the frame",
       {{kFirst, false, 0, 5}, {kBothRelays, true, 5, 6}},
       {}},
      {"the second relay wrote over the first's last value",
       {{kBothRelays, false, 0, 6}, {kFirst, true, 6, 3}},
       {}},
      {"the power notch wrote it earlier in the frame",
       {{kFirst, false, 0, 5}, {kPowerThenFirst, true, 5, 3}},
       {1}},
      {"frames without a write between",
       {{kFirst, false, 0, 5}, {kNone, false, 5, 5}, {kFirst, true, 5, 3}},
       {2}},
  };
  for (const Case& c : cases) {
    picture::StepBackMarker marker;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      const Frame& frame = c.frames[f];
      explain::FrameMarks marks{};
      marks[0].wrote = frame.wrote == kPower || frame.wrote == kPowerThenFirst;
      marks[2].wrote =
          frame.wrote == kFirst || frame.wrote == kBothRelays || frame.wrote == kPowerThenFirst;
      marks[2].stepsBack = frame.stepsBack;
      marks[3].wrote = frame.wrote == kSecond || frame.wrote == kBothRelays;
      picture::Panel before{}, after{};
      before[101] = frame.before;
      after[101] = frame.after;
      marker.Add(f, marks, s, before, after);
    }
    EXPECT_EQ(marker.Marks()[101], c.marked) << c.what;
    size_t elsewhere = 0;
    for (size_t slot = 0; slot < kPanelSlots; ++slot) {
      elsewhere += slot != 101 ? marker.Marks()[slot].size() : 0;
    }
    EXPECT_EQ(elsewhere, 0u) << c.what;
  }
}

// A watch on the module's own frames, a relay alone on a rising source: its
// slot is marked exactly where its value falls.
TEST(StepBackMarker, MarksWhereARisingSourceFalls) {
  PluginSettings s;
  s.first = PanelValue{1, 101, 4, 750, 150};
  explain::ReleaseWatch watch;
  picture::StepBackMarker marker;
  picture::Panel panel{};
  std::vector<size_t> falls;
  for (size_t f = 0; f < 1000; ++f) {
    panel[1] = static_cast<int32_t>(f / 5);
    const picture::Panel before = panel;
    marker.Add(f, watch.Frame(s, static_cast<int32_t>(16 * f), panel.data()), s, before, panel);
    if (panel[101] < before[101]) falls.push_back(f);
  }
  EXPECT_GE(falls.size(), 40u);
  EXPECT_EQ(marker.Marks()[101], falls);
}

TEST(Picture, SecondsAreWrittenWithoutTrailingZeros) {
  const std::pair<int64_t, const char*> cases[] = {{0, "0"},      {1500, "1.5"},   {912, "0.912"},
                                                   {60000, "60"}, {-250, "-0.25"}, {16, "0.016"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(explain::Seconds(ms), text) << ms;
}

// Runs of frames where the clock goes back, past what the picture draws
// apart, are merged: each merged run says how often the clock went back in
// it, once as well as more often.
TEST(Picture, MergedRunsSayHowOftenTheClockWentBack) {
  Frames run(0, 160, {1, 2}, true);
  const Frames once = run;
  for (int k = 1; k < 71; ++k) {  // 71 runs: 23 merged of three, the last of two
    run.times.insert(run.times.end(), once.times.begin(), once.times.end());
    for (auto* values : {&run.series.source, &run.series.shown}) {
      values->insert(values->end(), once.series.shown.begin(), once.series.shown.end());
    }
  }
  const std::string svg = picture::Svg("jumps", run.times, {run.series});
  EXPECT_EQ(Count(svg, ">clock set back 2 times here</text>"), 23u) << svg;
  EXPECT_EQ(Count(svg, ">clock set back once here</text>"), 1u);
  EXPECT_EQ(Count(svg, "1 times"), 0u);
}

// Past the twenty unmet expectations said in words, the rest are counted,
// one as well as more.
TEST(Picture, UnmetExpectationsPastTwentyAreCounted) {
  const Frames run(0, 1200, {0, 3}, true);
  const std::pair<size_t, const char*> cases[] = {
      {21, ">and 1 more unmet expectation, marked in red</text>"},
      {22, ">and 2 more unmet expectations, marked in red</text>"}};
  for (const auto& [count, said] : cases) {
    const std::vector<picture::Mark> marks(count, picture::Mark{3, "slot 10 is 3, expected 4"});
    const std::string svg = picture::Svg("unmet", run.times, {run.series}, marks);
    EXPECT_NE(svg.find(said), std::string::npos) << svg;
  }
}

// With Japanese chosen, every word the picture says itself is Japanese: the
// doors' and the reverser's rows, the channels' titles, legends and axes,
// the rules where the clock went back, the markers' tooltips and legend,
// the unmet expectations and the count of those left out, and what it says
// when there is nothing to draw. Only the host's entry points and units
// stay as they are.
TEST(Picture, SpeaksTheLanguageChosen) {
  PluginSettings settings;
  settings.notch.PowerIndex = 10;
  settings.first = PanelValue{1, 101, 4, 750, 150};
  picture::Recording frames;
  picture::HostInputs host{1, true, true};
  for (int run = 0; run < 71; ++run) {  // the clock set back 70 times
    for (int32_t t = 0; t <= 160; t += 16) {
      picture::Panel before{}, after{};
      after[10] = after[101] = t / 16;
      host.doorsClosed = t < 80;
      frames.Add(t, HandleCommand{}, before, after, host);
    }
  }
  picture::StepBacks stepBacks;
  stepBacks[101] = {20, 21, 400};  // two in one pixel, one alone
  std::vector<picture::Mark> marks(22, picture::Mark{5, "1"});
  marks[0].frame = SIZE_MAX;  // before any frame
  picture::Window window;
  window.width = 400;
  lang::Use(*lang::Named("ja"));
  const std::vector<picture::Series> series = picture::SeriesOf(frames, settings, &stepBacks);
  std::string svg = picture::Svg("見出し", picture::Times(frames), series, marks, window);
  picture::Window past;
  past.from = 100000;
  for (const std::string& nothing :
       {picture::Svg("見出し", {}, {}), picture::Svg("見出し", {}, series),
        picture::Svg("見出し", picture::Times(frames), series, {}, past)}) {
    svg += nothing;
  }
  lang::Use(*lang::Named("en"));
  ASSERT_EQ(series.size(), 4u);
  EXPECT_EQ(Markers(svg).size(), 2u);
  std::string said;
  const std::regex text("<(text|title)[^>]*>([^<]*)</(text|title)>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
       ++it) {
    said += std::string((*it)[2]) + "\n";
  }
  // The words of two letters or more in Latin letters, but those kept.
  std::string english;
  const std::regex word("[A-Za-z]{2,}");
  const std::regex kept("SetPower|SetBrake|SetReverser|Elapse|DoorOpen|DoorClose|ms");
  for (auto it = std::sregex_iterator(said.begin(), said.end(), word); it != std::sregex_iterator();
       ++it) {
    if (!std::regex_match((*it).str(), kept)) english += (*it).str() + " ";
  }
  EXPECT_EQ(english, "") << said;
  for (const char* words :
       {"ドア", "レバーサー", "力行ノッチ", "第 1 リレー", "時刻（s）", "古い値に戻った箇所",
        "ここで時刻が 1 回戻ります", "フレームの前に期待が満たされていません: 1",
        "ほかにも満たされない期待が 2 件あります"}) {
    EXPECT_NE(said.find(words), std::string::npos) << words << "\n" << said;
  }
}

}  // namespace
