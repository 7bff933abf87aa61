// The POSIX half: the language from the locale variables, and output as the
// UTF-8 bytes it is, through the C library's streams. The preview page's
// build uses it too.
#include <cstdio>
#include <cstdlib>

#include "tools/lang/lang.h"

namespace lang {
namespace {

bool Write(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace

const Language& SystemLanguage() {
  return FromLocaleVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                             std::getenv("LANG"));
}

bool Out(std::string_view text) { return Write(stdout, text); }
bool Err(std::string_view text) { return Write(stderr, text); }

}  // namespace lang
