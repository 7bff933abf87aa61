// The built shared library, loaded the way a host loads it: a fresh copy in a
// fresh directory per test, opened with dlopen and called through its
// exports. What only this level catches: the load event and each thread's
// first call wired to the start-up stages, at any path and stack size, and
// what frames take from reloads racing them. What the stand's scenarios
// show of the same module file natively (an edited file reloaded on a new
// thread, a deleted one recreated, the current folder's file copied) is not
// repeated here; see settings_test.cpp for the levels.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "abi/host_abi.h"
#include "settings/settings_startup.h"
#include "test_files.h"

namespace {

struct Module {
  void* handle = nullptr;
  void (*Initialize)(int32_t) = nullptr;
  HandleCommand (*Elapse)(VehicleState, int32_t*, int32_t*) = nullptr;
  int32_t (*GetPluginVersion)() = nullptr;
  void (*SetPower)(int32_t) = nullptr;
  void (*SetReverser)(int32_t) = nullptr;
  void (*DoorClose)() = nullptr;

  // Copies the built module to `dir` and opens the copy.
  explicit Module(const TempDir& dir) : Module(PlaceCopy(dir.path)) {}

  // Opens the module file named `path` (a relative name, say), as a host
  // would.
  explicit Module(const std::string& path) {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      ADD_FAILURE() << dlerror();
      return;
    }
    Bind(Initialize, "Initialize");
    Bind(Elapse, "Elapse");
    Bind(GetPluginVersion, "GetPluginVersion");
    Bind(SetPower, "SetPower");
    Bind(SetReverser, "SetReverser");
    Bind(DoorClose, "DoorClose");
  }
  ~Module() {
    if (handle != nullptr) dlclose(handle);
  }
  // A copy of the built module in `dir`.
  static std::string PlaceCopy(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const std::string copy = (dir / "Marovane.so").string();
    std::filesystem::copy_file(MAROVANE_MODULE_PATH, copy);
    return copy;
  }
  template <typename F>
  void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    EXPECT_NE(f, nullptr) << name;
  }
  HandleCommand Frame(int32_t now, std::array<int32_t, kPanelSlots>& panel) {
    VehicleState state{};
    state.Time = now;
    return Elapse(state, panel.data(), nullptr);
  }
};

TEST(Module, ExportsTheSixteenEntryPoints) {
  TempDir dir;
  Module m(dir);
  ASSERT_NE(m.handle, nullptr);
  for (const EntryPoint& entry : kEntryPoints) {
    EXPECT_NE(dlsym(m.handle, entry.name), nullptr) << entry.name;
  }
  EXPECT_EQ(m.GetPluginVersion(), 131072);
}

// What a host killed while creating the file left beside the module is gone
// after the next load, whether that load creates the file or finds one; a
// sibling that a running process may still write stays.
TEST(Module, LoadRemovesWhatAKilledHostLeftBesideIt) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  for (const bool fileThere : {false, true}) {
    TempDir dir;
    const std::string dead = dir / (".Marovane.ini." + std::to_string(gone) + "-0");
    const std::string running = dir / ".Marovane.ini.1-0";  // init never dies
    const std::string other = dir / ".Marovane.ini.notes";
    for (const std::string& path : {dead, running, other}) WriteFile(path, "[NotchValue]\r\n");
    if (fileThere) WriteFile(dir / "Marovane.ini", "[NotchValue]\r\nPowerIndex=5\r\n");
    Module m(dir);
    EXPECT_FALSE(std::filesystem::exists(dead)) << fileThere;
    EXPECT_TRUE(std::filesystem::exists(running)) << fileThere;
    EXPECT_TRUE(std::filesystem::exists(other)) << fileThere;
    EXPECT_TRUE(std::filesystem::exists(dir / "Marovane.ini"));
  }
}

TEST(Module, FreshModuleCreatesItsDefaultsAndLeavesThePanelAlone) {
  TempDir dir;
  TempDir cwd;
  InDirectory in(cwd.path);
  Module m(dir);
  EXPECT_EQ(ReadFile(dir / "Marovane.ini"), kDefaultFile);
  EXPECT_FALSE(std::filesystem::exists(cwd / kSettingsFileName));

  std::array<int32_t, kPanelSlots> panel;
  panel.fill(-5);
  m.SetPower(3);
  m.SetReverser(1);
  m.Initialize(0);
  HandleCommand c{};
  for (int32_t t = 0; t < 3000; t += 16) c = m.Frame(t, panel);
  EXPECT_EQ(c.Power, 3);
  EXPECT_EQ(c.Reverser, 0);
  for (int32_t v : panel) EXPECT_EQ(v, -5);
  m.DoorClose();
  EXPECT_EQ(m.Frame(3008, panel).Reverser, 1);
}

// A host that loads and unloads the module again and again, running frames
// and starting threads each time: under LeakSanitizer (the linux-sanitize
// preset) nothing the module allocated may be left when the process ends.
TEST(Module, LoadedAndUnloaded200TimesLeavesNothing) {
  TempDir dir;
  WriteFile(dir / "Marovane.ini",
            "[NotchValue]\r\nPowerIndex=10\r\nDelay=0\r\n[FirstPanelValue]\r\nInputIndex=1\r\n"
            "OutputIndex=2\r\nSaveDataNumber=-1\r\nInterval=0\r\n");
  std::array<int32_t, kPanelSlots> panel{};
  for (int round = 0; round < 200; ++round) {
    Module m(round == 0 ? Module::PlaceCopy(dir.path) : dir / "Marovane.so");
    ASSERT_NE(m.handle, nullptr);
    m.Initialize(0);
    for (int32_t t = 0; t < 400; t += 16) {
      panel[1] = t;  // a relay that keeps every change: its queue grows
      m.SetPower(t / 100);
      m.Frame(t, panel);
    }
    std::thread([&] { m.GetPluginVersion(); }).join();
  }
  EXPECT_EQ(panel[10], 3);
}

// A host that opens the module by a relative path and later changes its
// current folder: the module still reads, and recreates, the file beside
// itself, and never one beside another module that the same relative path
// names from the new folder.
TEST(Module, RelativePathStillNamesTheModuleAfterTheHostChangesFolder) {
  TempDir root;
  const std::filesystem::path own = root.path / "trains/a/ats";
  const std::filesystem::path other = root.path / "elsewhere/trains/a/ats";
  std::filesystem::create_directories(root.path / "host");
  std::filesystem::create_directories(root.path / "elsewhere/deeper");
  Module::PlaceCopy(other);
  Module::PlaceCopy(own);
  const InDirectory inHost(root.path / "host");
  Module m(std::string("../trains/a/ats/Marovane.so"));
  ASSERT_NE(m.handle, nullptr);
  std::filesystem::current_path(root.path / "elsewhere/deeper");

  const std::string ini = (own / "Marovane.ini").string();
  WriteFile(ini, "[NotchValue]\r\nPowerIndex=10\r\nDelay=0\r\n");
  std::thread([&] { m.GetPluginVersion(); }).join();
  std::array<int32_t, kPanelSlots> panel;
  panel.fill(-5);
  m.Initialize(0);
  m.Frame(16, panel);
  EXPECT_EQ(panel[10], 0);

  std::filesystem::remove(ini);
  std::thread([&] { m.GetPluginVersion(); }).join();
  EXPECT_NE(ReadFile(ini).find("PowerIndex       =10\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(other / "Marovane.ini"));
}

// A host thread with a small stack makes its first call, which on POSIX is
// that thread's attach: a read when the file is there, a creation when not.
TEST(Module, ThreadWithA64KiBStackMakesItsFirstCall) {
  TempDir dir;
  Module m(dir);
  const std::string ini = dir / "Marovane.ini";
  for (const bool present : {true, false}) {
    if (present) {
      WriteFile(ini, "[NotchValue]\r\nPowerIndex=10\r\nDelay=0\r\n");
    } else {
      std::filesystem::remove(ini);
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* module) -> void* {
                    static_cast<Module*>(module)->GetPluginVersion();
                    return nullptr;
                  },
                  &m),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_NE(ReadFile(ini).find("PowerIndex"), std::string::npos) << present;
  }
  std::array<int32_t, kPanelSlots> panel;
  panel.fill(-5);
  m.Initialize(0);
  m.Frame(16, panel);
  EXPECT_EQ(panel[10], 0);  // the values read on the small stack are in effect
}

// New threads reload two complete files in turn while the host's thread runs
// frames: every frame writes the four slots of one file, never a mix.
TEST(Module, EveryFrameRunsOnOneWholeFileWhileThreadsReload) {
  TempDir dir;
  Module m(dir);
  const std::string ini = dir / "Marovane.ini";
  WriteFile(ini, kRaceFiles[0]);
  std::thread([&] { m.GetPluginVersion(); }).join();
  m.Initialize(0);

  std::atomic<int> reloads{0};
  StoppingThread attaches([&](const std::atomic<bool>& stop) {
    const std::string next = dir / "next.tmp";
    for (int round = 1; !stop.load(); ++round) {
      WriteFile(next, kRaceFiles[round % 2]);
      std::filesystem::rename(next, ini);
      std::thread([&] { m.GetPluginVersion(); }).join();
      ++reloads;
    }
  });
  std::array<int32_t, kPanelSlots> panel;
  int onEach[2] = {0, 0};
  for (int32_t t = 16; t < 100000 * 16 || reloads.load() < 300; t += 16) {
    panel.fill(-5);
    for (int input : kRaceInputs) panel[input] = 7;
    const std::array<int32_t, kPanelSlots> before = panel;
    m.Frame(t, panel);
    std::vector<int> written;
    for (int slot = 0; slot < kPanelSlots; ++slot) {
      if (panel[slot] != before[slot]) written.push_back(slot);
    }
    const int file = written == kRaceSlots[0] ? 0 : written == kRaceSlots[1] ? 1 : -1;
    ASSERT_NE(file, -1) << "the frame at " << t << " wrote " << testing::PrintToString(written);
    ++onEach[file];
  }
  attaches.Stop();
  EXPECT_GT(onEach[0], 0);
  EXPECT_GT(onEach[1], 0);
}

}  // namespace
