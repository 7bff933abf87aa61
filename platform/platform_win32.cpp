// Windows half: the kernel32 profile, file and module functions, in UTF-16
// throughout, so that a folder named in any language is the folder used.
// Paths cross platform.h as UTF-8 (WTF-8, text/utf.h). The loader itself
// reports thread attaches, to DllMain.
//
// Three forms of one name:
// - literal: "\\?\C:\…" or "\\?\UNC\…", taken by the file functions as it
//   stands, with no 260-character limit and no tidying (a folder "train."
//   keeps its dot); every file is tested, made, linked, read through a
//   handle and removed by this form;
// - for the profile functions, which make every name full in a buffer of
//   MAX_PATH characters and tidy it: an ordinary form shorter than that which
//   Windows reads unchanged, with the folders' long names or else their short
//   (8.3) names, these only once they are seen to name the very folder (short
//   names need not be unique); where there is none, the module reads the
//   file through a handle with its own reader;
// - the module's own path, kept in its long form.
//
// Creation and clean-up follow one rule of sharing: a creator holds its
// sibling from birth to removal through a handle that refuses deletion to
// everyone else, and a clean-up opens a sibling for deletion, sharing read and
// write, only while it looks at it: so it cannot take a sibling whose creator
// lives, and keeps no reader out for longer than that look.
#include <windows.h>
// (after windows.h)
#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/siblings.h"
#include "profile/profile_file.h"
#include "text/utf.h"

namespace {

using platform::ProfileInt;
using platform::ProfileString;
using Wide = std::wstring;

constexpr wchar_t kLiteral[] = L"\\\\?\\";
constexpr wchar_t kLiteralUnc[] = L"\\\\?\\UNC\\";

// The module's own path, in UTF-8; empty when unknown. Set once while the
// module loads, read-only after.
std::string& KeptModulePath() {
  static std::string path;
  return path;
}

// A handle of this half's own, closed on every way out (an allocation that
// fails part-way included).
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (ok()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

bool StartsWith(const Wide& text, const wchar_t* start) { return text.rfind(start, 0) == 0; }

std::u16string Units(const Wide& text) { return std::u16string(text.begin(), text.end()); }
Wide FromUnits(std::u16string_view units) { return Wide(units.begin(), units.end()); }

std::optional<Wide> Widen(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  const std::optional<std::u16string> units = utf::ToUtf16(text);
  if (!units) return std::nullopt;
  return FromUnits(*units);
}

std::string Narrow(const Wide& text) { return utf::ToUtf8(Units(text)); }

// What a function that fills a buffer of wide characters gives, in a buffer
// that grows: it returns the length written, or the size it needs (the zero
// included) when the buffer is too small, or 0 on failure.
template <typename Fill>
std::optional<Wide> Filled(Fill fill) {
  Wide out(MAX_PATH, L'\0');
  for (int tries = 0; tries < 4; ++tries) {
    const DWORD length = fill(out.data(), static_cast<DWORD>(out.size()));
    if (length == 0) return std::nullopt;
    if (length < out.size()) {
      out.resize(length);
      return out;
    }
    out.resize(length);
  }
  return std::nullopt;
}

// A name made full as Windows makes it (relative to the current folder,
// "." and ".." resolved, trailing dots and blanks of a name dropped).
std::optional<Wide> FullName(const Wide& name) {
  return Filled([&](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(name.c_str(), size, buffer, nullptr);
  });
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

// The folder a literal name lies in (the name up to its last backslash), and
// the bare name.
Wide FolderOf(const Wide& literal) { return literal.substr(0, literal.rfind(L'\\')); }
Wide BareName(const Wide& literal) { return literal.substr(literal.rfind(L'\\') + 1); }

// The ordinary form of a literal name.
Wide Ordinary(const Wide& literal) {
  if (StartsWith(literal, kLiteralUnc)) return L"\\\\" + literal.substr(8);
  return StartsWith(literal, kLiteral) ? literal.substr(4) : literal;
}

// The name the native functions take for a literal one: "\??\" for "\\?\".
Wide Native(const Wide& literal) { return L"\\??\\" + literal.substr(4); }

// A folder, opened to be looked at and never to be changed through.
Handle OpenFolder(const Wide& folder) {
  // "\\?\C:" is the volume; its root folder is "\\?\C:\".
  const Wide root = folder.back() == L':' ? folder + L"\\" : folder;
  return Handle(CreateFileW(root.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Whether two names of folders name the same folder: the same volume and
// file index.
bool SameFolder(const Wide& one, const Wide& other) {
  const Handle a = OpenFolder(one), b = OpenFolder(other);
  BY_HANDLE_FILE_INFORMATION x, y;
  return a.ok() && b.ok() && GetFileInformationByHandle(a.get(), &x) &&
         GetFileInformationByHandle(b.get(), &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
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
  // may not exist yet. A short name is not unique (Wine makes it of four
  // letters and a hash) and names the first folder it matches, so it is used
  // only once it is seen to name this folder.
  const Wide folder = FolderOf(literal);
  const std::optional<Wide> shorter = Filled(
      [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(folder.c_str(), buffer, size); });
  if (!shorter) return std::nullopt;
  const Wide shortOrdinary = Ordinary(*shorter) + L"\\" + BareName(literal);
  if (!exact(shortOrdinary) || !SameFolder(folder, Ordinary(*shorter))) return std::nullopt;
  return shortOrdinary;
}

// The profile functions read at most this many characters of a value.
constexpr size_t kValueRead = 29;

// Reads what is left of the file held through `file` into `bytes`: false
// when it cannot be read.
bool ReadWhole(HANDLE file, std::string& bytes) {
  LARGE_INTEGER size{};
  // One byte more than the size, so that a file that grew shows.
  bytes.resize(GetFileSizeEx(file, &size) && size.QuadPart >= 0
                   ? static_cast<size_t>(size.QuadPart) + 1
                   : 4096);
  size_t got = 0;
  DWORD read = 1;
  while (read > 0) {
    if (got == bytes.size()) bytes.resize(bytes.size() * 2);
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - got, 1u << 30));
    if (!ReadFile(file, bytes.data() + got, ask, &read, nullptr)) return false;
    got += read;
  }
  bytes.resize(got);
  return true;
}

// Reads the file `literal` once through a handle, with the module's own
// reader, each value cut where the profile functions cut it: for a file that
// no form the profile functions take names. Only a file on a disk is read (a
// pipe could block the host forever).
void ReadThroughHandle(const Wide& literal, std::span<ProfileInt> entries) {
  const Handle file(CreateFileW(literal.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  if (!file.ok() || GetFileType(file.get()) != FILE_TYPE_DISK || !ReadWhole(file.get(), bytes)) {
    return;
  }
  std::vector<profile::Lookup> lookups;
  for (const ProfileInt& e : entries) lookups.push_back({e.section, e.key, false, {}});
  profile::FindValues(profile::Decode(bytes), lookups);
  for (size_t i = 0; i < lookups.size(); ++i) {
    const std::u16string_view value = lookups[i].value;
    if (lookups[i].found)
      entries[i].value = profile::ParseInt(value.substr(0, kValueRead), entries[i].value);
  }
}

// A record that gives a file held open the literal name `to` through its
// handle, never replacing what is there: a link or a rename, whose records
// are laid out alike. Made before the file, so that nothing allocates while
// the file is held.
std::vector<unsigned char> NameRecord(const Wide& to) {
  const Wide native = Native(to);
  const size_t bytes = native.size() * sizeof(wchar_t);
  std::vector<unsigned char> record(offsetof(FILE_LINK_INFORMATION, FileName) + bytes +
                                    sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_LINK_INFORMATION*>(record.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<ULONG>(bytes);
  std::copy(native.begin(), native.end(), info->FileName);
  return record;
}

// STATUS_OBJECT_NAME_COLLISION: something is at that name.
constexpr auto kNameTaken = static_cast<NTSTATUS>(0xC0000035);
// STATUS_NOT_SUPPORTED: no link can be made here.
constexpr auto kNoLink = static_cast<NTSTATUS>(0xC00000BB);

// A function of ntdll, which is in every process: the module imports nothing
// beyond kernel32, and kernel32 has no function for what these do.
template <typename Function>
Function FromNtdll(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// Gives the file held through `file` a second name, by its handle.
NTSTATUS Link(HANDLE file, std::vector<unsigned char>& record) {
  using SetInformation =
      NTSTATUS(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, FILE_INFORMATION_CLASS);
  static const auto set = FromNtdll<SetInformation>("NtSetInformationFile");
  if (set == nullptr) return kNoLink;  // never: ntdll has had it always
  IO_STATUS_BLOCK status{};
  return set(file, &status, record.data(), static_cast<ULONG>(record.size()), FileLinkInformation);
}

// Renames the file held through `file`, by its handle.
bool Rename(HANDLE file, std::vector<unsigned char>& record) {
  return SetFileInformationByHandle(file, FileRenameInfo, record.data(),
                                    static_cast<DWORD>(record.size())) != FALSE;
}

// Marks a file held through `file` for removal when it is closed: only the
// name it was opened by goes.
bool RemoveOnClose(HANDLE file) {
  FILE_DISPOSITION_INFO remove{TRUE};
  return SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove) != FALSE;
}

// The name the system gives a file or folder held open, in its own form
// ("\Device\…" on Windows; "\??\Z:\…" under Wine, where it is the name
// the file is reached by once every link is followed), at any length: `room`
// is a buffer for the longest name a counted string holds, made by the
// first call. (GetFinalPathNameByHandleW gives the same under Wine only for
// names shorter than 260 characters.)
std::optional<Wide> ObjectName(HANDLE file, std::vector<unsigned char>& room) {
  using QueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, void*, ULONG, ULONG*);
  static const auto query = FromNtdll<QueryObject>("NtQueryObject");
  if (query == nullptr) return std::nullopt;  // never: ntdll has had it always
  room.resize(sizeof(OBJECT_NAME_INFORMATION) + 0x10000);
  ULONG got = 0;
  if (!NT_SUCCESS(
          query(file, ObjectNameInformation, room.data(), static_cast<ULONG>(room.size()), &got))) {
    return std::nullopt;
  }
  const UNICODE_STRING& name = reinterpret_cast<const OBJECT_NAME_INFORMATION*>(room.data())->Name;
  if (name.Buffer == nullptr || name.Length == 0) return std::nullopt;
  return Wide(name.Buffer, name.Length / sizeof(wchar_t));
}

bool SameName(const Wide& one, const Wide& other) {
  return CompareStringOrdinal(one.c_str(), static_cast<int>(one.size()), other.c_str(),
                              static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

// The siblings of one file in one folder, and what tells which of them a
// killed creation left.
struct Siblings {
  Wide folder;                             // literal
  std::u16string prefix;                   // platform/siblings.h
  std::span<const ProfileString> entries;  // what the file is created with
  std::string bytes;                       // room for the most a sibling may hold, and one more
  std::optional<Wide> folderName;          // the folder's own name (ObjectName), once asked
  std::vector<unsigned char> nameRoom;     // ObjectName's buffer
};

Siblings SiblingsOf(const Wide& literal, std::span<const ProfileString> entries) {
  return {FolderOf(literal), platform::SiblingPrefix(Units(BareName(literal))),
          entries,           std::string(platform::LargestSibling(entries) + 1, '\0'),
          std::nullopt,      {}};
}

// Whether the file held through `file` is the entry `name` of the siblings'
// folder itself, by the name the system gives it: Wine follows a Unix
// symbolic link even when told not to, so a link's file has another name.
bool IsEntryOf(Siblings& s, HANDLE file, const Wide& name) {
  if (!s.folderName) {
    const Handle folder = OpenFolder(s.folder);
    s.folderName = folder.ok() ? ObjectName(folder.get(), s.nameRoom) : std::nullopt;
    if (!s.folderName) s.folderName = Wide();  // asked once: nothing matches it
  }
  const std::optional<Wide> fileName = ObjectName(file, s.nameRoom);
  if (s.folderName->empty() || !fileName) return false;
  const Wide& folder = *s.folderName;
  return SameName(*fileName, folder.back() == L'\\' ? folder + name : folder + L"\\" + name);
}

// Removes the sibling `name` when it is what a creation left: a regular file
// on a disk, not read-only, that is the entry of that name in that folder
// (never a link followed elsewhere), that no creator holds (its handle
// refuses deletion), and that holds a leading part of a new file. Only that
// one name goes. False when it could not be looked at because someone held
// it: a creator, or a load reading or cleaning up another name of its file.
bool RemoveIfLeftover(Siblings& s, const Wide& name) {
  const Wide path = s.folder + L"\\" + name;
  const Handle file(CreateFileW(path.c_str(),
                                DELETE | FILE_READ_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.ok()) return GetLastError() != ERROR_SHARING_VIOLATION;
  FILE_BASIC_INFO basic;
  DWORD got = 0;
  if (GetFileType(file.get()) == FILE_TYPE_DISK &&
      GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic) &&
      (basic.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                               FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE)) == 0 &&
      IsEntryOf(s, file.get(), name) &&
      ReadFile(file.get(), s.bytes.data(), static_cast<DWORD>(s.bytes.size()), &got, nullptr) &&
      got < s.bytes.size() &&
      platform::MayBeSibling(std::string_view(s.bytes.data(), got), s.entries)) {
    RemoveOnClose(file.get());
  }
  return true;
}

// Removes what creations of the file left beside it when their process was
// killed: each sibling of it that RemoveIfLeftover finds to be one. One that
// someone held is looked at again 1, 3 and 7 ms later: a leftover may be a
// link of the settings file itself, which every load that starts meanwhile
// reads (the profile functions keep deletion out while they read), and loads
// that start together clean up together. One still held then is left to a
// later load.
void RemoveLeftSiblings(Siblings& s) {
  std::vector<Wide> held;
  {
    WIN32_FIND_DATAW found;
    const Wide pattern = s.folder + L"\\" + FromUnits(s.prefix) + L"*";
    const HANDLE first =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                         FIND_FIRST_EX_LARGE_FETCH);
    if (first == INVALID_HANDLE_VALUE) return;
    const std::unique_ptr<void, decltype(&FindClose)> search(first, &FindClose);
    do {
      // The search also matches short (8.3) names: the long name must be a
      // sibling's.
      if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                     FILE_ATTRIBUTE_READONLY)) == 0 &&
          platform::SiblingCreator(Units(found.cFileName), s.prefix, UINT32_MAX) != 0 &&
          !RemoveIfLeftover(s, found.cFileName)) {
        held.push_back(found.cFileName);
      }
    } while (FindNextFileW(search.get(), &found));
  }
  for (DWORD wait = 1; wait <= 4 && !held.empty(); wait *= 2) {
    Sleep(wait);
    std::erase_if(held, [&](const Wide& name) { return RemoveIfLeftover(s, name); });
  }
}

// A new sibling, made with CREATE_NEW and held, refusing deletion, until its
// name is gone: no clean-up can take it meanwhile.
Handle CreateSibling(const Siblings& s, Wide& sibling) {
  static volatile LONG counter = 0;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const auto n = static_cast<uint32_t>(InterlockedIncrement(&counter));
    const std::string tail = platform::SiblingTail(GetCurrentProcessId(), n);
    sibling = s.folder + L"\\" + FromUnits(s.prefix) + Wide(tail.begin(), tail.end());
    Handle file(CreateFileW(sibling.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.ok()) return file;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return Handle(INVALID_HANDLE_VALUE);
}

// Writes `bytes` through `file`, flushes them to the disk and reads them
// back into `back` (as large as `bytes` and one more, made beforehand): true
// when the disk holds exactly them.
bool WriteWhole(HANDLE file, const std::string& bytes, std::string& back) {
  DWORD wrote = 0, read = 0;
  LARGE_INTEGER start{};
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
         wrote == bytes.size() && FlushFileBuffers(file) &&
         SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
         ReadFile(file, back.data(), static_cast<DWORD>(back.size()), &read, nullptr) &&
         std::string_view(back.data(), read) == bytes;
}

}  // namespace

namespace platform {

void ProfileReadInts(const char* path, std::span<ProfileInt> entries) noexcept {
  try {
    const std::optional<Wide> literal = Literal(path);
    if (!literal) return;
    const std::optional<Wide> name = ForProfileFunctions(*literal);
    if (!name) return ReadThroughHandle(*literal, entries);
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
    if (!literal) return false;
    Siblings siblings = SiblingsOf(*literal, entries);
    RemoveLeftSiblings(siblings);
    const std::string bytes = profile::NewFile(entries);
    std::string back(bytes.size() + 1, '\0');
    std::vector<unsigned char> record = NameRecord(*literal);
    Wide sibling;
    const Handle file = CreateSibling(siblings, sibling);
    if (!file.ok()) return false;
    // Written, checked and put in place through the handle, by a link that
    // refuses to replace; where the file system has no links, by a rename
    // that refuses to replace, after which the handle holds the new file
    // itself. Nothing from here on allocates, so the sibling's name goes on
    // every way out.
    if (!WriteWhole(file.get(), bytes, back)) {
      RemoveOnClose(file.get());
      return false;
    }
    const NTSTATUS linked = Link(file.get(), record);
    if (NT_SUCCESS(linked)) {
      // Both names are one file now: the sibling's goes, and the handle,
      // which would refuse an author's save of the new file, closes at once.
      RemoveOnClose(file.get());
      return true;
    }
    if (linked != kNameTaken && Rename(file.get(), record)) return true;
    RemoveOnClose(file.get());
    return false;
  } catch (...) {
    return false;  // out of memory: nothing was created
  }
}

void RemoveLeftovers(const char* path, std::span<const ProfileString> entries) noexcept {
  try {
    const std::optional<Wide> literal = Literal(path);
    if (!literal) return;
    Siblings siblings = SiblingsOf(*literal, entries);
    RemoveLeftSiblings(siblings);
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
    // The long form: a module loaded by its short (8.3) name, or from a
    // folder named so, is known by its own name, and so is its settings file.
    // A short name other than the long one has a '~'; asking costs a look
    // into every folder of the path. It is asked of the ordinary form where
    // Windows reads that unchanged, as Wine gives a literal form back as it
    // stands.
    const Wide ordinary = Ordinary(path);
    const bool plain = ordinary.size() < MAX_PATH && FullName(ordinary) == ordinary;
    const std::optional<Wide> asked = plain                        ? ordinary
                                      : StartsWith(path, kLiteral) ? path
                                                                   : LiteralOfFull(path);
    if (!asked) return;
    const std::optional<Wide> longer =
        path.find(L'~') == Wide::npos ? std::nullopt : Filled([&](wchar_t* buffer, DWORD size) {
          return GetLongPathNameW(asked->c_str(), buffer, size);
        });
    if (longer) {
      path = plain && StartsWith(path, kLiteral) ? LiteralOfFull(*longer).value_or(path) : *longer;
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
