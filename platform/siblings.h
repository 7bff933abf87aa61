// The files that creating a settings file writes first, beside it: how they
// are named and what they may hold, so that each system's half makes its
// own and removes only its own.
//
// A sibling of "Marovane.ini" is ".Marovane.ini.PID-N": the file's own name,
// the creator's process id and a counter, in decimal without leading zeros.
// Where that would not fit in a file name (255 units: bytes on POSIX, UTF-16
// units on Windows), the name is cut at a character's start and marked with
// a hash of the whole name (".Marov…~1a2b3c4d.PID-N"), so the sibling fits
// wherever the file fits and still names the one file it belongs to.
//
// What a sibling may hold is a leading part of a new file as the module
// writes it (profile::NewFile) with some value in each key, "%d" style: a
// file the author wrote, or any other file that happens to carry the name,
// holds something else.
//
// Pure functions, the same on every system, any thread; they allocate.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "profile/profile_file.h"

namespace platform {

// "." + the file's name (or its cut, marked form) + ".": the part of every
// sibling's name that says whose it is. `fileName` is the bare name.
std::string SiblingPrefix(std::string_view fileName);
std::u16string SiblingPrefix(std::u16string_view fileName);

// What follows the prefix in the name of a sibling made by process `pid`:
// "PID-N".
std::string SiblingTail(uint32_t pid, uint32_t counter);

// The creator's process id when `name` is a sibling's name for `prefix`:
// the prefix, then a process id from 1 to `lastPid` and a counter below
// 2^32, both in decimal without leading zeros, joined by "-", and nothing
// else. 0 for any other name.
uint32_t SiblingCreator(std::string_view name, std::string_view prefix, uint32_t lastPid);
uint32_t SiblingCreator(std::u16string_view name, std::u16string_view prefix, uint32_t lastPid);

// What a sibling of a file created with `entries` may hold: the size of the
// largest, and whether `bytes` is a leading part of one (the empty text
// included). The entries' values do not matter, only their sections and keys.
size_t LargestSibling(std::span<const profile::ProfileString> entries);
bool MayBeSibling(std::string_view bytes, std::span<const profile::ProfileString> entries);

}  // namespace platform
