// The Windows half: the language of the user's UI, and output that shows
// every character. A console takes the text in wide characters, so that
// Japanese shows in cmd.exe and PowerShell whatever the console's code page;
// a file or a pipe gets UTF-8 bytes, each "\n" as "\r\n", as the C library's
// text mode writes them, so that a tool's output keeps one kind of line end
// whichever way it was printed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "text/utf.h"
#include "tools/lang/lang.h"

namespace lang {
namespace {

bool ToConsole(HANDLE console, std::u16string_view units) {
  // Old consoles refuse long writes; a piece never splits a surrogate pair.
  constexpr size_t kPiece = 8192;
  while (!units.empty()) {
    size_t size = std::min(units.size(), kPiece);
    if (size < units.size() && units[size - 1] >= 0xD800 && units[size - 1] <= 0xDBFF) --size;
    DWORD written = 0;
    if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(units.data()),
                       static_cast<DWORD>(size), &written, nullptr) ||
        written == 0) {
      return false;
    }
    units.remove_prefix(written);
  }
  return true;
}

bool ToFile(HANDLE file, std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  std::string_view rest = bytes;
  while (!rest.empty()) {
    DWORD written = 0;
    if (!WriteFile(file, rest.data(), static_cast<DWORD>(std::min<size_t>(rest.size(), 1 << 20)),
                   &written, nullptr) ||
        written == 0) {
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}

bool Write(DWORD which, std::FILE* stream, std::string_view text) {
  std::fflush(stream);
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    // Text that is not UTF-8 (no tool makes such) goes as its bytes below.
    if (const std::optional<std::u16string> units = utf::ToUtf16(text)) {
      return ToConsole(handle, *units);
    }
  }
  return ToFile(handle, text);
}

}  // namespace

const Language& SystemLanguage() {
  wchar_t code[16] = {};
  const LCID ui = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (GetLocaleInfoW(ui, LOCALE_SISO639LANGNAME, code, 16) == 0) return FromLocaleName("");
  char ascii[16] = {};
  size_t size = 0;
  for (; size < 15 && code[size] != 0 && code[size] < 0x80; ++size) {
    ascii[size] = static_cast<char>(code[size]);
  }
  return FromLocaleName(std::string_view(ascii, size));
}

bool Out(std::string_view text) { return Write(STD_OUTPUT_HANDLE, stdout, text); }
bool Err(std::string_view text) { return Write(STD_ERROR_HANDLE, stderr, text); }

}  // namespace lang
