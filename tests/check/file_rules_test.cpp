// The rules for every file's bytes, and for files that are missing or
// cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "knowledge/line_file.h"
#include "tests/check/check_fixture.h"
#include "tests/support/temp_data_folder.h"
#include "tools/check/check_folder.h"

namespace ondri::check {
namespace {

TEST(FileRulesTest, Bytes) {
  const std::string long_line =
      "|a|>|b|\r\n|" + std::string(kMaxLineBytes, 'x') + "|>|y|\r\n|c|>|d|\r\n";
  ExpectFindings({
      {"a line longer than Ondri reads",
       {{kCnv, long_line}},
       {{kCnv, 2, kError, "long-line", "longer than 1 MiB: Ondri skips it"}}},
      {"byte-order mark",
       {{kBrn, "\xEF\xBB\xBF|HI|>|Hello!|\r\n"}},
       {{kBrn, 1, kWarning, "byte-order-mark"}}},
      {"byte-order mark before a starter",
       {{kStr, "\xEF\xBB\xBF|Hi!|>||\r\n"}},
       {{kStr, 1, kWarning, "byte-order-mark"}}},
      {"byte-order mark in the first topic",
       {{kBrn, "|HI|>|How are you?|>|FEELING|\r\n"},
        {kJnt,
         "\xEF\xBB\xBF"
         "FEELING|*|>|I see.|\r\n"}},
       {{kBrn, 1, kError, "unanswered-topic"},
        {kJnt, 1, kError, "byte-order-mark", "topic"},
        {kJnt, 1, kWarning, "unasked-topic"}}},
      {"invalid UTF-8",
       {{kCnv, "|cafe|>|caf\xE9|\r\n"}},
       {{kCnv, 1, kWarning, "invalid-utf8", "byte 12"}}},
      {"spaces only",
       {{kStr, "|Hi!|>||\r\n   \r\n|Hey!|>||\r\n"}, {kBrn, " \r\n"}},
       {{kBrn, 1, kNote, "blank-line"}, {kStr, 2, kNote, "blank-line"}}},
      {"empty lines count but are fine",
       {{kStr, "|Hi!|>||\r\n\r\n\r\n|Hey|>||\r\nHo>||\r\n"}},
       {{kStr, 5, kError, "starter-bars"}}},
      {"LF after CR LF",
       {{kCas, "|i|>|I|\r\n|ondri|>|Ondri|\n|x|>|X|\n"}},
       {{kCas, 2, kWarning, "mixed-line-ends", "1 CR LF, 2 LF"}}},
      {"a lone CR",
       {{kCas, "|i|>|I|\n|ondri|>|Ondri|\r|x|>|X|\n"}},
       {{kCas, 2, kWarning, "mixed-line-ends", "with CR,"}}},
      {"LF only", {{kCas, "|i|>|I|\n|ondri|>|Ondri|\n"}}, {}},
  });
}

TEST(FileRulesTest, MissingAndUnreadableFiles) {
  testing::TempDataFolder data;
  // Specials without ERR or VERSION give findings of their own, which would upset the count of two
  // below.
  data.Write(DataFile::kSpecials, kNeededSpecials);
  data.Remove(DataFile::kStarters);
  data.Remove(DataFile::kSwap2);
  // A folder under the file's name exists but cannot be read as a file, which sets this case apart
  // from the missing one.
  std::filesystem::create_directory(data.PathOf(DataFile::kSwap2));
  const CheckResult result = CheckDataFolder(data.folder());
  ASSERT_EQ(result.diagnostics.size(), 2u);
  const Diagnostic& unreadable = result.diagnostics[0];
  EXPECT_EQ(unreadable.file, data.PathOf(DataFile::kSwap2).string());
  EXPECT_EQ(unreadable.line, 0u);
  EXPECT_EQ(unreadable.severity, kError);
  EXPECT_EQ(unreadable.rule, "unreadable-file");
  const Diagnostic& missing = result.diagnostics[1];
  EXPECT_EQ(missing.file, data.PathOf(DataFile::kStarters).string());
  EXPECT_EQ(missing.line, 0u);
  EXPECT_EQ(missing.severity, kWarning);
  EXPECT_EQ(missing.rule, "missing-file");
  // Neither of the two files reported above counts as read.
  EXPECT_EQ(result.files_read, 7u);
}

}  // namespace
}  // namespace ondri::check
