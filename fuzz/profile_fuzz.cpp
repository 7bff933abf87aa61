// Fuzzes the POSIX profile-file reader and writer with arbitrary bytes as a
// settings file: all sixteen keys are read, the write pass stores what was
// read, and a second reading must give exactly what was written. Along the
// way: decoding and encoding an untouched file gives back its bytes, and
// writing some of the keys first (as many as the input's first byte says)
// and then all sixteen gives the text that writing all sixteen once gives.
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
  profile::ProfileText once = text;
  profile::WriteStrings(once, first.strings);
  const std::string written = profile::Encode(once);

  // A fallback unlike anything read, so that a key the write lost shows.
  Pass second;
  ReadAll(profile::Decode(written), second, 0x5A5A5A5A);
  for (int i = 0; i < kSettingCount; ++i) {
    Check(second.ints[i].value == first.ints[i].value,
          "a value read back differs from the one written");
  }

  // Writing the keys the input's first byte picks, then all sixteen, must
  // give the text that writing all sixteen once gives: the pass is the same
  // split in two (each key written in turn), and writing a key again with the
  // value it holds changes nothing (all sixteen twice when it picks them all).
  const size_t split = size == 0 ? 0 : data[0] % (kSettingCount + 1);
  profile::WriteStrings(text, std::span(first.strings).first(split));
  profile::WriteStrings(text, first.strings);
  Check(text.units == once.units, "writing some keys first, then all, differs from writing all");
  return 0;
}
