// The tools' writer on a Windows console, for output_test.sh: each of
// standard output and error pointed at a console screen buffer whose code
// page cannot spell Japanese, written through the writer, and read back as
// the characters the console holds. Run where the process has a console.
//   lang_console RESULT   writes "ok" to the file RESULT, or what went wrong;
//                         exit 77 when there is no console
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <tuple>

#include "tools/lang/lang.h"

namespace {

const char kText[] = "設定ファイルの遅延とノッチ";
const wchar_t kWide[] =
    L"\u8a2d\u5b9a\u30d5\u30a1\u30a4\u30eb\u306e\u9045\u5ef6\u3068\u30ce\u30c3\u30c1";

// What a console screen buffer shows after `write` puts kText on it as the
// standard handle `which`, from its first cell; empty if it could not.
std::wstring Shown(DWORD which, bool (*write)(std::string_view)) {
  const HANDLE buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                  CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) return L"";
  const HANDLE before = GetStdHandle(which);
  SetStdHandle(which, buffer);
  const bool written = write(kText);
  SetStdHandle(which, before);
  wchar_t cells[64] = {};
  DWORD read = 0;
  const BOOL ok = ReadConsoleOutputCharacterW(buffer, cells, std::size(kWide) - 1, {0, 0}, &read);
  CloseHandle(buffer);
  return written && ok ? std::wstring(cells, read) : L"";
}

std::string Hex(const std::wstring& text) {
  std::string out;
  char unit[8];
  for (const wchar_t c : text) {
    std::snprintf(unit, sizeof unit, " %04x", static_cast<unsigned>(c));
    out += unit;
  }
  return out.empty() ? " nothing" : out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return 77;
  SetConsoleOutputCP(437);  // no Japanese in it
  std::string result;
  for (const auto& [name, which, write] :
       {std::tuple{"standard output", STD_OUTPUT_HANDLE, &lang::Out},
        std::tuple{"standard error", STD_ERROR_HANDLE, &lang::Err}}) {
    const std::wstring shown = Shown(which, write);
    if (shown != kWide) result += std::string(name) + " shows" + Hex(shown) + "\n";
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) return 2;
  std::fputs(result.empty() ? "ok\n" : result.c_str(), file);
  std::fclose(file);
  return result.empty() ? 0 : 1;
}
