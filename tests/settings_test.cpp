// The settings file and the start-up, in process: the POSIX profile code on
// real files in throwaway directories, and the attach stage given a module
// path of the test's choosing.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "harness.h"
#include "platform/profile_file.h"
#include "settings/settings_file.h"
#include "settings/settings_startup.h"
#include "test_files.h"

namespace {

TEST(SettingRows, FollowTheFileOrderWithExactKeys) {
  ASSERT_EQ(kSettingCount, 16);
  const char* keys[] = {"PowerIndex       ",   "PowerSaveDataNumber", "BrakeIndex       ",
                        "BrakeSaveDataNumber", "Delay            ",   "Interval         ",
                        "InputIndex       ",   "OutputIndex      ",   "SaveDataNumber   ",
                        "Delay            ",   "Interval         "};
  for (int i = 0; i < 16; ++i) {
    const int k = i < 6 ? i : 6 + (i - 6) % 5;
    EXPECT_STREQ(kSettingRows[i].key, keys[k]) << i;
    EXPECT_STREQ(kSettingRows[i].section, i < 6    ? "NotchValue"
                                          : i < 11 ? "FirstPanelValue"
                                                   : "SecondPanelValue");
  }
  EXPECT_EQ(Defaults(), (std::vector<int32_t>{999, 6, 999, 9, 750, 150, 999, 999, 4, 750, 150, 999,
                                              999, 4, 750, 150}));
}

struct EditCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const EditCase kEditCases[] = {
    {"NewFile", "", "NotchValue", "PowerIndex       ", "999",
     "[NotchValue]\r\nPowerIndex       =999\r\n"},
    {"ReplacesTheValueInPlace", "; note\n[NotchValue]\n  PowerIndex = 30 ; c\nX=1\n", "NotchValue",
     "PowerIndex       ", "5", "; note\n[NotchValue]\n  PowerIndex = 5\nX=1\n"},
    {"MatchesAnyCaseAndKeepsTheFileSpelling", "[notchvalue]\r\npowerindex=1\r\n", "NotchValue",
     "PowerIndex       ", "2", "[notchvalue]\r\npowerindex=2\r\n"},
    {"GivesAKeyWithoutEqualsItsValue", "[S]\nK\n", "S", "K", "5", "[S]\nK=5\n"},
    {"FillsAnEmptyValue", "[S]\nK=  \n", "S", "K", "5", "[S]\nK=5  \n"},
    {"AddsAKeyAfterTheLastLineOfItsSection", "[S]\nA=1\n\n[T]\nB=2\n", "S", "K", "3",
     "[S]\nA=1\r\nK=3\n\n[T]\nB=2\n"},
    {"AddsToTheFirstSectionOfTheName", "[S]\nA=1\n[S]\nK=1\n", "S", "K", "9",
     "[S]\nA=1\r\nK=9\n[S]\nK=1\n"},
    {"AddsASectionAtTheEndOfAnUnterminatedFile", "[S]\nA=1", "T", "K", "2",
     "[S]\nA=1\r\n[T]\r\nK=2\r\n"},
    {"KeysBeforeTheFirstHeaderAreNotTheSection", "K=1\r\n", "S", "K", "2", "K=1\r\n[S]\r\nK=2\r\n"},
    {"KeepsAUtf8Mark", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", "22", "\xEF\xBB\xBF[S]\r\nK=22\r\n"},
};

class ProfileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(ProfileEdit, ChangesOnlyWhatItMust) {
  const EditCase& c = GetParam();
  profile::ProfileText text = profile::Decode(c.before);
  profile::SetValue(text, c.section, c.key, c.value);
  EXPECT_EQ(profile::Encode(text), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileEdit, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileEdit, Utf16FilesStayUtf16) {
  profile::ProfileText text = profile::Decode(Utf16LE(u"[S]\r\nK=1\r\n"));
  profile::SetValue(text, "S", "K", "7");
  const std::string after = profile::Encode(text);
  EXPECT_EQ(after.substr(0, 2), "\xFF\xFE");
  profile::Lookup lookup;
  lookup.section = "s";
  lookup.key = "k";
  profile::FindValues(profile::Decode(after), {&lookup, 1});
  ASSERT_TRUE(lookup.found);
  EXPECT_EQ(lookup.value, u"7");
}

TEST(SettingsFile, WritePassLaysOutTheFileAndReadsBackEveryValue) {
  TempDir dir;
  const std::string path = dir / "Marovane.ini";
  PluginSettings written;
  ExchangeSettings(written, path.c_str(), ExchangeMode::Write);
  EXPECT_EQ(ReadFile(path), kDefaultFile);

  const std::vector<int32_t> values{-1, 0,  255, INT32_MIN, INT32_MAX, -150, 7,    8,
                                    -9, 10, 0,   12,        13,        4294, -750, 1};
  for (int i = 0; i < kSettingCount; ++i) Write(kSettingRows[i].field(written), values[i]);
  std::filesystem::remove(path);
  ExchangeSettings(written, path.c_str(), ExchangeMode::Write);
  PluginSettings read;
  ExchangeSettings(read, path.c_str(), ExchangeMode::Read);
  EXPECT_EQ(Values(read), values);
}

TEST(SettingsFile, ReadPassChangesOnlyTheKeysTheFileHolds) {
  TempDir dir;
  PluginSettings s;
  WriteFile(dir / "empty.ini", "");
  ExchangeSettings(s, (dir / "empty.ini").c_str(), ExchangeMode::Read);
  EXPECT_EQ(Values(s), Defaults());

  WriteFile(dir / "one.ini", "[FirstPanelValue]\r\nInputIndex       =12\r\n");
  ExchangeSettings(s, (dir / "one.ini").c_str(), ExchangeMode::Read);
  std::vector<int32_t> expected = Defaults();
  expected[6] = 12;
  EXPECT_EQ(Values(s), expected);

  ExchangeSettings(s, (dir / "missing.ini").c_str(), ExchangeMode::Read);
  EXPECT_EQ(Values(s), expected);
}

struct PathCase {
  const char* module;
  const char* settings;  // nullptr: none can be derived
};

TEST(SettingsPathFor, TurnsTheModuleEndingIntoIni) {
  const PathCase cases[] = {
      {"C:\\Sim\\Plugins\\Plugin.dll", "C:\\Sim\\Plugins\\Plugin.ini"},
      {"D:\\Train\\Ats\\PLUGIN.DLL", "D:\\Train\\Ats\\PLUGIN.ini"},
      {"C:\\a.dll\\b\\p.dll", "C:\\a.dll\\b\\p.ini"},
      {"/trains/a.dll/Marovane.so", "/trains/a.dll/Marovane.ini"},
      {"Marovane.dll", "Marovane.ini"},
      {"/trains/Marovane", nullptr},
      {"/trains/x.dll/Marovane", nullptr},
      {"C:\\x\\p.dll.bak", nullptr},
      {"C:\\x\\p.dllx", nullptr},
      {"", nullptr},
  };
  for (const PathCase& c : cases) {
    std::string out;
    EXPECT_EQ(SettingsPathFor(c.module, out), c.settings != nullptr) << c.module;
    if (c.settings != nullptr) {
      EXPECT_EQ(out, c.settings) << c.module;
    }
  }
}

// Start-up, stage by stage, with a fresh record as a loaded module has it.
struct Startup : testing::Test {
  TempDir module;  // the folder the module lies in
  TempDir cwd;     // the host's current directory
  PluginSettings settings;
  std::string modulePath = module / "Marovane.dll";
  std::string moduleIni = module / "Marovane.ini";

  void Load() {
    InDirectory in(cwd.path);
    LoadCurrentDirectorySettings(settings);
    ReloadBesideModule(settings, modulePath.c_str());
  }
  void Attach() { ReloadBesideModule(settings, modulePath.c_str()); }
};

TEST_F(Startup, NoFilesCreatesTheModuleFileWithTheDefaults) {
  Load();
  EXPECT_EQ(ReadFile(moduleIni), kDefaultFile);
  EXPECT_EQ(Values(settings), Defaults());
  EXPECT_FALSE(std::filesystem::exists(cwd / "Marovane.ini"));
}

TEST_F(Startup, ModuleFileWithOneKeyChangesOnlyThatField) {
  WriteFile(moduleIni, "[NotchValue]\r\nPowerIndex=30\r\n");
  Load();
  std::vector<int32_t> expected = Defaults();
  expected[0] = 30;
  EXPECT_EQ(Values(settings), expected);
  EXPECT_EQ(ReadFile(moduleIni), "[NotchValue]\r\nPowerIndex=30\r\n");  // never rewritten
}

TEST_F(Startup, CurrentDirectoryFileIsCopiedIntoTheNewModuleFile) {
  WriteFile(cwd / "Marovane.ini", "[NotchValue]\nDelay=300\n[SecondPanelValue]\nInputIndex=7\n");
  Load();
  PluginSettings fromFile;
  ExchangeSettings(fromFile, moduleIni.c_str(), ExchangeMode::Read);
  std::vector<int32_t> expected = Defaults();
  expected[4] = 300;
  expected[11] = 7;
  EXPECT_EQ(Values(settings), expected);
  EXPECT_EQ(Values(fromFile), expected);
}

TEST_F(Startup, ModuleFileWinsKeyByKey) {
  WriteFile(cwd / "Marovane.ini", "[NotchValue]\nDelay=300\nInterval=50\n");
  WriteFile(moduleIni, "[NotchValue]\nInterval=60\n");
  Load();
  std::vector<int32_t> expected = Defaults();
  expected[4] = 300;
  expected[5] = 60;
  EXPECT_EQ(Values(settings), expected);
}

TEST_F(Startup, DirectoryAtTheSettingsPathCountsAsFoundAndNothingIsWritten) {
  std::filesystem::create_directory(moduleIni);
  WriteFile(cwd / "Marovane.ini", "[NotchValue]\nDelay=300\n");
  Load();
  std::vector<int32_t> expected = Defaults();
  expected[4] = 300;
  EXPECT_EQ(Values(settings), expected);
  EXPECT_TRUE(std::filesystem::is_empty(moduleIni));
}

TEST_F(Startup, DllInADirectoryNameIsLeftAlone) {
  const std::string inner = module / "a.dll";
  std::filesystem::create_directories(inner + "/b");
  std::filesystem::create_directories(module / "a.ini/b");
  modulePath = inner + "/b/p.dll";
  Load();
  EXPECT_EQ(ReadFile(inner + "/b/p.ini"), kDefaultFile);
  EXPECT_TRUE(std::filesystem::is_empty(module / "a.ini/b"));
}

TEST_F(Startup, UnknownModulePathReadsAndWritesNothing) {
  WriteFile(cwd / "Marovane.ini", "[NotchValue]\nDelay=300\n");
  InDirectory in(cwd.path);
  LoadCurrentDirectorySettings(settings);
  ReloadBesideModule(settings, nullptr);
  modulePath = module / "Marovane";
  Attach();
  EXPECT_TRUE(std::filesystem::is_empty(module.path));
  EXPECT_EQ(Read(settings.notch.Delay), 300);
}

TEST_F(Startup, AttachReloadsAnEditedFileAndRecreatesADeletedOne) {
  Load();
  WriteFile(moduleIni, "[NotchValue]\r\nPowerIndex=10\r\n[FirstPanelValue]\r\nDelay=0\r\n");
  Attach();
  EXPECT_EQ(Read(settings.notch.PowerIndex), 10);
  EXPECT_EQ(Read(settings.first.Delay), 0);

  std::filesystem::remove(moduleIni);
  Attach();
  PluginSettings recreated;
  ExchangeSettings(recreated, moduleIni.c_str(), ExchangeMode::Read);
  EXPECT_EQ(Values(recreated), Values(settings));
  EXPECT_EQ(Read(recreated.notch.PowerIndex), 10);
}

TEST_F(Startup, HandTypedFileIsNeverRewritten) {
  const std::string typed =
      "; cab of the 1000 series\n\n[ notchvalue ]\n  powerindex = 30   ; the power lamp\n"
      "Delay=\t500\n#BrakeIndex=7\n\n\n[FirstPanelValue]\r\nInputIndex = 0x14\r\nunknown=1";
  WriteFile(moduleIni, typed);
  Load();
  for (int i = 0; i < 50; ++i) Attach();
  EXPECT_EQ(ReadFile(moduleIni), typed);
  EXPECT_EQ(Read(settings.notch.PowerIndex), 30);
  EXPECT_EQ(Read(settings.notch.Delay), 500);
  EXPECT_EQ(Read(settings.first.InputIndex), 20);
}

}  // namespace

namespace {

// Thread attaches reload the file while the host's thread runs frames on the
// same record; under ThreadSanitizer this must report nothing, and every
// frame must see whole values.
TEST_F(Startup, ReloadsOnOtherThreadsWhileFramesRun) {
  Load();
  Harness h;
  std::atomic<bool> done{false};
  std::atomic<int> rounds{0};
  std::thread attaches([&] {
    for (int round = 0; !done.load(); ++round) {
      WriteFile(moduleIni, round % 2 ? "[NotchValue]\nPowerIndex=10\nDelay=0\n"
                                     : "[NotchValue]\nPowerIndex=11\nDelay=0\n");
      ReloadBesideModule(settings, modulePath.c_str());
      ++rounds;
    }
  });
  h.state.latch.power = 3;
  SeedFromLatch(h.state);
  for (int32_t t = 0; t < 100000 || rounds.load() < 50; t += 16) {
    RunFrame(h.state, settings, t, h.panel.data());
  }
  done = true;
  attaches.join();
  const int32_t index = Read(settings.notch.PowerIndex);
  EXPECT_TRUE(index == 10 || index == 11) << index;
  EXPECT_TRUE(h.panel[10] == 3 || h.panel[11] == 3);
}

}  // namespace
