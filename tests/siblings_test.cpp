// The files that creating a settings file writes first, beside it: their
// names, what they may hold, and the POSIX half's clean-up, which must take
// only what a killed creation left and never an author's file, a link, a
// FIFO, a folder or a file someone holds; and a sibling's name fits wherever
// the file's name fits.
#include "platform/siblings.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/platform.h"
#include "settings/settings_file.h"
#include "test_files.h"
#include "text/utf.h"

namespace {

namespace fs = std::filesystem;

// The module's sixteen keys, as it creates its file with them.
struct ModuleEntries {
  SettingsPass pass;
  ModuleEntries() { FillPass(PluginSettings{}, pass); }
  std::span<const profile::ProfileString> get() const { return pass.strings; }
};

// A process id that no process has any longer.
pid_t GoneProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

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

// What lies beside a settings file before a load, and whether the load may
// take it.
enum class Kind { File, ReadOnly, Locked, HardLink, SymLink, Fifo, Folder };
struct Thing {
  std::string tail;  // after the sibling prefix
  Kind kind;
  std::string content;
  bool removed;
};

// The folder's entries, recursively: kind and content.
std::map<std::string, std::string> Listing(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(e.path(), dir).string();
    if (e.is_symlink()) {
      out[name] = "link to " + fs::read_symlink(e.path()).string();
    } else if (e.is_fifo()) {
      out[name] = "fifo";
    } else if (e.is_directory()) {
      out[name] = "folder";
    } else {
      out[name] = "file " + std::to_string(e.hard_link_count()) + ": " + ReadFile(e.path());
    }
  }
  return out;
}

// A load, or a creation, removes from beside the file only the siblings that
// killed creations of that file left: for an ordinary name, for the name of
// `marovane-settings write`'s example, and for a name long enough to be cut.
TEST(Leftovers, OnlyWhatAKilledCreationOfThisFileLeftIsRemoved) {
  const std::string dead = std::to_string(GoneProcess());
  const std::string part = std::string(kDefaultFile).substr(0, 40);
  const std::string whole = kDefaultFile;
  const Thing things[] = {
      {dead + "-0", Kind::File, part, true},
      {dead + "-1", Kind::File, "", true},
      {dead + "-2", Kind::HardLink, whole, true},  // only this name of the file goes
      {dead + "-3", Kind::File, "[NotchValue]\r\nPowerIndex=5\r\n", false},
      {dead + "-4", Kind::File, whole + "; mine\r\n", false},
      {dead + "-5", Kind::SymLink, whole, false},
      {dead + "-6", Kind::Fifo, "", false},
      {dead + "-7", Kind::Folder, "", false},
      {dead + "-8", Kind::ReadOnly, part, false},
      {dead + "-9", Kind::Locked, part, false},
      {"1-0", Kind::File, part, false},  // a live creator's
      {"2024-01-15", Kind::File, whole, false},
      {"20240115-1", Kind::File, whole, false},
      {"999999--", Kind::File, whole, false},
      {"2023-12-31", Kind::File, whole, false},
      {dead + "-10.bak", Kind::File, part, false},
  };
  const ModuleEntries entries;
  for (const std::string& file :
       {std::string("Marovane.ini"), std::string("notes.ini"), std::string(248, 'M') + ".ini"}) {
    for (const bool fileThere : {true, false}) {
      TempDir dir;
      const fs::path train = dir.path / "train", other = dir.path / "other";
      fs::create_directories(train);
      fs::create_directories(other);
      WriteFile(other / "Marovane.ini", whole);
      const std::string prefix = platform::SiblingPrefix(file);
      const std::string settings = train / file;
      if (fileThere) WriteFile(settings, "[NotchValue]\r\nPowerIndex=5\r\n");
      // Another file's sibling, as dead and as complete, is not this one's.
      WriteFile(train / platform::SiblingPrefix("Other.ini").append(dead + "-0"), part);
      std::optional<int> lock;
      for (const Thing& t : things) {
        const fs::path path = train / (prefix + t.tail);
        switch (t.kind) {
          case Kind::HardLink:
            fs::create_hard_link(other / "Marovane.ini", path);
            break;
          case Kind::SymLink:
            fs::create_symlink("../other/Marovane.ini", path);
            break;
          case Kind::Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            break;
          case Kind::Folder:
            fs::create_directory(path);
            break;
          default:
            WriteFile(path, t.content);
        }
        if (t.kind == Kind::ReadOnly) fs::permissions(path, fs::perms(0444));
        if (t.kind == Kind::Locked) {
          lock = open(path.c_str(), O_RDONLY);
          ASSERT_EQ(flock(*lock, LOCK_EX), 0);
        }
      }
      std::map<std::string, std::string> expected = Listing(dir.path);
      for (const Thing& t : things) {
        if (t.removed) expected.erase("train/" + prefix + t.tail);
      }
      expected["other/Marovane.ini"] = "file 1: " + whole;

      if (fileThere) {
        platform::RemoveLeftovers(settings.c_str(), entries.get());
      } else {
        EXPECT_TRUE(platform::ProfileCreate(settings.c_str(), entries.get())) << file;
        expected["train/" + file] = "file 1: " + whole;
      }
      EXPECT_EQ(Listing(dir.path), expected) << file << (fileThere ? ", there" : ", created");
      if (lock) close(*lock);
    }
  }
}

// Loading the module itself removes what a killed creation of its file
// left, and keeps an author's copies whose names only look like siblings',
// with or without the file: the load's own clean-up and its creation's.
TEST(Leftovers, ALoadKeepsAnAuthorsCopies) {
  const std::string dead = std::to_string(GoneProcess());
  const std::string whole = kDefaultFile;
  for (const bool fileThere : {true, false}) {
    TempDir dir;
    const fs::path module = dir.path / "Marovane.so";
    fs::copy_file(MAROVANE_MODULE_PATH, module);
    for (const char* kept : {".Marovane.ini.2024-01-15", ".Marovane.ini.20240115-1",
                             ".Marovane.ini.999999--", ".Marovane.ini.2023-12-31"}) {
      WriteFile(dir.path / kept, whole);
    }
    const std::string settings = dir.path / "Marovane.ini";
    if (fileThere) WriteFile(settings, "[NotchValue]\r\nPowerIndex=5\r\n");
    // Everything but the module, which is no text.
    auto listing = [&] {
      std::map<std::string, std::string> out = Listing(dir.path);
      out.erase("Marovane.so");
      return out;
    };
    std::map<std::string, std::string> expected = listing();
    expected["Marovane.ini"] = "file 1: " + (fileThere ? ReadFile(settings) : whole);
    WriteFile(dir.path / (".Marovane.ini." + dead + "-0"), whole.substr(0, 40));
    WriteFile(dir.path / (".Marovane.ini." + dead + "-1"), whole);
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    dlclose(handle);
    EXPECT_EQ(listing(), expected) << (fileThere ? "there" : "created");
  }
}

// A module named with 251 bytes, the longest name its settings file can
// have, creates that file and leaves nothing else; so does a creation at a
// path of nearly PATH_MAX bytes.
TEST(Leftovers, SiblingsFitWhereverTheFileFits) {
  TempDir dir;
  const std::string module = dir / (std::string(248, 'M') + ".so");
  fs::copy_file(MAROVANE_MODULE_PATH, module);
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  dlclose(handle);
  const std::string settings = dir / (std::string(248, 'M') + ".ini");
  EXPECT_EQ(ReadFile(settings), kDefaultFile);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);

  fs::path deep = dir.path;
  for (size_t left; (left = PATH_MAX - 2 - deep.string().size()) > 255;) {
    deep /= std::string(std::min<size_t>(250, left - 201), 'd');
  }
  fs::create_directories(deep);
  const std::string file =
      (deep / (std::string(PATH_MAX - 2 - deep.string().size(), 'n'))).string();
  ASSERT_EQ(file.size(), PATH_MAX - 1u);
  const ModuleEntries entries;
  EXPECT_TRUE(platform::ProfileCreate(file.c_str(), entries.get()));
  EXPECT_EQ(ReadFile(file), kDefaultFile);
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1);
}

}  // namespace
