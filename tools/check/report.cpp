/*
 * Findings are kept in the order the rules add them; sorting works on a copy, so more can be added
 * after a call.
 */
#include "tools/check/report.h"

namespace ondri::check {

void Report::Add(const KnowledgeFile& file, std::size_t line, Severity severity,
                 std::string_view rule, std::string message) {
  diagnostics_.push_back(
      {file.path, line, severity, std::move(message), std::string(rule)});
}

std::vector<Diagnostic> Report::Sorted() const {
  std::vector<Diagnostic> sorted = diagnostics_;
  SortDiagnostics(sorted);
  return sorted;
}

}  // namespace ondri::check
