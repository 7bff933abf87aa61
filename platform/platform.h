// What the module needs from the operating system, as free functions: its
// own path, an existence test, the profile-file read and create, and the
// thread-attach hook. One source file per OS implements them (the build picks
// it): the Windows half calls kernel32 in UTF-16 (and ntdll for two things
// kernel32 lacks: a link made by handle, and the whole name of a file held
// open), the POSIX half reads with the profile library (profile/); both
// write new files with that library and name and tell their siblings alike
// (siblings.h). Nothing here knows the module's settings or channels. Paths
// are UTF-8 on every system (WTF-8 on Windows, so that any name Windows can
// hold comes through whole; text/utf.h).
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
// the system's profile functions once per entry, through a form of the path
// that names this very file (platform_win32.cpp); where no form they take
// does, it reads the file once through a handle with the profile library's
// reader, cutting each value where they would. May allocate.
void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept;

// Creates a profile file at `path` whose keys hold the entries' texts, in
// entry order, in the layout profile::NewFile gives (on both halves), and
// never touches a file that exists. The new file is first written whole
// beside it, into a sibling (platform/siblings.h) that this process makes
// with an exclusive create and holds from birth to removal, so that no other
// creation's clean-up can take it; it is flushed, checked (on Windows read
// back through the handle), and then given the name `path` by an operation
// that fails when anything is at `path` by then (a hard link, or where the
// file system has none a rename that refuses to replace), so a file the
// author saved meanwhile wins, byte for byte, and a full disk or a crash never
// leaves a part-written file at `path`. The sibling's name is removed, and
// the handle closed, at once, on every path the process lives through; what a
// process killed meanwhile left is removed by the next creation of that file
// or by RemoveLeftovers. True when the new file is in place; false, with
// nothing changed, when it cannot be made. May allocate.
bool ProfileCreate(const char* path, std::span<const ProfileString> entries) noexcept;

// Removes what creations of a file at `path` with `entries` (their sections
// and keys; the values do not matter) left beside it when their process was
// killed: only the siblings of that file that are provably leftovers, each a
// regular file (never a link, a reparse point, a folder or a read-only file,
// and never followed) named as that file's sibling, whose creator is gone (on
// POSIX its process has ended and no lock is held on it; on Windows no handle
// refusing deletion is open on it, as its creator's is), and that holds a
// leading part of a new file. Only the sibling's own name goes, and `path`
// itself is never touched. Each sibling is held only while it is looked at,
// and so that no reader or writer is kept out (on Windows sharing read and
// write, on POSIX read-only under a shared lock); on Windows one that
// someone else holds meanwhile is looked at again a few milliseconds later,
// and then left to a later load, as on POSIX is one whose process id a
// running process has. May allocate.
void RemoveLeftovers(const char* path, std::span<const ProfileString> entries) noexcept;

// True when a file or directory of that name exists (on Windows also when
// something is there that may not be looked at). May allocate on Windows.
bool PathExists(const char* path) noexcept;

// Finds and keeps the module's own full path, once, while the module loads:
// on Windows from `module`, the handle the loader gives DllMain; on POSIX,
// where `module` is unused, from this code's own address, made absolute
// against the current directory of that moment, so that a host that opens
// the module by a relative path and later changes folder still finds it.
// On Windows the path is taken in its long form, so that a module loaded by
// its short (8.3) name, or from a folder named so, is known by its own name.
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
