// A tool's entry on POSIX: the arguments are the bytes the shell gave, which
// are UTF-8 wherever a name is spelt in more than ASCII.
#include "tools/common/paths.h"

int main(int argc, char** argv) { return ToolMain(argc, argv); }
