/*
 * Turns findings into printed text, puts them in order and counts them by severity.
 * FormatDiagnostic builds one line from one finding and takes the severity word from SeverityName;
 * CountDiagnostics fills a Tally, which SummaryLine words through Counted. Nothing here keeps
 * state between calls, and only the sort changes the caller's findings.
 */
#include "tools/check/diagnostic.h"

#include <algorithm>

namespace ondri::check {
namespace {

// "1 note", "0 errors".
std::string Counted(std::size_t count, std::string_view noun) {
  std::string text = std::to_string(count);
  text.append(1, ' ').append(noun);
  if (count != 1) text.append(1, 's');
  return text;
}

}  // namespace

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kNote:
      return "note";
    case Severity::kWarning:
      return "warning";
    case Severity::kError:
      return "error";
  }
  // Reached only by a value outside the enumerators, which then reads as the gravest severity.
  return "error";
}

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
  std::string text = diagnostic.file;
  if (diagnostic.line > 0) {
    text.append(1, ':').append(std::to_string(diagnostic.line));
  }
  text.append(": ").append(SeverityName(diagnostic.severity)).append(": ");
  text.append(diagnostic.message);
  text.append(" [").append(diagnostic.rule).append("]");
  return text;
}

void SortDiagnostics(std::vector<Diagnostic>& diagnostics) {
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     if (a.file != b.file) return a.file < b.file;
                     return a.line < b.line;
                   });
}

Tally CountDiagnostics(std::span<const Diagnostic> diagnostics) {
  Tally tally;
  for (const Diagnostic& diagnostic : diagnostics) {
    switch (diagnostic.severity) {
      case Severity::kError:
        ++tally.errors;
        break;
      case Severity::kWarning:
        ++tally.warnings;
        break;
      case Severity::kNote:
        ++tally.notes;
        break;
    }
  }
  return tally;
}

std::string SummaryLine(const Tally& tally, std::size_t files) {
  std::string text = Counted(tally.errors, "error");
  text.append(", ").append(Counted(tally.warnings, "warning"));
  text.append(", ").append(Counted(tally.notes, "note"));
  text.append(" in ").append(Counted(files, "file"));
  return text;
}

}  // namespace ondri::check
