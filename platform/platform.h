// What the module needs from the operating system, as free functions. One
// source file per OS implements them (the build picks it): the Windows half
// calls kernel32, the POSIX half uses this folder's own profile-file code.
//
// Called by the settings start-up ([attach]) and, for NoteCallingThread, by
// every entry point. None throws; none reports failure beyond its result.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// One key of a pass over a profile file. Reads fill in `value`; writes
// make the key hold `value` as text.
struct ProfileInt {
  const char* section;
  const char* key;
  int32_t value;
};
struct ProfileString {
  const char* section;
  const char* key;
  const char* value;
};

// Each entry's value becomes the integer under its key in the profile file at
// `path`, or stays as it is when there is none or the file cannot be read.
// The POSIX half reads the file once, so a file replaced meanwhile gives all
// its values from one version, and never opens anything but a regular file.
// May allocate (reads the file).
void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept;

// Makes each entry's key hold its text, in entry order, creating the file,
// sections and keys as needed. Failures are ignored. The POSIX half writes a
// new file beside the old one and renames it into place, so a crash or a full
// disk never leaves a part-written file, and it never replaces a file that
// appeared after it found none. May allocate.
void ProfileWriteStrings(const char* path, std::span<const ProfileString> entries) noexcept;

// True when a file or directory of that name exists. Does not allocate.
bool PathExists(const char* path) noexcept;

// Called first by every entry point. On Windows the loader reports thread
// attaches itself and this does nothing; on POSIX, which has no such
// notification, the first call from a thread not seen before runs the attach
// reload. Does not allocate unless it reloads.
void NoteCallingThread() noexcept;

}  // namespace platform
