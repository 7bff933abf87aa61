// The picture of a run, which the stand and the page draw, checked by what
// an author must be able to read in it: a label for every notch, big numbers
// drawn in full, the window asked for, a clock set back marked where it
// happens, failures marked, and a message inside the picture when there is
// nothing to draw.
#include "tools/picture/picture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tools/explain/words.h"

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

TEST(Picture, SecondsAreWrittenWithoutTrailingZeros) {
  const std::pair<int64_t, const char*> cases[] = {{0, "0"},      {1500, "1.5"},   {912, "0.912"},
                                                   {60000, "60"}, {-250, "-0.25"}, {16, "0.016"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(explain::Seconds(ms), text) << ms;
}

}  // namespace
