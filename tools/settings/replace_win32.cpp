#include <windows.h>

#include <vector>

#include "tools/common/wide_path.h"
#include "tools/lang/lang.h"
#include "tools/settings/replace.h"

namespace settings_tool {

namespace {

// The name NtSetInformationFile takes for a literal path: "\??\" for "\\?\".
std::wstring NtName(const std::wstring& literal) { return L"\\??\\" + literal.substr(4); }

// Gives the open file `file` the name `name` (an NT name), unless something
// has that name.
bool RenameOpenFile(HANDLE file, const std::wstring& name) {
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  name.copy(info->FileName, name.size());
  return SetFileInformationByHandle(file, FileRenameInfo, info,
                                    static_cast<DWORD>(buffer.size())) != FALSE;
}

Replacement Fail(Replacement::Outcome outcome, const std::string& why = "") {
  Replacement r;
  r.outcome = outcome;
  r.why = why;
  return r;
}

}  // namespace

// The old file is opened, proved a regular file (no link, no folder), and
// moved aside through that handle: whatever else is at the path by then
// stays. The new file then takes the name only while nothing has it, and the
// old one is deleted through the handle (or moved back).
Replacement ReplaceRegularFile(const std::string& path, const std::string& fresh) {
  const std::wstring target = tools::LiteralPath(path), mine = tools::LiteralPath(fresh);
  if (target.empty() || mine.empty())
    return Fail(Replacement::Outcome::Failed, lang::Say("settings.write.path_not_utf8"));
  const HANDLE old =
      CreateFileW(target.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (old == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    DeleteFileW(mine.c_str());
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return Fail(Replacement::Outcome::NotRegular);
    }
    return Fail(Replacement::Outcome::Failed, tools::SystemWords(error));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD notFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  if (!GetFileInformationByHandle(old, &info) || (info.dwFileAttributes & notFile) != 0 ||
      GetFileType(old) != FILE_TYPE_DISK) {
    CloseHandle(old);
    DeleteFileW(mine.c_str());
    return Fail(Replacement::Outcome::NotRegular);
  }
  const std::wstring aside = mine + L".old";
  if (!RenameOpenFile(old, NtName(aside))) {
    const DWORD error = GetLastError();
    CloseHandle(old);
    DeleteFileW(mine.c_str());
    return Fail(Replacement::Outcome::Failed, tools::SystemWords(error));
  }
  if (!MoveFileExW(mine.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    RenameOpenFile(old, NtName(target));
    CloseHandle(old);
    DeleteFileW(mine.c_str());
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
      return Fail(Replacement::Outcome::Changed);
    }
    return Fail(Replacement::Outcome::Failed, tools::SystemWords(error));
  }
  FILE_DISPOSITION_INFO gone{TRUE};
  SetFileInformationByHandle(old, FileDispositionInfo, &gone, sizeof gone);
  CloseHandle(old);
  Replacement r;
  r.outcome = Replacement::Outcome::Replaced;
  return r;
}

}  // namespace settings_tool
