// Bad inputs beside a running module, one row each with what the module does
// about it. Every row starts from a module that has read a good settings
// file and runs frames on it; the row then spoils something, the module
// reloads (as on a thread attach) three times, and frames go on. In every
// row the module must keep running on the values it holds plus what it could
// read, and leave the folder exactly as the row left it, except for creating
// a missing settings file. (Which level tests what: settings_test.cpp.)
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "plugin/frame_driver.h"
#include "settings/settings_file.h"
#include "settings/settings_startup.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

constexpr char kGoodFile[] = "[NotchValue]\r\nPowerIndex=10\r\nBrakeIndex=11\r\nDelay=300\r\n";

// The module's folder and where the module believes it lies.
struct Folder {
  TempDir dir;
  std::string modulePath = dir / "Marovane.dll";
  std::string settingsPath = dir / "Marovane.ini";
};

// What stands in the way of a reload that is not root: the row reloads as
// such a user, and checks as that user, before it reloads, that this and
// nothing else stands in its way (root passes every permission).
enum class Barrier {
  None,            // reloads as the tests run
  FolderReadOnly,  // the folder can be entered and read, not written
  FileUnreadable,  // the file is there but cannot be read; the folder is open
};

struct BadInputCase {
  const char* name;
  const char* behaviour;  // what the module does, in words
  std::function<void(Folder&)> arrange;
  std::function<void(PluginSettings&)> read;  // the fields that take a value from the bad input
  bool creates = false;                       // false: the folder stays exactly as arranged
  Barrier barrier = Barrier::None;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

// A folder of the given total path length for the module file.
std::string ModulePathOfLength(const Folder& f, size_t length) {
  std::string dir = f.dir.path.string();
  const std::string name = "/Marovane.dll";
  while (dir.size() + name.size() < length) {
    const size_t room = length - name.size() - dir.size();
    // Each level "/dddd…", at most 100 long and never leaving a last level of 1.
    size_t level = std::min<size_t>(room, 100);
    if (room - level == 1) --level;
    dir += "/" + std::string(level - 1, 'd');
  }
  fs::create_directories(dir);
  return dir + name;
}

const BadInputCase kCases[] = {
    {"BinaryFile",
     "no key is found in it: every value stays, and the file is not touched",
     [](Folder& f) {
       std::mt19937 random(7);
       std::string bytes(65536, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       WriteFile(f.settingsPath, bytes);
     },
     {}},
    {"TenMegabyteFile", "read to its end: a key after 10 MB of other lines counts",
     [](Folder& f) {
       std::string text = "[NotchValue]\r\n";
       for (int i = 0; text.size() < 10'000'000; ++i) {
         text += "Filler" + std::to_string(i) + "=a line the module does not know\r\n";
       }
       WriteFile(f.settingsPath, text + "PowerIndex=20\r\n");
     },
     [](PluginSettings& s) { s.notch.PowerIndex = 20; }},
    {"LinesOf100000Characters", "a long line is a line like any other; trailing blanks are trimmed",
     [](Folder& f) {
       WriteFile(f.settingsPath, "[NotchValue]\r\n;" + std::string(100000, 'x') + "\r\nDelay=125" +
                                     std::string(100000, ' ') + "\r\n");
     },
     [](PluginSettings& s) { s.notch.Delay = 125; }},
    {"Utf16File", "read as UTF-16 in the byte order its mark gives",
     [](Folder& f) { WriteFile(f.settingsPath, Utf16LE(u"[NotchValue]\r\nBrakeIndex=12\r\n")); },
     [](PluginSettings& s) { s.notch.BrakeIndex = 12; }},
    {"NumbersBeyondInt32", "read modulo 2^32, the way the Windows profile functions read them",
     [](Folder& f) {
       WriteFile(f.settingsPath,
                 "[NotchValue]\r\nInterval=4294967396\r\nPowerSaveDataNumber=-2147483649\r\n");
     },
     [](PluginSettings& s) {
       s.notch.Interval = 100;
       s.notch.PowerSaveDataNumber = 2147483647;
     }},
    {"EmptyValues",
     "an empty value is no value: the field keeps what it holds",
     [](Folder& f) { WriteFile(f.settingsPath, "[NotchValue]\r\nPowerIndex=\r\nDelay=   \r\n"); },
     {}},
    {"FolderCannotBeWritten",
     "the missing file cannot be created: nothing is reported, nothing is left in the folder, "
     "and the values held stay",
     [](Folder& f) {
       fs::remove(f.settingsPath);
       fs::permissions(f.dir.path, fs::perms(0555));
     },
     {},
     false,
     Barrier::FolderReadOnly},
    {"FileCannotBeRead",
     "counts as found, reads nothing, and is never replaced",
     [](Folder& f) {
       fs::permissions(f.settingsPath, fs::perms::none);
       fs::permissions(f.dir.path, fs::perms::all);
     },
     {},
     false,
     Barrier::FileUnreadable},
    {"DirectoryAtTheSettingsPath",
     "counts as found: nothing is read and nothing is written",
     [](Folder& f) {
       fs::remove(f.settingsPath);
       fs::create_directory(f.settingsPath);
     },
     {}},
    {"NamedPipeAtTheSettingsPath",
     "counts as found and is never opened, so nothing blocks",
     [](Folder& f) {
       fs::remove(f.settingsPath);
       ASSERT_EQ(mkfifo(f.settingsPath.c_str(), 0644), 0);
     },
     {}},
    {"DanglingLinkAtTheSettingsPath",
     "a link counts as found even when it leads nowhere: nothing is written through it",
     [](Folder& f) {
       fs::remove(f.settingsPath);
       fs::create_symlink(f.dir / "elsewhere.ini", f.settingsPath);
     },
     {}},
    {"ModulePathWithoutDll",
     "no settings path can be derived: nothing is read or written",
     [](Folder& f) {
       f.modulePath = f.dir / "Marovane";
       WriteFile(f.settingsPath, "[NotchValue]\r\nPowerIndex=99\r\n");
     },
     {}},
    {"ModulePathWithUpperCaseDll",
     "\".DLL\" is the module's ending too: the .ini beside it is read",
     [](Folder& f) {
       f.modulePath = f.dir / "MAROVANE.DLL";
       WriteFile(f.dir / "MAROVANE.ini", "[NotchValue]\r\nPowerIndex=21\r\n");
     },
     [](PluginSettings& s) { s.notch.PowerIndex = 21; }},
    {"ModulePathOf259Characters",
     "the settings file is created beside the module",
     [](Folder& f) { f.modulePath = ModulePathOfLength(f, 259); },
     {},
     true},
    {"ModulePathOf300Characters",
     "POSIX paths have no 260-character limit: the file is created beside the module (on "
     "Windows a path the 260-character buffer cuts short reads and writes nothing)",
     [](Folder& f) { f.modulePath = ModulePathOfLength(f, 300); },
     {},
     true},
    {"FileDeleted",
     "the next reload creates it again from the values held",
     [](Folder& f) { fs::remove(f.settingsPath); },
     {},
     true},
    {"FileTruncatedToNothing",
     "an empty file reads nothing and is not written back",
     [](Folder& f) { fs::resize_file(f.settingsPath, 0); },
     {}},
    {"FileCutMidLine", "what is left is read as it stands: \"Delay=3\" reads 3",
     [](Folder& f) { fs::resize_file(f.settingsPath, std::string(kGoodFile).find("00\r\n")); },
     [](PluginSettings& s) { s.notch.Delay = 3; }},
    {"FileReplaced", "the new file is read; keys it lacks keep the values held",
     [](Folder& f) {
       WriteFile(f.dir / "new", "[NotchValue]\r\nPowerIndex=30\r\n");
       fs::rename(f.dir / "new", f.settingsPath);
     },
     [](PluginSettings& s) { s.notch.PowerIndex = 30; }},
};

// What of `barrier` the calling process does not meet at `f`, in words;
// empty when it meets it all.
std::string Unmet(Barrier barrier, const Folder& f) {
  const char* dir = f.dir.path.c_str();
  const char* file = f.settingsPath.c_str();
  switch (barrier) {
    case Barrier::None:
      return "";
    case Barrier::FolderReadOnly:
      if (access(dir, R_OK | X_OK) != 0) return "the folder cannot be entered and read";
      if (access(dir, W_OK) == 0) return "the folder can be written";
      return "";
    case Barrier::FileUnreadable:
      if (access(dir, R_OK | W_OK | X_OK) != 0) return "the folder is not open to this user";
      if (access(file, F_OK) != 0) return "the file cannot be seen";
      if (access(file, R_OK) == 0) return "the file can be read";
      return "";
  }
  return "an unknown barrier";
}

// Reloads three times as a user who is not root, after checking that it
// meets `barrier` and no other: in a child process that drops to "nobody"
// when the tests run as root. The values it ends with come back through a
// pipe.
void ReloadUnprivileged(PluginSettings& settings, const Folder& f, Barrier barrier) {
  if (geteuid() != 0) {
    ASSERT_EQ(Unmet(barrier, f), "");
    for (int i = 0; i < 3; ++i) ReloadBesideModule(settings, f.modulePath.c_str());
    return;
  }
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    if (const std::string unmet = Unmet(barrier, f); !unmet.empty()) {
      std::fprintf(stderr, "as the user who reloads: %s\n", unmet.c_str());
      _exit(5);
    }
    for (int i = 0; i < 3; ++i) ReloadBesideModule(settings, f.modulePath.c_str());
    const auto values = SettingValues(settings);
    const ssize_t size = static_cast<ssize_t>(values.size() * sizeof values[0]);
    _exit(write(channel[1], values.data(), size) == size ? 0 : 4);
  }
  close(channel[1]);
  std::array<int32_t, kSettingCount> values{};
  const ssize_t size = static_cast<ssize_t>(values.size() * sizeof values[0]);
  const ssize_t got = read(channel[0], values.data(), size);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "child status " << status << " (5: the row's barrier is not what it names)";
  ASSERT_EQ(got, size);
  for (int i = 0; i < kSettingCount; ++i) kSettingRows[i].field(settings) = values[i];
}

class BadInput : public testing::TestWithParam<BadInputCase> {
 protected:
  Folder folder;
  PluginSettings settings;
  ModuleState state;
  std::array<int32_t, kPanelSlots> panel{};
  int32_t now = 0;

  void Frames(int32_t until) {
    for (; now <= until; now += 16) RunFrame(state, settings, now, panel.data());
  }
};

TEST_P(BadInput, KeepsRunningOnTheValuesItHoldsAndLosesNothing) {
  const BadInputCase& c = GetParam();
  WriteFile(folder.settingsPath, kGoodFile);
  ReloadBesideModule(settings, folder.modulePath.c_str());
  InitModuleState(state);
  state.latch.power = 3;
  SeedFromLatch(state);
  Frames(1000);
  ASSERT_EQ(panel[10], 3);
  PluginSettings expected = settings;

  c.arrange(folder);
  std::map<std::string, std::string> contents = Contents(folder.dir.path);
  if (c.barrier != Barrier::None) {
    ReloadUnprivileged(settings, folder, c.barrier);
  } else {
    for (int i = 0; i < 3; ++i) ReloadBesideModule(settings, folder.modulePath.c_str());
  }

  if (c.read) c.read(expected);
  EXPECT_EQ(SettingValues(settings), SettingValues(expected)) << c.behaviour;
  if (c.creates) {
    // The file a write pass of the values held makes in an empty folder.
    TempDir scratch;
    ExchangeSettings(settings, (scratch / "x.ini").c_str(), ExchangeMode::Write);
    std::string created;
    ASSERT_TRUE(SettingsPathFor(folder.modulePath, created));
    contents[fs::relative(created, folder.dir.path).string()] =
        "file: " + ReadFile(scratch / "x.ini");
  }
  EXPECT_EQ(Contents(folder.dir.path), contents) << c.behaviour;
  fs::permissions(folder.dir.path, fs::perms(0755));

  // Frames go on with what the module holds: a new notch reaches its slot.
  state.latch.power = 4;
  Frames(now + 1500);
  EXPECT_EQ(panel[expected.notch.PowerIndex], 4) << c.behaviour;
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInput, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Creating a missing file is all or nothing, even when the process dies or
// the disk fills part-way through.
struct Creation : testing::Test {
  Folder folder;

  // Runs the attach in a child process that `stop` may interrupt.
  int AttachInChild(const std::function<void(pid_t)>& stop, const std::function<void()>& limit) {
    const pid_t child = fork();
    if (child == 0) {
      if (limit) limit();
      PluginSettings settings;
      ReloadBesideModule(settings, folder.modulePath.c_str());
      _exit(0);
    }
    if (stop) stop(child);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  // The settings file is either absent or whole; hidden siblings may remain.
  ::testing::AssertionResult AbsentOrWhole() {
    if (!fs::exists(folder.settingsPath)) return testing::AssertionSuccess();
    const std::string bytes = ReadFile(folder.settingsPath);
    if (bytes == kDefaultFile) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "part-written file:\n" << bytes;
  }
};

TEST_F(Creation, AWriteFailingPartWayLeavesNoFile) {
  // The file size limit makes every write past 100 bytes fail, like a full disk.
  const int status = AttachInChild(nullptr, [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_FALSE(fs::exists(folder.settingsPath));
  EXPECT_TRUE(fs::is_empty(folder.dir.path));
}

TEST_F(Creation, AProcessKilledPartWayLeavesNoPartFile) {
  std::mt19937 random(11);
  for (int round = 0; round < 150; ++round) {
    fs::remove(folder.settingsPath);
    AttachInChild(
        [&](pid_t child) {
          usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
          kill(child, SIGKILL);
        },
        nullptr);
    ASSERT_TRUE(AbsentOrWhole()) << "round " << round;
  }
}

}  // namespace
