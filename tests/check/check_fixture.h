// Runs the knowledge checker on a small DATA folder and compares what it
// finds with what a test expects: file, line, severity and rule of every
// finding, in the checker's order, and a part of a message where it says.
#ifndef ONDRI_TESTS_CHECK_CHECK_FIXTURE_H_
#define ONDRI_TESTS_CHECK_CHECK_FIXTURE_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "tools/check/diagnostic.h"

namespace ondri::check {

// Short names for the cases' tables: the files by their names, and the
// severities.
inline constexpr DataFile kBrn = DataFile::kBrain;
inline constexpr DataFile kJnt = DataFile::kFollowUpBrain;
inline constexpr DataFile kCnv = DataFile::kConversions;
inline constexpr DataFile kCas = DataFile::kCaseFixes;
inline constexpr DataFile kPn1 = DataFile::kSwap1;
inline constexpr DataFile kPn2 = DataFile::kSwap2;
inline constexpr DataFile kPnf = DataFile::kSwapF;
inline constexpr DataFile kSpc = DataFile::kSpecials;
inline constexpr DataFile kStr = DataFile::kStarters;
inline constexpr Severity kError = Severity::kError;
inline constexpr Severity kWarning = Severity::kWarning;
inline constexpr Severity kNote = Severity::kNote;

// SPC.data with the four names the program needs, and nothing else.
inline constexpr std::string_view kNeededSpecials =
    "|USER_NAME|>||\r\n|VERSION|>|1.0|\r\n|START|>|Hello!|\r\n"
    "|ERR|>|Pardon?|\r\n";

struct FileText {
  DataFile file;
  std::string_view text;
};

struct Finding {
  DataFile file;
  std::size_t line;
  Severity severity;
  std::string_view rule;
  std::string_view message_part = {};  // checked when not empty
};

struct FixtureCase {
  std::string_view name;
  std::vector<FileText> files;  // written over the folder of kNeededSpecials
  std::vector<Finding> expected;
};

// Checks each case in a fresh folder; a mismatch lists what was found.
void ExpectFindings(const std::vector<FixtureCase>& cases);

}  // namespace ondri::check

#endif  // ONDRI_TESTS_CHECK_CHECK_FIXTURE_H_
