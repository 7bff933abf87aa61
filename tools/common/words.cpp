#include "tools/common/words.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "tools/common/file_limits.h"
#include "tools/explain/words.h"

namespace tools {

namespace {

// The bytes as units of an 8-bit file, as explain::Characters takes them.
std::u16string Units(std::string_view bytes) {
  std::u16string units(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  }
  return units;
}

const char* g_tool = "";

[[noreturn]] void Terminated() noexcept {
  // No allocation from here on: memory may have run out.
  std::fputs(g_tool, stderr);
  std::fputs(std::current_exception() == nullptr
                 ? ": out of memory; close other programs and try again\n"
                 : ": stopped by an error it could not report; try again, and if it stays, "
                   "report it with the command you ran\n",
             stderr);
  std::_Exit(2);
}

}  // namespace

void SayWhyWhenTerminated(const char* tool) noexcept {
  g_tool = tool;
  std::set_terminate(&Terminated);
}

std::string Echo(std::string_view text, size_t most) {
  // No character takes more than four bytes: what lies past these is cut.
  const std::string_view shown = most < text.size() / 4 ? text.substr(0, 4 * most + 4) : text;
  return explain::Shown(explain::Characters(Units(shown), profile::Encoding::Bytes, {}), most);
}

std::string ShownPath(std::string_view utf8) {
  std::string separators(utf8);
  if (std::filesystem::path::preferred_separator != '/') {
    for (char& c : separators) c = c == '/' ? '\\' : c;
  }
  return Echo(separators, kWhole);
}

std::string LargerThanAnySettingsFile() {
  return "larger than " + std::to_string(tools::kLargestSettingsFile >> 20) +
         " MiB, larger than any settings file";
}

}  // namespace tools
