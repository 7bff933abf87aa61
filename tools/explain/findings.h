// The parts of the settings check, and the list its findings go into. For
// the check's own files only.
#pragma once

#include <array>
#include <cstdint>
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
  void Add(int64_t line, Severity severity, FindingKind kind, std::string message);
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

// The findings about the value on a line of a known key (kSettingRows[row]),
// and the value the module reads from it, into `file`.
void CheckValue(const profile::ProfileLine& line, int row, profile::Encoding encoding,
                CheckedFile& file, FindingList& findings);

// What the values of `file` do together, channel by channel; each finding
// names a line of the file.
void AddChannelFindings(const CheckedFile& file, FindingList& findings);

}  // namespace explain
