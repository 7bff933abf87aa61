// A tool's entry on Windows: the arguments taken from the wide command line
// and handed on in UTF-8, so that a folder the 8-bit code page cannot spell
// reaches the tool whole; the console is told that output is UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "text/utf.h"
#include "tools/common/paths.h"

int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view arg = argv[i];
    args.push_back(utf::ToUtf8(std::u16string(arg.begin(), arg.end())));
  }
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  return ToolMain(argc, pointers.data());
}
