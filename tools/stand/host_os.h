// What the test stand needs from the operating system, one source file per OS.
#pragma once

#include <span>
#include <string>

namespace host {

// "posix" or "windows": the word a scenario's "on" steps name.
extern const char* const kSystem;
// How this system's module files end: ".so" or ".dll".
extern const char* const kModuleEnding;

// Loads a module file named in UTF-8; on failure returns null and says why in `error`.
void* OpenModule(const std::string& path, std::string& error);
void* FindEntry(void* module, const char* name);
void CloseModule(void* module);

// Removes a folder and everything in it, at any length of path, absolute or
// not (the standard library's remove_all loops forever past 260 characters
// on Windows); a link in it is removed, never followed. Reports nothing:
// what cannot be removed stays.
void RemoveTree(const std::string& folder);

// The signals that ask a run to stop: Ctrl-C and a request to end, and where
// the system has them, a closed terminal, SIGQUIT and a closed output pipe.
std::span<const int> StopSignals();

// This process's id, and whether a process of that id is running.
int ProcessId();
bool ProcessAlive(int id);

// Starts a thread that runs fn(arg) and waits for it to end.
void RunThread(void (*fn)(void*), void* arg);

}  // namespace host
