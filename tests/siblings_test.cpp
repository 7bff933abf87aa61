// The files that creating a settings file writes first, beside it: their
// names, which fit wherever the file's name fits, and what they may hold.
#include "platform/siblings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "settings/settings_file.h"
#include "test_files.h"
#include "text/utf.h"

namespace {

// The module's sixteen keys, as it creates its file with them.
struct ModuleEntries {
  SettingsPass pass;
  ModuleEntries() { FillPass(PluginSettings{}, pass); }
  std::span<const profile::ProfileString> get() const { return pass.strings; }
};

TEST(SiblingNames, AreTheFilesNameAProcessIdAndACounterAndNothingElse) {
  const std::string prefix = platform::SiblingPrefix("Marovane.ini");
  EXPECT_EQ(prefix, ".Marovane.ini.");
  EXPECT_EQ(platform::SiblingTail(1234, 5), "1234-5");
  constexpr uint32_t kLastPid = 4194303;
  const std::pair<const char*, uint32_t> cases[] = {
      {".Marovane.ini.1234-5", 1234},
      {".Marovane.ini.1-0", 1},
      {".Marovane.ini.4194303-4294967295", 4194303},
      // An author's names, and near misses.
      {".Marovane.ini.2024-01-15", 0},
      {".Marovane.ini.20240115-1", 0},  // no such process id here
      {".Marovane.ini.999999--", 0},
      {".Marovane.ini.4194304-1", 0},
      {".Marovane.ini.0-1", 0},
      {".Marovane.ini.01-1", 0},
      {".Marovane.ini.12-01", 0},
      {".Marovane.ini.12-4294967296", 0},
      {".Marovane.ini.12-", 0},
      {".Marovane.ini.-1", 0},
      {".Marovane.ini.12", 0},
      {".Marovane.ini.12-1.bak", 0},
      {".Marovane.ini.12-1-", 0},
      {".Marovane.ini.+12-1", 0},
      {".marovane.ini.12-1", 0},
      {".Marovane.ini.", 0},
      {".Other.ini.12-1", 0},
      {"Marovane.ini.12-1", 0},
  };
  for (const auto& [name, creator] : cases) {
    EXPECT_EQ(platform::SiblingCreator(name, prefix, kLastPid), creator) << name;
    const std::u16string wide(name, name + std::strlen(name));
    EXPECT_EQ(platform::SiblingCreator(wide, platform::SiblingPrefix(u"Marovane.ini"), kLastPid),
              creator)
        << name;
  }
}

// Whatever the name's length and script, the longest sibling name fits in
// 255 units, never cuts a character, and still tells files apart.
TEST(SiblingNames, FitWhereverTheFilesNameFits) {
  const std::string longestTail = platform::SiblingTail(4294967295u, 4294967295u);
  for (const std::string& unit : {std::string("d"), std::string("\xE5\x88\x97"),  // 列
                                  std::string("\xF0\x9F\x9A\x86")}) {             // 🚆
    for (size_t length = 1; length <= 255; ++length) {
      std::string name;
      while (name.size() + unit.size() <= length) name += unit;
      name.resize(length, 'x');
      for (const std::string& other : {name.substr(0, length - 1) + "y", "y" + name.substr(1)}) {
        if (other == name) continue;
        EXPECT_NE(platform::SiblingPrefix(name), platform::SiblingPrefix(other)) << length;
      }
      const std::string prefix = platform::SiblingPrefix(name);
      EXPECT_LE(prefix.size() + longestTail.size(), 255u) << length;
      EXPECT_TRUE(utf::ToUtf16(prefix).has_value()) << "a character was cut: " << length;
      if (length <= 232) {
        EXPECT_EQ(prefix, "." + name + ".");
      }

      const std::u16string wide = *utf::ToUtf16(name);
      const std::u16string widePrefix = platform::SiblingPrefix(wide);
      EXPECT_LE(widePrefix.size() + longestTail.size(), 255u) << length;
      EXPECT_EQ(utf::ToUtf8(widePrefix).find("\xED"), std::string::npos)
          << "a surrogate pair was cut: " << length;
    }
  }
}

TEST(SiblingContent, IsALeadingPartOfANewFileWithAnyValues) {
  const ModuleEntries defaults;
  PluginSettings extreme;
  extreme.notch.PowerIndex = INT32_MIN;
  extreme.first.Delay = INT32_MAX;
  extreme.second.Interval = -1;
  SettingsPass pass;
  FillPass(extreme, pass);
  const std::string written[] = {kDefaultFile, profile::NewFile(pass.strings)};
  for (const std::string& file : written) {
    EXPECT_LE(file.size(), platform::LargestSibling(defaults.get()));
    for (size_t cut = 0; cut <= file.size(); ++cut) {
      EXPECT_TRUE(platform::MayBeSibling(file.substr(0, cut), defaults.get())) << cut;
    }
  }
  const std::string notOurs[] = {
      std::string(kDefaultFile) + "; mine\r\n",
      "[NotchValue]\r\nPowerIndex=5\r\n",  // the author's spacing
      "[NotchValue]\r\nPowerIndex       =99999999999\r\n",
      "[NotchValue]\r\nPowerIndex       =+5\r\n",
      "[NotchValue]\r\nPowerIndex       =5 \r\n",
      "[NotchValue]\nPowerIndex       =5\n",
      "[FirstPanelValue]\r\n",
      Utf16LE(u"[NotchValue]\r\n"),
      "#!/bin/sh\n",
  };
  for (const std::string& bytes : notOurs) {
    EXPECT_FALSE(platform::MayBeSibling(bytes, defaults.get())) << bytes;
  }
}

}  // namespace
