// What the module needs from the operating system, as free functions: its
// own path, an existence test, the profile-file read and create, and the
// thread-attach hook. One source file per OS implements them (the build picks
// it): the Windows half calls kernel32, the POSIX half uses this folder's own
// profile-file code. Nothing here knows the module's settings or channels.
//
// Called by the module's start-up ([attach]) and, for NoteCallingThread, by
// every entry point. None throws; none reports failure beyond its result.
// None puts more than a few hundred bytes on the stack, so that a host
// thread with a small stack can make its first call into the module.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// One key of a pass over a profile file. Reads fill in `value`; creation
// makes the key hold `value` as text.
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

// Creates a profile file at `path` whose keys hold the entries' texts, in
// entry order, and never touches a file that exists: the new file is written
// whole beside it first and then put in place by an operation that fails when
// anything is at `path` by then, so a file the author saved meanwhile wins,
// byte for byte, and a crash or a full disk never leaves a part-written file.
// The file beside it is removed on every path. True when the new file is in
// place. May allocate.
bool ProfileCreate(const char* path, std::span<const ProfileString> entries) noexcept;

// True when a file or directory of that name exists. Does not allocate.
bool PathExists(const char* path) noexcept;

// Finds and keeps the module's own full path, once, while the module loads:
// on Windows from `module`, the handle the loader gives DllMain; on POSIX,
// where `module` is unused, from this code's own address, made absolute
// against the current directory of that moment, so that a host that opens
// the module by a relative path and later changes folder still finds it.
// [attach] May allocate.
void CaptureModulePath(void* module) noexcept;

// The path CaptureModulePath kept, or null when there is none or it may have
// been cut short. Does not allocate.
const char* ModulePath() noexcept;

// The thread-attach hook, called first by every entry point. Windows reports
// thread attaches to DllMain itself, so this does nothing there. POSIX has no
// such notification: the first call from each thread runs `attach` before
// anything else, one thread at a time, as the Windows loader serialises its
// notifications. Does not allocate unless it runs `attach`.
void NoteCallingThread(void (*attach)() noexcept) noexcept;

}  // namespace platform
