// Fuzzes the POSIX profile-file reader and writer with arbitrary bytes as a
// settings file: all sixteen keys are read, the write pass stores what was
// read, and a second reading must give exactly what was written. Along the
// way: decoding and encoding an untouched file gives back its bytes, and a
// second identical write pass changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/profile_file.h"
#include "settings/plugin_settings.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "profile_fuzz: %s\n", what);
  std::abort();
}

struct Pass {
  platform::ProfileInt ints[kSettingCount];
  char texts[kSettingCount][12];
  platform::ProfileString strings[kSettingCount];
};

void ReadAll(const profile::ProfileText& text, Pass& pass, int32_t flip) {
  for (int i = 0; i < kSettingCount; ++i) {
    pass.ints[i] = {kSettingRows[i].section, kSettingRows[i].key,
                    kSettingRows[i].defaultValue ^ flip};
  }
  profile::ReadInts(text, pass.ints);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  profile::ProfileText text = profile::Decode(bytes);
  Check(profile::Encode(text) == bytes, "decoding and encoding changed the file");

  Pass first;
  ReadAll(text, first, 0);
  for (int i = 0; i < kSettingCount; ++i) {
    std::snprintf(first.texts[i], sizeof first.texts[i], "%d",
                  static_cast<int>(first.ints[i].value));
    first.strings[i] = {kSettingRows[i].section, kSettingRows[i].key, first.texts[i]};
  }
  profile::WriteStrings(text, first.strings);
  const std::string written = profile::Encode(text);

  // A fallback unlike anything read, so that a key the write lost shows.
  Pass second;
  ReadAll(profile::Decode(written), second, 0x5A5A5A5A);
  for (int i = 0; i < kSettingCount; ++i) {
    Check(second.ints[i].value == first.ints[i].value,
          "a value read back differs from the one written");
  }

  profile::WriteStrings(text, first.strings);
  Check(profile::Encode(text) == written, "writing the same values again changed the file");
  return 0;
}
