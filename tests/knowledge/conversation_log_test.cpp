/*
 * Checks the text of a log line and how it reaches the disk. A fixed time and date let
 * FormatLogLine and WriteLog be compared with literal strings, and the file tests run in a
 * temporary directory.
 */
#include "knowledge/conversation_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/temp_dir.h"

namespace ondri {
namespace {

using testing::TempDir;

constexpr std::string_view kTime = "14:02:11";
constexpr std::string_view kDate = "2026-12-22";

TEST(FormatLogLine, AddsTimeAndDateToEveryTextButTheEmptyOne) {
  struct Case {
    std::string_view text;
    std::string_view line;
  };
  // A single space gives two spaces before the time: its own and the separator. CR and LF are each
  // replaced by one space, so CR LF also leaves two.
  constexpr Case kCases[] = {
      {"", ""},
      {" ", "  14:02:11 2026-12-22"},
      {"ANSWSER ||", "ANSWSER || 14:02:11 2026-12-22"},
      {"'' LOGGED IN", "'' LOGGED IN 14:02:11 2026-12-22"},
      {"QUESTION |a > b | c|", "QUESTION |a > b | c| 14:02:11 2026-12-22"},
      // Typed line breaks must not split the log line.
      {"QUESTION |two\r\nlines\r|",
       "QUESTION |two  lines | 14:02:11 2026-12-22"},
      {"\n", "  14:02:11 2026-12-22"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FormatLogLine(c.text, kTime, kDate), c.line)
        << ::testing::PrintToString(c.text);
  }
}

TEST(WriteLog, AppendsCrLfLinesAfterWhatTheLogHolds) {
  TempDir dir;
  const std::filesystem::path log = dir / "LOG.data";
  ASSERT_TRUE(WriteLog(log, "LOGGED OUT", kTime, kDate));
  // An empty text still appends a line end, which shows as a bare CR LF between the other two
  // lines.
  ASSERT_TRUE(WriteLog(log, "", kTime, kDate));
  ASSERT_TRUE(WriteLog(log, "'Mary' LOGGED IN", kTime, kDate));
  EXPECT_EQ(dir.Read("LOG.data"),
            "LOGGED OUT 14:02:11 2026-12-22\r\n"
            "\r\n"
            "'Mary' LOGGED IN 14:02:11 2026-12-22\r\n");
}

TEST(WriteLog, FailureIsReportedAndChangesNothing) {
  TempDir dir;
  // The parent folder is missing, and WriteLog must not make it.
  EXPECT_FALSE(WriteLog(dir / "gone" / "LOG.data", "x", kTime, kDate));
  EXPECT_TRUE(dir.Entries().empty());
  std::filesystem::create_directory(dir / "LOG.data");
  EXPECT_FALSE(WriteLog(dir / "LOG.data", "x", kTime, kDate));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "LOG.data"));
}

}  // namespace
}  // namespace ondri
