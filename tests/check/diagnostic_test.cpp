/*
 * Checks how findings are printed, sorted and counted. A diagnostic holds file, line, severity,
 * message and rule; sorting uses the first two, formatting uses all five, and counting needs just
 * the severity. The summary line is built from the counts and a number of files that the caller
 * supplies.
 */
#include "tools/check/diagnostic.h"

#include <gtest/gtest.h>

#include <vector>

namespace ondri::check {
namespace {

TEST(DiagnosticTest, FormatsAsEditorsRead) {
  EXPECT_EQ(FormatDiagnostic({"DATA/BRN.data", 12, Severity::kError,
                              "the pattern needs two bars", "pattern-bars"}),
            "DATA/BRN.data:12: error: the pattern needs two bars "
            "[pattern-bars]");
  EXPECT_EQ(FormatDiagnostic({"d/SPC.data", 0, Severity::kWarning,
                              "no VERSION record", "missing-special"}),
            "d/SPC.data: warning: no VERSION record [missing-special]");
  EXPECT_EQ(FormatDiagnostic({"x", 3, Severity::kNote, "m", "r"}),
            "x:3: note: m [r]");
}

TEST(DiagnosticTest, SortsByFileThenLineKeepingTheOrderOfEquals) {
  std::vector<Diagnostic> diagnostics = {
      {"d/STR.data", 1, Severity::kError, "a", "r"},
      {"d/BRN.data", 10, Severity::kError, "b", "r"},
      {"d/BRN.data", 2, Severity::kWarning, "c", "r"},
      {"d/BRN.data", 10, Severity::kNote, "d", "r"},
      {"d/BRN.data", 0, Severity::kNote, "e", "r"},
  };
  SortDiagnostics(diagnostics);
  std::vector<std::string> order;
  for (const Diagnostic& d : diagnostics) order.push_back(d.message);
  EXPECT_EQ(order, (std::vector<std::string>{"e", "c", "b", "d", "a"}));
}

TEST(DiagnosticTest, SummaryCountsEachSeverity) {
  const std::vector<Diagnostic> diagnostics = {
      {"f", 1, Severity::kError, "m", "r"},
      {"f", 2, Severity::kError, "m", "r"},
      {"f", 3, Severity::kWarning, "m", "r"},
      {"f", 4, Severity::kNote, "m", "r"},
  };
  const Tally tally = CountDiagnostics(diagnostics);
  EXPECT_EQ(SummaryLine(tally, 9), "2 errors, 1 warning, 1 note in 9 files");
  // An empty tally counts zero of everything; zero takes the plural and one the singular.
  EXPECT_EQ(SummaryLine({}, 1), "0 errors, 0 warnings, 0 notes in 1 file");
}

}  // namespace
}  // namespace ondri::check
