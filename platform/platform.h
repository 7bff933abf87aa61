// What the module needs from the operating system, as free functions: its
// own path, an existence test, the profile-file read and create, and the
// thread-attach hook. One source file per OS implements them (the build picks
// it): the Windows half calls kernel32 in UTF-16, the POSIX half reads and
// writes with the profile library (profile/). Nothing here knows the
// module's settings or channels. Paths are UTF-8 on every system (WTF-8 on Windows, so that any
// name Windows can hold comes through whole; text/utf.h).
//
// Called by the module's start-up: while it loads ([load]) and on every
// thread attach ([attach]); the profile functions also by the tools.
// NoteCallingThread is called by every entry point. None throws; none reports
// failure beyond its result. None puts more than about 1 KB on the stack (the
// Windows half's file search record is the largest), so that a host thread
// with a small stack can make its first call into the module.
#pragma once

#include <span>

#include "profile/profile_file.h"

namespace platform {

// The keys of a pass over a profile file (profile/profile_file.h).
using profile::ProfileInt;
using profile::ProfileString;

// Each entry's value becomes the integer under its key in the profile file at
// `path`, or stays as it is when there is none or the file cannot be read.
// The POSIX half reads the file once, so a file replaced meanwhile gives all
// its values from one version, and reads nothing but a regular file (it opens
// the path without blocking and checks what it opened). The Windows half asks
// the profile functions once per entry; where they cannot take the path (see
// platform_win32.cpp), it reads nothing. May allocate.
void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept;

// Creates a profile file at `path` whose keys hold the entries' texts, in
// entry order, and never touches a file that exists: the new file is written
// beside it first, under a name of its own, flushed and checked whole (on
// Windows read back from the disk, as the profile functions report success
// whatever the disk did), and then put in place by an operation that fails
// when anything is at `path` by then, so a file the author saved meanwhile
// wins, byte for byte, and a full disk or a crash never leaves a part-written
// file at `path`. The file beside it is removed on every path the process
// lives through; one left by a killed process is removed by the next
// creation in that folder, and by RemoveLeftovers. True when the new file is in place; false,
// with nothing changed, when it cannot be made, or (Windows) when the profile
// functions could never read it there. May allocate.
bool ProfileCreate(const char* path, std::span<const ProfileString> entries) noexcept;

// Removes what creations of a file at `path` with `entries` (their sections
// and keys; the values do not matter) left beside it when their process was
// killed. The POSIX half removes only the siblings of that file that are
// provably leftovers (platform/siblings.h): regular files (never a link, a
// folder, a FIFO or a read-only file, and never followed) named as that
// file's siblings, whose process has ended and on which no lock is held, and
// that hold a leading part of a new file; only the sibling's own name goes.
// The Windows half removes the files of its siblings' pattern that no
// running process holds. The file itself is never touched. May allocate.
void RemoveLeftovers(const char* path, std::span<const ProfileString> entries) noexcept;

// True when a file or directory of that name exists (on Windows also when
// something is there that may not be looked at). May allocate on Windows.
bool PathExists(const char* path) noexcept;

// Finds and keeps the module's own full path, once, while the module loads:
// on Windows from `module`, the handle the loader gives DllMain; on POSIX,
// where `module` is unused, from this code's own address, made absolute
// against the current directory of that moment, so that a host that opens
// the module by a relative path and later changes folder still finds it.
// [load] May allocate.
void CaptureModulePath(void* module) noexcept;

// The path CaptureModulePath kept, whole at any length, or null when there is
// none. Does not allocate.
const char* ModulePath() noexcept;

// The thread-attach hook, called first by every entry point. Windows reports
// thread attaches to DllMain itself, so this does nothing there. POSIX has no
// such notification: the first call from each thread runs `attach` before
// anything else, one thread at a time, as the Windows loader serialises its
// notifications. Does not allocate unless it runs `attach`.
void NoteCallingThread(void (*attach)() noexcept) noexcept;

}  // namespace platform
