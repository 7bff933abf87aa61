/*
 * Collects the settings check's findings and lists at most kMostOfAKind of each kind. The rest are
 * only counted, with the line of the first one left out and the worst severity among them. Sorted
 * adds one summary per kind that overflowed, then orders everything by line. ExitStatusFor and
 * FormatFinding turn the result into an exit status and message lines.
 */
#include "tools/explain/findings.h"

#include <algorithm>

#include "tools/lang/lang.h"

namespace explain {

void FindingList::Add(int64_t line, Severity severity, FindingKind kind, std::string message,
                      std::string fix) {
  const auto k = static_cast<size_t>(kind);
  // The count rises for every finding, listed or not, so Sorted knows how many were left out.
  if (++count_[k] <= kMostOfAKind) {
    findings_.push_back(Finding{line, severity, std::move(message), std::move(fix)});
    return;
  }
  // The 21st finding of a kind sets the line its summary is shown on.
  if (count_[k] == kMostOfAKind + 1) {
    firstLeftOut_[k] = line;
    worstLeftOut_[k] = severity;
  }
  worstLeftOut_[k] = std::max(worstLeftOut_[k], severity);
}

std::vector<Finding> FindingList::Sorted() && {
  for (size_t k = 0; k < count_.size(); ++k) {
    const int64_t more = count_[k] - kMostOfAKind;
    if (more <= 0) continue;
    // A kind with 23 findings gives more = 3, so its summary says 3 more beyond the 20 shown.
    findings_.push_back(Finding{firstLeftOut_[k], worstLeftOut_[k],
                                lang::Say(more == 1 ? lang::Msg("check.more_findings.one")
                                                    : lang::Msg("check.more_findings.other"),
                                          {{"count", more}, {"shown", kMostOfAKind}})});
  }
  std::stable_sort(findings_.begin(), findings_.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return std::move(findings_);
}

int ExitStatusFor(const std::vector<Finding>& findings) {
  int status = 0;
  for (const Finding& f : findings) {
    // An error sets 2, and nothing lowers it; a warning raises 0 to 1.
    if (f.severity == Severity::Error) status = 2;
    if (f.severity == Severity::Warning) status = std::max(status, 1);
  }
  return status;
}

std::string FormatFinding(std::string_view file, const Finding& finding) {
  std::string where(file);
  if (finding.line > 0) where.append(":").append(std::to_string(finding.line));
  const lang::Msg severity = finding.severity == Severity::Error ? lang::Msg("check.severity.error")
                             : finding.severity == Severity::Warning
                                 ? lang::Msg("check.severity.warning")
                                 : lang::Msg("check.severity.note");
  return lang::Say(
      "check.finding",
      {{"where", where}, {"severity", lang::Say(severity)}, {"message", finding.message}});
}

}  // namespace explain
