// The settings check counts lines and findings in 64 bits: past 2^31 lines a
// line's number is still its own, and findings past 2^31 of a kind are
// counted, not listed again. Some 10 s in an optimised build (minutes in a
// debug or sanitizer build, which do not run these).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "profile/line_reader.h"
#include "tools/explain/findings.h"

namespace {

// Past 2^31 lines, a line's number is still its own.
TEST(LineReader, CountsLinesPast32Bits) {
  int64_t seen = 0;
  profile::LineReader reader([&](const profile::ProfileLine& line) { seen = line.number; });
  const std::string ends(1 << 20, '\n');
  for (int64_t fed = 0; fed < (int64_t{1} << 31); fed += static_cast<int64_t>(ends.size())) {
    reader.Feed(ends);
  }
  reader.Feed("a=1\n");
  reader.Finish();
  EXPECT_EQ(seen, (int64_t{1} << 31) + 1);
}

// Findings past 2^31 of a kind are counted, not listed again.
TEST(FindingList, CountsPast32Bits) {
  explain::FindingList list;
  const int64_t total = (int64_t{1} << 31) + 5;
  for (int64_t i = 1; i <= total; ++i) {
    list.Add(i, explain::Severity::Error, explain::FindingKind::Key, {});
  }
  const std::vector<explain::Finding> findings = std::move(list).Sorted();
  ASSERT_EQ(findings.size(), explain::FindingList::kMostOfAKind + 1u);
  EXPECT_EQ(findings.back().line, explain::FindingList::kMostOfAKind + 1);
  EXPECT_NE(findings.back().message.find(
                std::to_string(total - explain::FindingList::kMostOfAKind) + " more findings"),
            std::string::npos)
      << findings.back().message;
}

}  // namespace
