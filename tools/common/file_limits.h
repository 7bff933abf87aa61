// The largest settings file the tools read whole. A settings file is a few
// hundred bytes; past this many, a file is taken for something else: the
// stand's "expect file" step, the settings tool's reading with the system's
// own profile functions beside its check (which reads a line at a time),
// and the preview page read no larger one. Any thread.
#pragma once

#include <cstddef>

namespace tools {

inline constexpr size_t kLargestSettingsFile = size_t{1} << 20;

}  // namespace tools
