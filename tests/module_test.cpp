// The built shared library, loaded the way a host loads it: a fresh copy in a
// fresh directory per test, opened with dlopen and called through its exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>

#include "platform/host_abi.h"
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
  explicit Module(const TempDir& dir) {
    const std::string copy = dir / "Marovane.so";
    std::filesystem::copy_file(MAROVANE_MODULE_PATH, copy);
    handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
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
  for (const char* name : {"Load", "Dispose", "GetPluginVersion", "SetVehicleSpec", "Initialize",
                           "Elapse", "SetPower", "SetBrake", "SetReverser", "KeyDown", "KeyUp",
                           "HornBlow", "DoorOpen", "DoorClose", "SetSignal", "SetBeaconData"}) {
    EXPECT_NE(dlsym(m.handle, name), nullptr) << name;
  }
  EXPECT_EQ(m.GetPluginVersion(), 131072);
}

TEST(Module, FreshModuleCreatesItsDefaultsAndLeavesThePanelAlone) {
  TempDir dir;
  TempDir cwd;
  InDirectory in(cwd.path);
  Module m(dir);
  EXPECT_EQ(ReadFile(dir / "Marovane.ini"), kDefaultFile);
  EXPECT_FALSE(std::filesystem::exists(cwd / "Marovane.ini"));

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

// The current-directory file is read at load before the file beside the
// module is looked for, so its values end up in the newly created file.
TEST(Module, CurrentDirectoryFileIsReadBeforeTheModuleFileIsCreated) {
  TempDir dir;
  TempDir cwd;
  WriteFile(cwd / "Marovane.ini", "[NotchValue]\nPowerIndex=30\n[SecondPanelValue]\nDelay=-4\n");
  InDirectory in(cwd.path);
  Module m(dir);
  const std::string created = ReadFile(dir / "Marovane.ini");
  EXPECT_NE(created.find("PowerIndex       =30\r\n"), std::string::npos) << created;
  EXPECT_NE(created.find("[SecondPanelValue]\r\nInputIndex       =999\r\nOutputIndex      =999\r\n"
                         "SaveDataNumber   =4\r\nDelay            =-4\r\n"),
            std::string::npos)
      << created;
}

TEST(Module, NewThreadReloadsAnEditedFileAndRecreatesADeletedOne) {
  TempDir dir;
  Module m(dir);
  std::array<int32_t, kPanelSlots> panel;
  panel.fill(-5);
  const std::string ini = dir / "Marovane.ini";
  ASSERT_TRUE(std::filesystem::exists(ini));

  WriteFile(ini, "[NotchValue]\r\nPowerIndex=10\r\nDelay=0\r\n");
  m.Initialize(0);
  m.Frame(16, panel);
  EXPECT_EQ(panel[10], -5);  // no thread attached yet: still the defaults

  std::thread([&] { m.GetPluginVersion(); }).join();
  m.Frame(32, panel);
  EXPECT_EQ(panel[10], 0);

  std::filesystem::remove(ini);
  std::thread([&] { m.GetPluginVersion(); }).join();
  const std::string recreated = ReadFile(ini);
  EXPECT_NE(recreated.find("PowerIndex       =10\r\n"), std::string::npos) << recreated;
  EXPECT_NE(recreated.find("Delay            =0\r\n"), std::string::npos) << recreated;
}

}  // namespace
