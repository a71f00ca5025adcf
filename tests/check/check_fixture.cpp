/*
 * Builds a temporary DATA folder for each case, runs CheckDataFolder on it and compares the
 * diagnostics with the expected ones by position, so a case must list its findings in the
 * checker's order.
 */
#include "tests/check/check_fixture.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_data_folder.h"
#include "tools/check/check_folder.h"

namespace ondri::check {
namespace {

std::string Listed(const std::vector<Diagnostic>& diagnostics) {
  std::string text;
  for (const Diagnostic& diagnostic : diagnostics) {
    text.append("  ").append(FormatDiagnostic(diagnostic)).append("\n");
  }
  return text.empty() ? "  (nothing)\n" : text;
}

}  // namespace

void ExpectFindings(const std::vector<FixtureCase>& cases) {
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDataFolder data;
    // Comes before the case's own files, so that a case with its own SPC.data replaces this one.
    data.Write(DataFile::kSpecials, kNeededSpecials);
    for (const FileText& file : c.files) data.Write(file.file, file.text);
    const std::vector<Diagnostic> found =
        CheckDataFolder(data.folder()).diagnostics;
    const bool same_count = found.size() == c.expected.size();
    EXPECT_TRUE(same_count) << "found:\n" << Listed(found);
    // With unequal counts the pairs below would not belong together, and expected[i] could run
    // past its end.
    if (!same_count) continue;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Finding& want = c.expected[i];
      const Diagnostic& got = found[i];
      EXPECT_EQ(got.file, data.PathOf(want.file).string());
      EXPECT_EQ(got.line, want.line) << FormatDiagnostic(got);
      EXPECT_EQ(got.severity, want.severity) << FormatDiagnostic(got);
      EXPECT_EQ(got.rule, want.rule) << FormatDiagnostic(got);
      // An empty message_part is found at position 0, so it passes.
      EXPECT_NE(got.message.find(want.message_part), std::string::npos)
          << FormatDiagnostic(got);
    }
  }
}

}  // namespace ondri::check
