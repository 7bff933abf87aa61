// POSIX half: profile files through this folder's own reader and writer, and
// existence as any directory entry.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/profile_file.h"

namespace {

enum class FileRead { Missing, Read, Failed };

FileRead ReadWholeFile(const char* path, std::string& out) {
  struct stat info {};
  if (stat(path, &info) != 0) return FileRead::Missing;
  if (!S_ISREG(info.st_mode)) return FileRead::Failed;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return FileRead::Failed;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? FileRead::Failed : FileRead::Read;
}

}  // namespace

namespace platform {

int32_t ProfileReadInt(const char* section, const char* key, int32_t fallback,
                       const char* path) noexcept {
  try {
    std::string bytes;
    if (ReadWholeFile(path, bytes) != FileRead::Read) return fallback;
    std::u16string value;
    if (!profile::FindValue(profile::Decode(bytes), section, key, value)) return fallback;
    return profile::ParseInt(value, fallback);
  } catch (...) {
    return fallback;
  }
}

void ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* path) noexcept {
  try {
    std::string bytes;
    // A file that exists but cannot be read is left alone rather than replaced.
    if (ReadWholeFile(path, bytes) == FileRead::Failed) return;
    profile::ProfileText text = profile::Decode(bytes);
    profile::SetValue(text, section, key, value);
    const std::string out = profile::Encode(text);
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
  } catch (...) {
    // Out of memory: the write is dropped like any other failed write.
  }
}

bool PathExists(const char* path) noexcept {
  struct stat info {};
  return stat(path, &info) == 0;
}

}  // namespace platform
