#include "tools/common/words.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <span>

#include "tools/explain/words.h"
#include "tools/lang/lang.h"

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

// A message of no placeholders, as its table holds it: no allocation.
const char* Text(lang::Msg message) noexcept {
  const std::span<const lang::Entry> entries = lang::Current().entries;
  return message.index() < entries.size() ? entries[message.index()].text
                                          : lang::kEnglish[message.index()].text;
}

// "TOOL: WORDS" on standard error, put together without allocating (cut
// short past the buffer, as no message of these is that long).
void SayWithoutMemory(const char* tool, lang::Msg message) noexcept {
  char line[2048];
  std::snprintf(line, sizeof line, "%s: %s\n", tool, Text(message));
  try {
    if (lang::Err(line)) return;
  } catch (...) {
  }
  std::fputs(line, stderr);
}

[[noreturn]] void Terminated() noexcept {
  SayWithoutMemory(g_tool, std::current_exception() == nullptr ? lang::Msg("tool.out_of_memory")
                                                               : lang::Msg("tool.stopped"));
  std::_Exit(2);
}

}  // namespace

void SayWhyWhenTerminated(const char* tool) noexcept {
  g_tool = tool;
  std::set_terminate(&Terminated);
}

void SayOutOfMemory(const char* tool) noexcept { SayWithoutMemory(tool, "tool.out_of_memory"); }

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

}  // namespace tools
