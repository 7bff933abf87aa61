/*
 * Turns a UTF-8 path into an absolute literal name, opens it with reading, writing and deleting
 * still open to others, and refuses it when it is a folder or not a disk file. Its volume, file
 * index, size and last write time are kept as its identity. Reads come in chunks of at most 1 GiB.
 * Each failure becomes the system's words through FormatMessageW, with trailing line ends, spaces
 * and dots cut off, or else the error number in the language of the messages.
 */
#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "text/utf.h"
#include "tools/common/files.h"
#include "tools/common/wide_path.h"
#include "tools/lang/lang.h"

namespace tools {

std::wstring LiteralPath(const std::string& utf8) {
  const std::optional<std::u16string> units = utf::ToUtf16(utf8);
  if (!units || units->empty()) return {};
  const std::wstring name(units->begin(), units->end());
  // A name already in literal form is kept as it stands.
  if (name.rfind(L"\\\\?\\", 0) == 0) return name;
  // GetFullPathNameW works on the text alone, at any length.
  std::vector<wchar_t> full(name.size() + MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    // GetFullPathNameW returns the length without the terminator when the text fits, and else the
    // size it needs; e.g. a 301 needed for a 290 buffer grows it to 302, and the next try returns
    // 300, which fits.
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length + 1);
  }
  const std::wstring path(full.begin(), full.end());
  // "\\server\share\f" becomes "\\?\UNC\server\share\f", and "C:\f" becomes "\\?\C:\f".
  if (path.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

std::string SystemWords(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string words;
  // On Windows, wchar_t and char16_t are both 16 bits, so each unit is copied as it is.
  for (DWORD i = 0; i < length; ++i) words += static_cast<char16_t>(text[i]);
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == u'\n' || words.back() == u'\r' ||
                            words.back() == u' ' || words.back() == u'.')) {
    words.pop_back();
  }
  // Words that are empty, as when FormatMessageW finds none, give the number instead.
  if (words.empty()) return lang::Say("file.error_number", {{"number", error}});
  return utf::ToUtf8(words);
}

FileReader::FileReader(const std::string& path) {
  const std::wstring name = LiteralPath(path);
  if (name.empty()) {
    problem_ = FileProblem::Failed;
    error_ = lang::Say("file.path_not_utf8");
    return;
  }
  // A folder opens only with backup semantics: opened so, it is named.
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // Both a missing file and a missing folder on the way to it count as missing.
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    problem_ = missing ? FileProblem::Missing : FileProblem::Failed;
    error_ = missing ? lang::Say("file.missing") : SystemWords(error);
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool folder = GetFileInformationByHandle(file, &info) &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A pipe or a character device opens, but its type is not FILE_TYPE_DISK.
  if (folder || GetFileType(file) != FILE_TYPE_DISK) {
    problem_ = folder ? FileProblem::Folder : FileProblem::NotRegular;
    error_ = folder ? lang::Say("file.folder") : lang::Say("file.not_regular");
    CloseHandle(file);
    return;
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  auto join = [](DWORD high, DWORD low) { return uint64_t{high} << 32 | low; };
  identity_ = {info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow),
               join(info.nFileSizeHigh, info.nFileSizeLow),
               join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)};
}

FileReader::~FileReader() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::Read(std::string& out, size_t size) {
  out.clear();
  if (handle_ == -1) return false;
  out.resize(size);
  DWORD got = 0;
  // ReadFile takes a DWORD count, so one call asks for at most 1 GiB, and the caller reads on for
  // the rest.
  const DWORD want = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out.data(), want, &got, nullptr)) {
    problem_ = FileProblem::Failed;
    error_ = SystemWords(GetLastError());
    out.clear();
    return false;
  }
  out.resize(got);
  // A successful ReadFile with zero bytes marks the end of the file.
  return got > 0;
}

}  // namespace tools
