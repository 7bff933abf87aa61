// What the module needs from the operating system, as free functions. One
// source file per OS implements them (the build picks it): the Windows half
// calls kernel32, the POSIX half uses this folder's own profile-file code.
//
// Called by the settings start-up ([attach]) and, for NoteCallingThread, by
// every entry point. None throws; none reports failure beyond its result.
#pragma once

#include <cstdint>

namespace platform {

// The integer under `key` in `section` of the profile file at `path`, or
// `fallback` when there is none or the file cannot be read.
// May allocate (reads the file).
int32_t ProfileReadInt(const char* section, const char* key, int32_t fallback,
                       const char* path) noexcept;

// Makes `key` in `section` hold `value`, creating the file, section and key as
// needed. Failures are ignored. May allocate.
void ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* path) noexcept;

// True when a file or directory of that name exists. Does not allocate.
bool PathExists(const char* path) noexcept;

// Called first by every entry point. On Windows the loader reports thread
// attaches itself and this does nothing; on POSIX, which has no such
// notification, the first call from a thread not seen before runs the attach
// reload. Does not allocate unless it reloads.
void NoteCallingThread() noexcept;

}  // namespace platform
