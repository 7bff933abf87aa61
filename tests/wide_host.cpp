// A host as small as it gets, for trying the Windows module in any folder and
// under attack: it loads the module by its UTF-16 name (LoadLibraryW), so a
// folder the ANSI code page cannot spell is the folder loaded from.
//   wide_host MODULE [THREADS]
//     THREADS more threads attach (and reload), then one frame runs with the
//     power notch at 3 and the host prints the slots the module wrote: with
//     the settings PowerIndex=S, Delay=0, Interval=0, "slot S = 3" says which
//     file was read; "no slot written" is a fresh module's.
//   wide_host --run MODULE [THREADS]
//     the same load, then frames whose panel depends on each of the sixteen
//     settings (the notches and two relay inputs change all the time, and
//     some frames come late): prints "run" and a hash of every frame's
//     panel, so that two runs agree exactly when they ran on the same values.
//   wide_host --race HOSTS THREADS MODULE...
//     starts HOSTS hosts of --run at the same moment, the i-th loading the
//     (i mod count)-th MODULE, and prints each one's line, in order.
//   wide_host --save MODULE ROUNDS MICROSECONDS rename|in-place FROM
//     an author's save timed into the creation of the module's settings
//     file (fresh each round): a thread saves the file, by renaming a new
//     one over it or by writing it in place, up to MICROSECONDS after FROM:
//     the load's start (load), a sibling of the file seen holding the whole
//     new file (sibling), or the file seen (file); prints how many of ROUNDS
//     saves were refused, how many that went through did not win, and how
//     many siblings were left.
//   wide_host --load MODULE
//     loads the module and prints how long LoadLibraryW took, in
//     microseconds: what a load costs, the clean-up beside the module and
//     any creation included.
//   wide_host --short PATH
//     prints the name Windows gives PATH with short (8.3) folder names.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

#include "abi/host_abi.h"

namespace {

DWORD WINAPI Nothing(LPVOID) { return 0; }

using NumberFn = void(MAROVANE_CALL*)(int32_t);
using ElapseFn = HandleCommand(MAROVANE_CALL*)(VehicleState, int32_t*, int32_t*);

struct Module {
  HMODULE handle = nullptr;
  NumberFn setPower = nullptr, setBrake = nullptr, initialize = nullptr;
  ElapseFn elapse = nullptr;
};

template <typename F>
F Find(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Loads the module, then lets `threads` more threads attach; exits with a
// message when it cannot.
Module Load(const wchar_t* path, int threads) {
  Module m;
  m.handle = LoadLibraryW(path);
  if (m.handle == nullptr) {
    std::printf("wide_host: LoadLibraryW failed with error %lu\n", GetLastError());
    std::exit(2);
  }
  m.setPower = Find<NumberFn>(m.handle, "SetPower");
  m.setBrake = Find<NumberFn>(m.handle, "SetBrake");
  m.initialize = Find<NumberFn>(m.handle, "Initialize");
  m.elapse = Find<ElapseFn>(m.handle, "Elapse");
  if (!m.setPower || !m.setBrake || !m.initialize || !m.elapse) {
    std::printf("wide_host: the module lacks an entry point\n");
    std::exit(2);
  }
  for (int i = 0; i < threads; ++i) {
    const HANDLE thread = CreateThread(nullptr, 0, Nothing, nullptr, 0, nullptr);
    if (thread != nullptr) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
  }
  return m;
}

int OneFrame(const Module& m) {
  int32_t panel[256];
  int32_t sound[256] = {};
  for (int32_t& slot : panel) slot = -1;
  m.setPower(3);
  VehicleState state{};
  state.Time = 0;
  m.elapse(state, panel, sound);
  bool any = false;
  for (int slot = 0; slot < 256; ++slot) {
    if (panel[slot] != -1) {
      std::printf("slot %d = %d\n", slot, static_cast<int>(panel[slot]));
      any = true;
    }
  }
  if (!any) std::printf("no slot written\n");
  return 0;
}

// Frames 16 ms apart, with every eighth late: the notches change every frame
// or two and the relay inputs (slots 20 and 30) every frame, so that each
// slot, delay, interval and keep count of the settings shows in the panel.
int Run(const Module& m) {
  int32_t panel[256];
  int32_t sound[256] = {};
  for (int32_t& slot : panel) slot = -1;
  m.initialize(0);
  uint32_t hash = 2166136261u;
  int32_t now = 0;
  for (int frame = 0; frame < 96; ++frame) {
    m.setPower(frame / 2 % 5);
    m.setBrake((frame * 7 / 3) % 8);
    panel[20] = frame % 9;
    panel[30] = (frame * 5) % 13;
    // Every eighth frame comes late, so that several changes fall due at once
    // and the keep counts show.
    now += frame % 8 == 7 ? 250 : 16;
    VehicleState state{};
    state.Time = now;
    m.elapse(state, panel, sound);
    for (const int32_t value : panel) hash = (hash ^ static_cast<uint32_t>(value)) * 16777619u;
  }
  std::printf("run %08lx\n", static_cast<unsigned long>(hash));
  return 0;
}

// How long a host of --race waits for the others, in milliseconds.
constexpr DWORD kLongest = 60000;

// A child of --race: waits for the start, then runs.
int Child(const wchar_t* start, const wchar_t* module, int threads) {
  const HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, start);
  const HANDLE ready =
      OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, (std::wstring(start) + L"-ready").c_str());
  if (go == nullptr || ready == nullptr) return 2;
  ReleaseSemaphore(ready, 1, nullptr);
  // A start that never comes (the race gave up) ends the host, not the test.
  if (WaitForSingleObject(go, kLongest) != WAIT_OBJECT_0) {
    std::printf("wide_host: the race never started\n");
    return 2;
  }
  return Run(Load(module, threads));
}

int Race(int hosts, const wchar_t* threads, const std::vector<const wchar_t*>& modules) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring start = L"wide_host-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, start.c_str());
  const HANDLE ready = CreateSemaphoreW(nullptr, 0, hosts, (start + L"-ready").c_str());
  struct Host {
    PROCESS_INFORMATION process{};
    HANDLE output = nullptr;
  };
  std::vector<Host> started(hosts);
  for (int i = 0; i < hosts; ++i) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE write = nullptr;
    CreatePipe(&started[i].output, &write, &inherit, 1 << 16);
    SetHandleInformation(started[i].output, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW info{};
    info.cb = sizeof info;
    info.dwFlags = STARTF_USESTDHANDLES;
    info.hStdOutput = info.hStdError = write;
    std::wstring line = L"\"" + std::wstring(self) + L"\" --child " + start + L" \"" +
                        modules[i % modules.size()] + L"\" " + threads;
    // Wine now and then fails to start a process (an internal error) when
    // many come and go: a host is tried three times.
    bool running = false;
    for (int attempt = 0; attempt < 3 && !running; ++attempt) {
      if (attempt > 0) Sleep(50);
      running = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &info, &started[i].process) != FALSE;
    }
    if (!running) {
      std::printf("wide_host: cannot start a host (error %lu)\n", GetLastError());
      return 2;
    }
    CloseHandle(write);
  }
  for (int i = 0; i < hosts; ++i) {
    if (WaitForSingleObject(ready, kLongest) != WAIT_OBJECT_0) {
      std::printf("wide_host: a host never got ready\n");
      break;
    }
  }
  SetEvent(go);
  for (int i = 0; i < hosts; ++i) {
    std::string text;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(started[i].output, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      text.append(buffer, got);
    }
    WaitForSingleObject(started[i].process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(started[i].process.hProcess, &status);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::printf("%d: %s", i, text.c_str());
    if (status != 0) std::printf(" (the host exited %lu)", static_cast<unsigned long>(status));
    std::printf("\n");
  }
  return 0;
}

// The files of `folder` whose names start with `start`.
std::vector<std::wstring> Listed(const std::wstring& folder, const std::wstring& start) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\" + start + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

bool Write(const std::wstring& path, const std::string& bytes, DWORD disposition) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD wrote = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  CloseHandle(file);
  return ok && wrote == bytes.size();
}

struct SaveRound {
  std::wstring folder, settings;
  DWORD whole;           // the size of the file the module creates
  std::string mine;      // what the author saves
  bool rename;           // by renaming a new file over it, or in place
  char after;            // from the load (l), a whole sibling (s) or the file (f)
  LARGE_INTEGER start;   // the load's start
  int delay;             // microseconds after that moment
  bool seen = false;     // what it was timed from was seen
  long long seenAt = 0;  // microseconds after the load's start
  bool refused = false;  // the save was refused
};

// The siblings the module may write the settings file `name` into first:
// named after it, or, as once, "~mrv" and eight hex digits.
std::vector<std::wstring> SiblingsOf(const std::wstring& folder, const std::wstring& name) {
  std::vector<std::wstring> found = Listed(folder, L"." + name + L".");
  for (const std::wstring& old : Listed(folder, L"~mrv")) found.push_back(old);
  return found;
}

// Saves the author's file `delay` microseconds after the load started, or
// after a sibling of the settings file was seen to hold the whole new file,
// or after the file was seen. Either is looked for until 5 s after the start
// (a load under Wine may take tens of milliseconds before it creates
// anything); a sibling only until the file is there, as it may live too
// briefly to be seen: the save is then timed from the file.
DWORD WINAPI Save(LPVOID argument) {
  auto& round = *static_cast<SaveRound*>(argument);
  const std::wstring name = round.settings.substr(round.settings.rfind(L'\\') + 1);
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  auto since = [&](const LARGE_INTEGER& from) {
    QueryPerformanceCounter(&now);
    return (now.QuadPart - from.QuadPart) * 1000000 / frequency.QuadPart;
  };
  LARGE_INTEGER from = round.start;
  while (round.after != 'l' && !round.seen && since(round.start) < 5000000) {
    if (round.after == 'f') {
      round.seen = GetFileAttributesW(round.settings.c_str()) != INVALID_FILE_ATTRIBUTES;
    } else {
      if (GetFileAttributesW(round.settings.c_str()) != INVALID_FILE_ATTRIBUTES) {
        QueryPerformanceCounter(&from);
        break;
      }
      for (const std::wstring& sibling : SiblingsOf(round.folder, name)) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExW((round.folder + L"\\" + sibling).c_str(), GetFileExInfoStandard,
                                 &data) &&
            data.nFileSizeLow >= round.whole) {
          round.seen = true;
        }
      }
    }
    from = now;
    round.seenAt = since(round.start);
  }
  while (since(from) < round.delay) {
  }
  if (round.rename) {
    const std::wstring mine = round.folder + L"\\mine.tmp";
    round.refused = !Write(mine, round.mine, CREATE_ALWAYS) ||
                    !MoveFileExW(mine.c_str(), round.settings.c_str(), MOVEFILE_REPLACE_EXISTING);
    DeleteFileW(mine.c_str());
  } else {
    round.refused = !Write(round.settings, round.mine, OPEN_ALWAYS);
  }
  return 0;
}

// The size of the file at `path`, or 0.
DWORD SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

int SaveAttack(const std::wstring& module, int rounds, int most, bool rename, char after) {
  const std::wstring folder = module.substr(0, module.rfind(L'\\'));
  std::wstring settings = module.substr(0, module.size() - 4) + L".ini";
  const std::wstring name = settings.substr(settings.rfind(L'\\') + 1);
  // A creation with nobody in its way tells what a whole sibling holds.
  DeleteFileW(settings.c_str());
  FreeLibrary(LoadLibraryW(module.c_str()));
  const DWORD whole = SizeOf(settings);
  if (whole == 0) {
    std::printf("wide_host: the module created no settings file\n");
    return 2;
  }
  std::mt19937 random(26);
  int refused = 0, lost = 0, left = 0, seen = 0;
  long long seenAt = 0;
  for (int i = 0; i < rounds; ++i) {
    DeleteFileW(settings.c_str());
    SaveRound round{folder, settings,
                    whole,  "[NotchValue]\r\nPowerIndex=42\r\n" + std::string(700, ' ') + "\r\n",
                    rename, after,
                    {},     std::uniform_int_distribution<int>(0, most)(random)};
    QueryPerformanceCounter(&round.start);
    const HANDLE saver = CreateThread(nullptr, 0, Save, &round, 0, nullptr);
    const HMODULE handle = LoadLibraryW(module.c_str());
    WaitForSingleObject(saver, INFINITE);
    CloseHandle(saver);
    if (handle != nullptr) FreeLibrary(handle);
    refused += round.refused;
    seen += round.seen;
    if (round.seen) seenAt += round.seenAt;
    // A save that went through must have won, whole.
    const HANDLE file = CreateFileW(settings.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    std::string bytes(4096, '\0');
    DWORD got = 0;
    if (file != INVALID_HANDLE_VALUE) {
      ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
      CloseHandle(file);
    }
    bytes.resize(got);
    if (!round.refused && bytes != round.mine) ++lost;
    for (const std::wstring& sibling : SiblingsOf(folder, name)) {
      ++left;
      DeleteFileW((folder + L"\\" + sibling).c_str());
    }
  }
  std::printf("saves refused %d of %d, author's save lost %d, siblings left %d", refused, rounds,
              lost, left);
  if (after != 'l') {
    std::printf(", %s seen in %d, %lld us after the load's start on average",
                after == 'f' ? "the file" : "a whole sibling", seen, seen ? seenAt / seen : 0);
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"--run" && argc > 2) return Run(Load(argv[2], argc > 3 ? _wtoi(argv[3]) : 0));
  if (command == L"--child" && argc > 4) return Child(argv[2], argv[3], _wtoi(argv[4]));
  if (command == L"--race" && argc > 4) {
    return Race(_wtoi(argv[2]), argv[3], std::vector<const wchar_t*>(argv + 4, argv + argc));
  }
  if (command == L"--save" && argc > 6) {
    return SaveAttack(argv[2], _wtoi(argv[3]), _wtoi(argv[4]), std::wstring(argv[5]) == L"rename",
                      static_cast<char>(argv[6][0]));
  }
  if (command == L"--load" && argc > 2) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    Load(argv[2], 0);
    QueryPerformanceCounter(&end);
    std::printf("loaded in %lld us\n",
                (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
    return 0;
  }
  if (command == L"--short" && argc > 2) {
    wchar_t shorter[32768];
    if (GetShortPathNameW(argv[2], shorter, 32768) == 0) return 2;
    std::printf("%ls\n", shorter);
    return 0;
  }
  if (argc < 2 || command.rfind(L"--", 0) == 0) {
    std::fprintf(
        stderr,
        "usage: wide_host MODULE [THREADS] | --run MODULE [THREADS] | --race HOSTS THREADS "
        "MODULE... | --save MODULE ROUNDS MICROSECONDS rename|in-place load|sibling|file | --load "
        "MODULE | --short PATH\n");
    return 2;
  }
  return OneFrame(Load(argv[1], argc > 2 ? _wtoi(argv[2]) : 0));
}
