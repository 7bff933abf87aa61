// The parts of the settings check, and the list its findings go into. For
// the check's own files only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profile/line_reader.h"
#include "tools/explain/settings_check.h"

namespace explain {

// What a finding is about, for the limit on findings of one kind.
enum class FindingKind { OutsideSection, Section, Header, Key, Value, Channel, File, kCount };

// Findings in the order they are made, at most kMostOfAKind of each kind;
// the rest are counted, and Sorted() names how many there were.
class FindingList {
 public:
  static constexpr int kMostOfAKind = 20;
  void Add(int64_t line, Severity severity, FindingKind kind, std::string message,
           std::string fix = {});
  // Whether findings of this kind are no longer listed, only counted: a
  // caller can then spare itself the words.
  bool Full(FindingKind kind) const { return count_[static_cast<size_t>(kind)] >= kMostOfAKind; }
  std::vector<Finding> Sorted() &&;

 private:
  std::vector<Finding> findings_;
  // 64-bit: a file of any length cannot wrap them.
  std::array<int64_t, static_cast<size_t>(FindingKind::kCount)> count_{};
  std::array<int64_t, static_cast<size_t>(FindingKind::kCount)> firstLeftOut_{};
  std::array<Severity, static_cast<size_t>(FindingKind::kCount)> worstLeftOut_{};
};

// A file's text as the check reads and shows it: how its code units become
// characters, and which line first showed a byte no decoding could read.
struct FileText {
  profile::Encoding encoding = profile::Encoding::Bytes;  // known from the first bytes
  ByteDecoder decode;
  int64_t line = 0;              // the line being checked
  int64_t firstLineOfBytes = 0;  // the first line a finding showed a byte on, by number
  std::u16string Characters(std::u16string_view units) const;
  // Units as a finding shows them (Shown).
  std::string Shown(std::u16string_view units);
};

// What a line says of its row against what the module reads from it.
struct Reading {
  enum Kind { AsWritten, Meant, Unknown } kind;
  int64_t meant;  // Meant: the value the author meant, which the module does not read
  static Reading Written() { return {AsWritten, 0}; }
  static Reading MeantAs(int64_t value) { return {Meant, value}; }
  static Reading NotKnown() { return {Unknown, 0}; }
};

// The findings about the value on a line of a known key (kSettingRows[row]),
// and the value the module reads from it, into `file`.
Reading CheckValue(const profile::ProfileLine& line, int row, FileText& text, CheckedFile& file,
                   FindingList& findings);

// "Delay=400".
std::string LineFor(const SettingRow& row, int64_t value);
// The line that gives `row` what `characters` (a value as typed) meant,
// when the check can tell and would find nothing wrong with it.
std::optional<std::string> MeantLine(const SettingRow& row, std::u16string_view characters);

// What the author meant by the file: the values the module reads, but for
// each row whose line says it otherwise (an error on that line) the value
// meant, where the check can tell, and the line the author wrote it on.
// The channels are judged on these, so that a mistake is said once, on its
// own line, and not again on the correct lines its misread value meets.
struct Intent {
  PluginSettings values;
  std::array<int64_t, kSettingCount> lines{};  // per row: 0 when the author wrote none
  std::array<bool, kSettingCount> misread{};   // the row's line reads otherwise than meant
  std::array<bool, kSettingCount> unknown{};   // ... and what it meant cannot be told
  // What a line wrote for `row`, as CheckValue read it.
  void Wrote(int row, int64_t line, const Reading& reading, int32_t read);
};

// What the values the author meant do together, channel by channel; each
// finding names a line of the file.
void AddChannelFindings(const Intent& intent, const std::array<int64_t, 3>& sectionLines,
                        FindingList& findings);

}  // namespace explain
