// Windows half: the kernel32 profile, file and module functions, in UTF-16
// throughout, so that a folder named in any language is the folder used.
// Paths cross platform.h as UTF-8 (WTF-8, text/utf.h). The loader itself
// reports thread attaches, to DllMain.
//
// Three forms of one name:
// - literal: "\\?\C:\…" or "\\?\UNC\…", taken by the file functions as it
//   stands, with no 260-character limit and no tidying (a folder "train."
//   keeps its dot); used to test, create, link and remove files;
// - for the profile functions, which make every name full in a buffer of
//   MAX_PATH characters and tidy it: an ordinary form shorter than that which
//   Windows reads unchanged, with the folders' long names or else their short
//   (8.3) names; where there is none, the module does without the file;
// - the module's own path, kept literally as the loader gives it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "profile/profile_file.h"
#include "text/utf.h"

namespace {

using Wide = std::wstring;

constexpr wchar_t kLiteral[] = L"\\\\?\\";
constexpr wchar_t kLiteralUnc[] = L"\\\\?\\UNC\\";

// The module's own path, literal, in UTF-8; empty when unknown. Set once
// while the module loads, read-only after.
std::string& KeptModulePath() {
  static std::string path;
  return path;
}

bool StartsWith(const Wide& text, const wchar_t* start) { return text.rfind(start, 0) == 0; }

std::optional<Wide> Widen(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  const std::optional<std::u16string> units = utf::ToUtf16(text);
  if (!units) return std::nullopt;
  return Wide(units->begin(), units->end());
}

std::string Narrow(const Wide& text) {
  return utf::ToUtf8(std::u16string(text.begin(), text.end()));
}

// A name made full as Windows makes it (relative to the current folder,
// "." and ".." resolved, trailing dots and blanks of a name dropped), in a
// buffer that grows.
std::optional<Wide> FullName(const Wide& name) {
  Wide full(MAX_PATH, L'\0');
  for (int tries = 0; tries < 4; ++tries) {
    const DWORD length =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return std::nullopt;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);  // too small: `length` counts the terminating zero
  }
  return std::nullopt;
}

// The literal form of an ordinary full name, or nothing for a device name or
// another form that names no file of a folder.
std::optional<Wide> LiteralOfFull(const Wide& full) {
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return kLiteral + full;
  if (StartsWith(full, L"\\\\") && !StartsWith(full, L"\\\\.\\") && !StartsWith(full, kLiteral)) {
    return kLiteralUnc + full.substr(2);
  }
  return std::nullopt;
}

// The literal form of a name: kept when it is one; else made full first.
std::optional<Wide> Literal(const char* path) {
  const std::optional<Wide> name = Widen(path);
  if (!name) return std::nullopt;
  if (StartsWith(*name, kLiteral)) return name;
  const std::optional<Wide> full = FullName(*name);
  return full ? LiteralOfFull(*full) : std::nullopt;
}

// The folder a literal name lies in: the name up to its last backslash.
Wide FolderOf(const Wide& literal) { return literal.substr(0, literal.rfind(L'\\')); }

// The ordinary form of a literal name.
Wide Ordinary(const Wide& literal) {
  if (StartsWith(literal, kLiteralUnc)) return L"\\\\" + literal.substr(8);
  return StartsWith(literal, kLiteral) ? literal.substr(4) : literal;
}

// A form that the profile functions read as the file `literal` names. They
// take no literal form as it stands (Wine tidies "\\?\…\train.\" into
// "…\train\"), so it must be an ordinary form that Windows reads unchanged.
std::optional<Wide> ForProfileFunctions(const Wide& literal) {
  auto exact = [](const Wide& ordinary) {
    return ordinary.size() < MAX_PATH && FullName(ordinary) == ordinary;
  };
  const Wide ordinary = Ordinary(literal);
  if (exact(ordinary)) return ordinary;
  // The folders' short (8.3) names; the file's own name stays, as the file
  // may not exist yet.
  const size_t cut = literal.rfind(L'\\');
  if (cut == Wide::npos) return std::nullopt;
  const Wide folder = literal.substr(0, cut);
  Wide shorter(MAX_PATH, L'\0');
  const DWORD length =
      GetShortPathNameW(folder.c_str(), shorter.data(), static_cast<DWORD>(shorter.size()));
  if (length == 0 || length >= shorter.size()) return std::nullopt;
  shorter.resize(length);
  const Wide shortOrdinary = Ordinary(shorter) + literal.substr(cut);
  if (exact(shortOrdinary)) return shortOrdinary;
  return std::nullopt;
}

// The siblings that creation writes first are named "~mrv" and eight hex
// digits, ".tmp": short, so that a name near the length limit still has one.
constexpr wchar_t kSiblingPattern[] = L"\\~mrv*.tmp";

bool IsSiblingName(const wchar_t* name) {
  const Wide n = name;
  if (n.size() != 16 || !StartsWith(n, L"~mrv") || n.compare(12, 4, L".tmp") != 0) return false;
  for (size_t i = 4; i < 12; ++i) {
    if (!((n[i] >= L'0' && n[i] <= L'9') || (n[i] >= L'a' && n[i] <= L'f'))) return false;
  }
  return true;
}

// Removes the siblings that a host killed while creating left behind. A
// sibling still being written is held open by its creator, so the open below,
// which shares nothing, fails for it and it is left alone.
void RemoveLeftSiblings(const Wide& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + kSiblingPattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // The search also matches short (8.3) names: the long name must be ours.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !IsSiblingName(found.cFileName))
      continue;
    const Wide sibling = folder + L"\\" + found.cFileName;
    const HANDLE file = CreateFileW(sibling.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// A new, empty sibling in `folder`, made with CREATE_NEW under a name of its
// own; false when none can be made.
bool CreateSibling(const Wide& folder, Wide& sibling) {
  static volatile LONG counter = 0;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const DWORD mixed = (GetCurrentProcessId() * 2654435761u) ^ (GetTickCount() << 7) ^
                        (static_cast<DWORD>(InterlockedIncrement(&counter)) * 0x9E3779B9u);
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    wchar_t name[] = L"~mrv00000000.tmp";
    for (int i = 0; i < 8; ++i) name[4 + i] = kHex[(mixed >> (28 - 4 * i)) & 0xF];
    sibling = folder + L"\\" + name;
    const HANDLE file = CreateFileW(sibling.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return CloseHandle(file) != FALSE;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return false;
}

// Flushes the sibling to the disk and reads it back: true when every entry's
// key holds its text there. The profile functions report success even when
// the disk was full, and keep what they wrote in a cache of their own, so
// only the bytes on the disk tell.
bool FlushedWhole(const Wide& sibling, std::span<const profile::ProfileString> entries) {
  const HANDLE file = CreateFileW(sibling.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = FlushFileBuffers(file) != FALSE;
  std::string bytes(4096, '\0');  // a new file of sixteen keys is far smaller
  DWORD got = 0;
  ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && ok;
  CloseHandle(file);
  if (!ok || got == bytes.size()) return false;
  bytes.resize(got);
  std::vector<profile::Lookup> lookups;
  for (const profile::ProfileString& e : entries) lookups.push_back({e.section, e.key, false, {}});
  profile::FindValues(profile::Decode(bytes), lookups);
  for (size_t i = 0; i < lookups.size(); ++i) {
    const std::string_view text = entries[i].value;
    if (!lookups[i].found || lookups[i].value != std::u16string(text.begin(), text.end())) {
      return false;
    }
  }
  return true;
}

// Gives the file `from` the name `to` as well, failing when anything is at
// `to`: a hard link, which refuses atomically against every program; where
// the file system has none, a move that refuses to replace.
bool PlaceWithoutReplacing(const Wide& from, const Wide& to, bool& moved) {
  moved = false;
  if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  moved = MoveFileExW(from.c_str(), to.c_str(), 0) != FALSE;
  return moved;
}

}  // namespace

namespace platform {

void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept {
  try {
    const std::optional<Wide> literal = Literal(path);
    if (!literal) return;
    const std::optional<Wide> name = ForProfileFunctions(*literal);
    if (!name) return;
    for (ProfileInt& e : entries) {
      const std::optional<Wide> section = Widen(e.section);
      const std::optional<Wide> key = Widen(e.key);
      if (!section || !key) continue;
      e.value = static_cast<int32_t>(
          GetPrivateProfileIntW(section->c_str(), key->c_str(), e.value, name->c_str()));
    }
  } catch (...) {
    // Out of memory: every value stays as it was, as for an unreadable file.
  }
}

bool ProfileCreate(const char* path, std::span<const ProfileString> entries) noexcept {
  try {
    const std::optional<Wide> literal = Literal(path);
    // A file the profile functions could never read is not made either.
    if (!literal || !ForProfileFunctions(*literal)) return false;
    const Wide folder = FolderOf(*literal);
    RemoveLeftSiblings(folder);

    // The profile functions write the sibling, so that the new file has the
    // very bytes they give a new file; no handle of the module's is open on
    // it meanwhile, nor on the settings file when an author saves it.
    Wide sibling;
    if (!CreateSibling(folder, sibling)) return false;
    const std::optional<Wide> siblingName = ForProfileFunctions(sibling);
    bool written = siblingName.has_value();
    for (const ProfileString& e : entries) {
      const std::optional<Wide> section = Widen(e.section);
      const std::optional<Wide> key = Widen(e.key);
      const std::optional<Wide> value = Widen(e.value);
      written = written && section && key && value &&
                WritePrivateProfileStringW(section->c_str(), key->c_str(), value->c_str(),
                                           siblingName->c_str());
    }
    bool moved = false;
    const bool placed = written && FlushedWhole(sibling, entries) &&
                        PlaceWithoutReplacing(sibling, *literal, moved);
    if (!moved) DeleteFileW(sibling.c_str());  // after a link the file lives on under `path`
    return placed;
  } catch (...) {
    return false;  // out of memory: nothing was created
  }
}

void RemoveLeftovers(const char* path, std::span<const ProfileString>) noexcept {
  try {
    const std::optional<Wide> literal = Literal(path);
    if (literal) RemoveLeftSiblings(FolderOf(*literal));
  } catch (...) {
    // Out of memory: they are removed another time.
  }
}

bool PathExists(const char* path) noexcept {
  try {
    const std::optional<Wide> literal = Literal(path);
    if (!literal) return false;
    if (GetFileAttributesW(literal->c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // Something is there that may not be looked at: it exists all the same.
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
  } catch (...) {
    return false;
  }
}

void CaptureModulePath(void* module) noexcept {
  try {
    Wide path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), path.data(),
                                              static_cast<DWORD>(path.size()));
      if (length == 0) return;
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      if (path.size() > 32768) return;  // longer than any name Windows has
      path.resize(path.size() * 2);
    }
    // The loader's name is the file's literal name: where Windows would read
    // its ordinary form as another name, keep the literal form.
    if (!StartsWith(path, kLiteral) && FullName(path) != path) {
      const std::optional<Wide> literal = LiteralOfFull(path);
      if (!literal) return;
      path = *literal;
    }
    KeptModulePath() = Narrow(path);
  } catch (...) {
    // Out of memory: no path, so no settings file beside the module.
  }
}

const char* ModulePath() noexcept {
  return KeptModulePath().empty() ? nullptr : KeptModulePath().c_str();
}

void NoteCallingThread(void (*)() noexcept) noexcept {}

}  // namespace platform
