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

#include "profile/profile_edit.h"
#include "profile/profile_file.h"
#include "settings/settings_file.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "profile_fuzz: %s\n", what);
  std::abort();
}

// The sixteen values read from `text` over the defaults, each XOR `flip`.
PluginSettings ReadAll(const profile::ProfileText& text, int32_t flip) {
  PluginSettings s;
  for (const SettingRow& row : kSettingRows) row.field(s) ^= flip;
  SettingsPass pass;
  FillPass(s, pass);
  profile::ReadInts(text, pass.ints);
  TakeReadPass(pass, s);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  profile::ProfileText text = profile::Decode(bytes);
  Check(profile::Encode(text) == bytes, "decoding and encoding changed the file");

  const PluginSettings read = ReadAll(text, 0);
  SettingsPass first;
  FillPass(read, first);
  profile::ProfileText once = text;
  profile::WriteStrings(once, first.strings);
  const std::string written = profile::Encode(once);

  // A fallback unlike anything read, so that a key the write lost shows.
  const PluginSettings second = ReadAll(profile::Decode(written), 0x5A5A5A5A);
  for (const SettingRow& row : kSettingRows) {
    Check(ReadRow(second, row) == ReadRow(read, row),
          "a value read back differs from the one written");
  }

  // New numbers, some of them changed (by the input's size times the row),
  // written over the author's bytes: the reader takes them all.
  PluginSettings numbers = read;
  for (int i = 0; i < kSettingCount; ++i) {
    if (((size >> (i % 8)) & 1) == 0) continue;
    int32_t& value = kSettingRows[i].field(numbers);
    value = static_cast<int32_t>(static_cast<uint32_t>(value) +
                                 static_cast<uint32_t>(size) * static_cast<uint32_t>(i + 1));
  }
  SettingsPass edit;
  FillPass(numbers, edit);
  profile::ProfileText edited = text;
  profile::WriteNumbers(edited, edit.ints);
  const PluginSettings third = ReadAll(profile::Decode(profile::Encode(edited)), 0x5A5A5A5A);
  for (const SettingRow& row : kSettingRows) {
    Check(ReadRow(third, row) == ReadRow(numbers, row),
          "a number written over the author's file reads back otherwise");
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
