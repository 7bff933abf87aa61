// Throwaway directories, small file helpers, a thread that a failed ASSERT
// cannot leave running, and the settings file a fresh module writes, for the
// tests.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marovane-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every entry under `root`, by its path from there: files with their bytes,
// and the kind of the rest.
inline std::map<std::string, std::string> Contents(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      out[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_fifo()) {
      out[name] = "pipe";
    } else if (entry.is_directory()) {
      out[name] = "directory";
    } else if (access(entry.path().c_str(), R_OK) != 0) {
      out[name] = "unreadable file";
    } else {
      out[name] = "file: " + ReadFile(entry.path().string());
    }
  }
  return out;
}

// `text` as a UTF-16 little-endian file, byte-order mark first.
inline std::string Utf16LE(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

// A thread that runs `body(stop)` until `stop` turns true, stopped and
// joined when it goes out of scope however the scope ends: a failed ASSERT
// returns from the test at once, and a thread left joinable would end the
// whole run in std::terminate. Declare it after everything it uses.
class StoppingThread {
 public:
  template <typename Body>
  explicit StoppingThread(Body body) : thread_([this, body] { body(stop_); }) {}
  ~StoppingThread() { Stop(); }
  StoppingThread(const StoppingThread&) = delete;
  StoppingThread& operator=(const StoppingThread&) = delete;

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};  // before thread_: set up before it starts
  std::thread thread_;
};

// Runs a scope with another current directory.
struct InDirectory {
  std::filesystem::path previous = std::filesystem::current_path();
  explicit InDirectory(const std::filesystem::path& p) { std::filesystem::current_path(p); }
  ~InDirectory() { std::filesystem::current_path(previous); }
};

// The file a module writes with the default settings, byte for byte.
inline constexpr char kDefaultFile[] =
    "[NotchValue]\r\nPowerIndex       =999\r\nPowerSaveDataNumber=6\r\nBrakeIndex       =999\r\n"
    "BrakeSaveDataNumber=9\r\nDelay            =750\r\nInterval         =150\r\n"
    "[FirstPanelValue]\r\nInputIndex       =999\r\nOutputIndex      =999\r\n"
    "SaveDataNumber   =4\r\nDelay            =750\r\nInterval         =150\r\n"
    "[SecondPanelValue]\r\nInputIndex       =999\r\nOutputIndex      =999\r\n"
    "SaveDataNumber   =4\r\nDelay            =750\r\nInterval         =150\r\n";

// Two complete settings files whose four channels write different slots, so
// that the slots a frame writes tell which file it ran on, for the races of
// reloads against frames. With the relays' inputs (20, 30, 120, 130) holding
// a value, a frame on file i writes exactly kRaceSlots[i].
inline const std::string kRaceFiles[2] = {
    "[NotchValue]\r\nPowerIndex=10\r\nPowerSaveDataNumber=1\r\nBrakeIndex=11\r\n"
    "BrakeSaveDataNumber=1\r\nDelay=0\r\nInterval=0\r\n"
    "[FirstPanelValue]\r\nInputIndex=20\r\nOutputIndex=21\r\nSaveDataNumber=1\r\nDelay=0\r\n"
    "Interval=0\r\n[SecondPanelValue]\r\nInputIndex=30\r\nOutputIndex=31\r\nSaveDataNumber=1\r\n"
    "Delay=0\r\nInterval=0\r\n",
    "[NotchValue]\r\nPowerIndex=110\r\nPowerSaveDataNumber=2\r\nBrakeIndex=111\r\n"
    "BrakeSaveDataNumber=2\r\nDelay=-1\r\nInterval=-1\r\n"
    "[FirstPanelValue]\r\nInputIndex=120\r\nOutputIndex=121\r\nSaveDataNumber=2\r\nDelay=-1\r\n"
    "Interval=-1\r\n[SecondPanelValue]\r\nInputIndex=130\r\nOutputIndex=131\r\n"
    "SaveDataNumber=2\r\nDelay=-1\r\nInterval=-1\r\n"};
inline const std::vector<int> kRaceSlots[2] = {{10, 11, 21, 31}, {110, 111, 121, 131}};
inline constexpr int kRaceInputs[] = {20, 30, 120, 130};
