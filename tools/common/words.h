// Words the tools share, each written once: what an author typed or a file
// holds, shown cut to a readable length; a path as the author's system
// writes it; and the size past which a file is no settings file. Pure, any
// thread; they allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tools {

// Text (UTF-8 where it is that) as it can be shown in a message on one line:
// control and invisible characters and bytes that are not UTF-8 by their
// number (<U+000A>, <0xFF>), at most `most` characters, then "...".
inline constexpr size_t kWhole = SIZE_MAX;
std::string Echo(std::string_view text, size_t most = 60);

// A path (UTF-8) with the separators of this system, whole, control
// characters and bytes that are not UTF-8 shown by their number.
std::string ShownPath(std::string_view utf8);

// "larger than 1 MiB, larger than any settings file", for "FILE is ...", in
// the language of the messages (tools/lang).
std::string LargerThanAnySettingsFile();

// Makes a tool that is stopped by the C++ runtime (std::terminate) say why
// in words, in the language of the messages, and exit 2, instead of
// aborting with the runtime's own words. The usual cause is memory so short
// that not even the exception that says so can be made. `tool` must live as
// long as the program. Does not allocate.
void SayWhyWhenTerminated(const char* tool) noexcept;

// "TOOL: out of memory; close other programs and try again" on standard
// error, in the language of the messages. The words are the table's own
// text; they are shown through lang::Err, which may allocate on Windows
// (to show them on a console), and where that runs out of memory too, as
// their UTF-8 bytes.
void SayOutOfMemory(const char* tool) noexcept;

}  // namespace tools
