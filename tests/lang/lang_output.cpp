// The tools' writer and the system's language, as a tool meets them, for
// output_test.sh:
//   lang_output write     Japanese to standard output and error, after
//                         printf, through the writer
//   lang_output language  the code of the system's language
#include <cstdio>
#include <string>

#include "tools/lang/lang.h"

int main(int argc, char** argv) {
  const std::string what = argc == 2 ? argv[1] : "";
  if (what == "write") {
    std::printf("printf: ");
    const bool out = lang::Out("設定ファイルの遅延とノッチ\nパネル\n");
    std::fprintf(stderr, "fprintf: ");
    const bool err = lang::Err("エラー: 遅延\n");
    return out && err ? 0 : 1;
  }
  if (what == "language") {
    return lang::Out(std::string(lang::SystemLanguage().code) + "\n") ? 0 : 1;
  }
  std::fprintf(stderr, "usage: lang_output write|language\n");
  return 2;
}
