// One finding of the knowledge checker and how it is printed, one a line,
// in the form compilers use so that editors can jump to it:
//   DATA/BRN.data:12: error: the pattern needs two bars [pattern-bars]
// A finding about a file as a whole has no line: "DATA/SPC.data: error: ...".
#ifndef ONDRI_TOOLS_CHECK_DIAGNOSTIC_H_
#define ONDRI_TOOLS_CHECK_DIAGNOSTIC_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondri::check {

// error: can never work as written; warning: likely a mistake; note: worth
// knowing.
enum class Severity { kNote, kWarning, kError };

std::string_view SeverityName(Severity severity);

struct Diagnostic {
  std::string file;      // the path as given on the command line
  std::size_t line = 0;  // from 1, as an editor counts; 0 for the whole file
  Severity severity = Severity::kError;
  std::string message;
  std::string rule;

  bool operator==(const Diagnostic&) const = default;
};

std::string FormatDiagnostic(const Diagnostic& diagnostic);

// By file, then by line; findings on one line keep their order.
void SortDiagnostics(std::vector<Diagnostic>& diagnostics);

struct Tally {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t notes = 0;
};
Tally CountDiagnostics(std::span<const Diagnostic> diagnostics);

// "2 errors, 3 warnings, 1 note in 9 files".
std::string SummaryLine(const Tally& tally, std::size_t files);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_DIAGNOSTIC_H_
