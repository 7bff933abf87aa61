// The settings file and the start-up, in process: the POSIX profile code on
// real files in throwaway directories, and the start-up stages given a module
// path of the test's choosing.
//
// Each settings behaviour is tested at the levels that catch different
// faults, and at no other:
// - here, the rules on records (which file wins key by key, what is created
//   from which values, which paths name no file) and the published record
//   racing copies: faults in settings/;
// - bad_inputs_test.cpp, a reload meeting a spoiled folder (a directory at
//   the path, a file deleted, replaced or unreadable) while frames run, the
//   folder checked whole: faults in settings/ and the POSIX half;
// - module_test.cpp, the built module through its exports: the load event
//   and each thread's first call wired to these stages, frames racing
//   reloads: faults in plugin/;
// - the stand's scenarios (tests/stand/scenarios), the module file on every
//   system, the DLLs under Wine (a file deleted and recreated, a directory at
//   the path, the current folder's file copied): the only level that runs
//   the Windows half.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "profile/profile_file.h"
#include "settings/published_settings.h"
#include "settings/settings_file.h"
#include "settings/settings_startup.h"
#include "test_files.h"

namespace {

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
  const profile::ProfileString entry{c.section, c.key, c.value};
  profile::WriteStrings(text, {&entry, 1});
  EXPECT_EQ(profile::Encode(text), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileEdit, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pass over many keys gives the text that one pass per key, in order,
// gives: keys named twice, in any case, in sections found, missing or named
// again.
TEST(ProfileEdit, OnePassOverManyKeysIsOnePassPerKey) {
  const profile::ProfileString entries[] = {{"S", "K", "1"},
                                            {"T", "A", "2"},
                                            {"S", " k ", "3"},
                                            {"s", "B", "4"},
                                            {"NotchValue", "PowerIndex       ", "5"},
                                            {"t", "a", "6"},
                                            {"U", "K", "7"},
                                            {"S", "A", "8"}};
  for (const EditCase& c : kEditCases) {
    profile::ProfileText together = profile::Decode(c.before);
    profile::ProfileText oneByOne = together;
    profile::WriteStrings(together, entries);
    for (const profile::ProfileString& e : entries) profile::WriteStrings(oneByOne, {&e, 1});
    EXPECT_EQ(profile::Encode(together), profile::Encode(oneByOne)) << c.name;
  }
}

TEST(ProfileEdit, Utf16FilesStayUtf16) {
  profile::ProfileText text = profile::Decode(Utf16LE(u"[S]\r\nK=1\r\n"));
  const profile::ProfileString entry{"S", "K", "7"};
  profile::WriteStrings(text, {&entry, 1});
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

  // Awkward values, no two alike, so that keys swapped in the file show
  // (repeated from the start, should the table grow).
  const int32_t awkward[] = {-1, 0, 255, INT32_MIN, INT32_MAX, -150, 7,    8,
                             -9, 2, 11,  12,        13,        4294, -750, 1};
  for (int i = 0; i < kSettingCount; ++i) {
    kSettingRows[i].field(written) = awkward[i % std::size(awkward)];
  }
  std::filesystem::remove(path);
  ExchangeSettings(written, path.c_str(), ExchangeMode::Write);
  PluginSettings read;
  ExchangeSettings(read, path.c_str(), ExchangeMode::Read);
  EXPECT_EQ(SettingValues(read), SettingValues(written));
}

TEST(SettingsFile, ReadPassChangesOnlyTheKeysTheFileHolds) {
  TempDir dir;
  PluginSettings s;
  WriteFile(dir / "empty.ini", "");
  ExchangeSettings(s, (dir / "empty.ini").c_str(), ExchangeMode::Read);
  EXPECT_EQ(SettingValues(s), SettingValues({}));

  WriteFile(dir / "one.ini", "[FirstPanelValue]\r\nInputIndex       =12\r\n");
  ExchangeSettings(s, (dir / "one.ini").c_str(), ExchangeMode::Read);
  PluginSettings expected;
  expected.first.InputIndex = 12;
  EXPECT_EQ(SettingValues(s), SettingValues(expected));

  ExchangeSettings(s, (dir / "missing.ini").c_str(), ExchangeMode::Read);
  EXPECT_EQ(SettingValues(s), SettingValues(expected));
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

// A module's folder and the host's current directory, with a fresh record as
// a loaded module has it, for the start-up stage by stage.
struct StartupFolders {
  TempDir module;  // the folder the module lies in
  TempDir cwd;     // the host's current directory
  PluginSettings settings;
  std::string modulePath = module / "Marovane.dll";  // empty: unknown
  std::string moduleIni = module / "Marovane.ini";

  const char* ModulePath() const { return modulePath.empty() ? nullptr : modulePath.c_str(); }
  void Load() {
    InDirectory in(cwd.path);
    LoadCurrentDirectorySettings(settings);
    ReloadBesideModule(settings, ModulePath());
  }
  void Attach() { ReloadBesideModule(settings, ModulePath()); }
};

struct Startup : testing::Test, StartupFolders {};

// One start-up: the files there are, what the settings become, and which
// file the module creates. Nothing else in either folder changes, and thread
// attaches afterwards read the same values and change nothing.
struct StartupCase {
  const char* name;
  const char* cwdFile;                           // the current directory's file; null: none
  std::function<void(StartupFolders&)> arrange;  // the module's folder and path
  std::function<void(PluginSettings&)> read;     // the values that are not the defaults
  const char* created;  // the file made from the values, from the module's folder; null: none
};

void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

const StartupCase kStartupCases[] = {
    {"NoFilesCreatesTheModuleFileFromTheDefaults", nullptr, {}, {}, "Marovane.ini"},
    {"ModuleFileChangesOnlyTheKeysItHolds", nullptr,
     [](StartupFolders& f) { WriteFile(f.moduleIni, "[NotchValue]\r\nPowerIndex=30\r\n"); },
     [](PluginSettings& s) { s.notch.PowerIndex = 30; }, nullptr},
    {"CurrentDirectoryFileIsCopiedIntoTheNewModuleFile",
     "[NotchValue]\nDelay=300\n[SecondPanelValue]\nInputIndex=7\n",
     {},
     [](PluginSettings& s) {
       s.notch.Delay = 300;
       s.second.InputIndex = 7;
     },
     "Marovane.ini"},
    {"ModuleFileWinsKeyByKey", "[NotchValue]\nDelay=300\nInterval=50\n",
     [](StartupFolders& f) { WriteFile(f.moduleIni, "[NotchValue]\nInterval=60\n"); },
     [](PluginSettings& s) {
       s.notch.Delay = 300;
       s.notch.Interval = 60;
     },
     nullptr},
    {"DllInADirectoryNameIsLeftAlone",
     nullptr,
     [](StartupFolders& f) {
       std::filesystem::create_directories(f.module / "a.dll/b");
       std::filesystem::create_directories(f.module / "a.ini/b");
       f.modulePath = f.module / "a.dll/b/p.dll";
     },
     {},
     "a.dll/b/p.ini"},
    {"UnknownModulePathReadsAndWritesNothing", "[NotchValue]\nDelay=300\n",
     [](StartupFolders& f) { f.modulePath.clear(); },
     [](PluginSettings& s) { s.notch.Delay = 300; }, nullptr},
    {"ModulePathWithoutDllReadsAndWritesNothing", "[NotchValue]\nDelay=300\n",
     [](StartupFolders& f) {
       f.modulePath = f.module / "Marovane";
       WriteFile(f.moduleIni, "[NotchValue]\r\nPowerIndex=99\r\n");
     },
     [](PluginSettings& s) { s.notch.Delay = 300; }, nullptr},
    {"HandTypedFileIsReadAndNeverRewritten", nullptr,
     [](StartupFolders& f) {
       WriteFile(
           f.moduleIni,
           "; cab of the 1000 series\n\n[ notchvalue ]\n  powerindex = 30   ; the power lamp\n"
           "Delay=\t500\n#BrakeIndex=7\n\n\n[FirstPanelValue]\r\nInputIndex = 0x14\r\nunknown=1");
     },
     [](PluginSettings& s) {
       s.notch.PowerIndex = 30;
       s.notch.Delay = 500;
       s.first.InputIndex = 20;
     },
     nullptr},
};

class StartupTable : public testing::TestWithParam<StartupCase>, protected StartupFolders {};

TEST_P(StartupTable, ReadsAndCreatesWhatTheRulesSay) {
  const StartupCase& c = GetParam();
  if (c.cwdFile != nullptr) WriteFile(cwd / kSettingsFileName, c.cwdFile);
  if (c.arrange) c.arrange(*this);
  std::map<std::string, std::string> moduleFolder = Contents(module.path);
  const std::map<std::string, std::string> cwdFolder = Contents(cwd.path);
  PluginSettings expected;
  if (c.read) c.read(expected);
  if (c.created != nullptr) {
    // The file a write pass of the expected values makes in an empty folder.
    TempDir scratch;
    ASSERT_TRUE(ExchangeSettings(expected, (scratch / "x.ini").c_str(), ExchangeMode::Write));
    moduleFolder[c.created] = "file: " + ReadFile(scratch / "x.ini");
  }

  Load();
  EXPECT_EQ(SettingValues(settings), SettingValues(expected));
  EXPECT_EQ(Contents(module.path), moduleFolder);
  EXPECT_EQ(Contents(cwd.path), cwdFolder);

  for (int i = 0; i < 3; ++i) Attach();
  EXPECT_EQ(SettingValues(settings), SettingValues(expected));
  EXPECT_EQ(Contents(module.path), moduleFolder);
}

INSTANTIATE_TEST_SUITE_P(Rows, StartupTable, testing::ValuesIn(kStartupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The author saves a whole file (written beside it, renamed into place) just
// as the module, having found none, creates its own: whichever lands first,
// the author's file must be there afterwards, byte for byte, with nothing
// else left in the folder.
TEST_F(Startup, AuthorsSaveDuringCreationAlwaysWins) {
  const std::string authors = "[NotchValue]\r\nPowerIndex=42\r\n";
  const std::string saved = module / "saved.tmp";
  std::mt19937 random(11);
  for (int round = 0; round < 1000; ++round) {
    std::filesystem::remove(moduleIni);
    const std::chrono::nanoseconds wait(random() % 200000);
    std::atomic<bool> go{false};
    std::thread author([&] {
      while (!go.load()) {
      }
      const auto until = std::chrono::steady_clock::now() + wait;
      while (std::chrono::steady_clock::now() < until) {
      }
      WriteFile(saved, authors);
      std::filesystem::rename(saved, moduleIni);
    });
    go = true;
    ReloadBesideModule(settings, modulePath.c_str());
    author.join();
    ASSERT_EQ(ReadFile(moduleIni), authors) << "round " << round;
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(module.path),
                            std::filesystem::directory_iterator()),
              1)
        << "round " << round;
  }
}

}  // namespace

namespace {

// Publications of two records in a tight loop race copies on another thread:
// every copy must be one record whole, and the copies must see both.
TEST(PublishedSettings, EveryCopyIsOneWholeRecord) {
  PluginSettings a, b;
  for (int i = 0; i < kSettingCount; ++i) {
    kSettingRows[i].field(a) = i;
    kSettingRows[i].field(b) = 100 + i;
  }
  PublishedSettings published;
  published.Publish(a);
  StoppingThread writer([&](const std::atomic<bool>& stop) {
    for (int round = 0; !stop.load(std::memory_order_relaxed); ++round) {
      published.Publish(round % 2 ? a : b);
      // A pause no longer than a publication, so that copies succeed often
      // and still overlap publications often.
      for (int spin = 0; spin < 16 && !stop.load(std::memory_order_relaxed); ++spin) {
      }
    }
  });
  uint32_t seen = PublishedSettings::kNothingSeen;
  int copies = 0, wholeA = 0;
  PluginSettings copy;
  // Each copy needs a publication it has not seen, so the writer paces this.
  while (copies < 5000) {
    if (!published.Refresh(copy, seen)) continue;
    ++copies;
    const auto values = SettingValues(copy);
    ASSERT_TRUE(values == SettingValues(a) || values == SettingValues(b))
        << "copy " << copies << " is " << testing::PrintToString(values);
    wholeA += values == SettingValues(a);
  }
  writer.Stop();
  EXPECT_GT(wholeA, 0);
  EXPECT_LT(wholeA, copies);
}

}  // namespace
