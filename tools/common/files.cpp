/*
 * Reads a file whole into memory through FileReader in 64 KiB chunks, and gives up with no bytes
 * once the total would pass the limit.
 */
#include "tools/common/files.h"

namespace tools {

WholeFile ReadWholeFile(const std::string& path, size_t limit) {
  FileReader reader(path);
  return ReadWholeFile(reader, limit);
}

WholeFile ReadWholeFile(FileReader& reader, size_t limit) {
  WholeFile file;
  std::string chunk;
  while (reader.Read(chunk, 64 * 1024)) {
    if (file.bytes.size() + chunk.size() > limit) {
      file.bytes.clear();
      file.larger = true;
      return file;
    }
    file.bytes += chunk;
  }
  file.problem = reader.Problem();
  file.error = reader.Error();
  // A failed read drops the bytes that came before it.
  if (!file.error.empty()) file.bytes.clear();
  return file;
}

}  // namespace tools
