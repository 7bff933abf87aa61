// The tools hold every path and every text as UTF-8, on every system: their
// arguments arrive as UTF-8 (on Windows from the wide command line, see
// entry_win32.cpp), they print UTF-8, and the module's own settings code
// takes UTF-8 paths. These two turn such a string into a path the standard
// library opens, and back, without the system's 8-bit code page, which
// cannot spell every folder name. Pure, any thread; they allocate.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tools {

inline std::filesystem::path PathOf(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace tools

// Each tool's own main, called with its arguments in UTF-8.
int ToolMain(int argc, char** argv);
