// The figures' helpers: medians, paired timing, floors, long inputs and the
// Markdown they are written as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/figures_floor.h"
#include "bench/figures_report.h"
#include "bench/figures_text.h"
#include "bench/figures_timing.h"
#include "tests/support/temp_dir.h"

namespace ondri::figures {
namespace {

// The input is out of order on purpose: the middle of the list as given is 1, the median 3.
TEST(MedianTest, MiddleValueOfAnOddCount) { EXPECT_EQ(Median({5, 1, 3}), 3); }

TEST(MedianTest, MeanOfTheMiddleTwoOfAnEvenCount) {
  // Sorted, the list is 1, 3, 4, 100, and the middle two give 3.5; the mean of all four would be
  // 27.
  EXPECT_EQ(Median({4, 1, 3, 100}), 3.5);
}

TEST(MedianTest, NoneGivesZero) { EXPECT_EQ(Median({}), 0); }

TEST(TimePairedTest, WarmsUpThenAlternatesWithPreparationBeforeEachRun) {
  // All three callbacks write to one list, so the test checks their order across each other and
  // not just how often each ran.
  std::vector<std::string> calls;
  const PairedTimes times = TimePaired(
      2,
      {.prepare = [&](int run) { calls.push_back("p" + std::to_string(run)); },
       .subject = [&](int run) { calls.push_back("s" + std::to_string(run)); },
       .floor = [&](int run) { calls.push_back("f" + std::to_string(run)); }});
  // Run -1 is the warm-up: it is called like the others, with its preparation, but is not counted
  // in times.runs.
  EXPECT_EQ(calls, (std::vector<std::string>{"p-1", "s-1", "f-1", "p0", "s0",
                                             "f0", "p1", "s1", "f1"}));
  EXPECT_EQ(times.runs, 2);
  // How long a callback takes cannot be foretold, so only the sign is checked.
  EXPECT_GE(times.median, 0);
  EXPECT_GE(times.floor, 0);
}

TEST(FloorTest, ReadsEveryFileAndCountsItsLineEnds) {
  testing::TempDir dir;
  // "\r\n" is one line end but two bytes: 10 bytes and two ends in the first file, 6 and one in
  // the second. The missing file adds nothing and does not fail the run.
  Floor floor({dir.Write("a", "one\r\ntwo\r\n"), dir.Write("b", "three\n"),
               dir / "missing"});
  floor.Run();
  EXPECT_EQ(floor.line_ends(), 3u);
  EXPECT_EQ(floor.Bytes(), 16u);
}

TEST(RepeatedWordsTest, CutAtExactlyTheLength) {
  EXPECT_EQ(RepeatedWords("dont", 12), "dont dont do");
  // Two words with their spaces make exactly 8, so the last space stays.
  EXPECT_EQ(RepeatedWords("you", 8), "you you ");
  EXPECT_EQ(RepeatedWords("you", 100000).size(), 100000u);
}

TEST(ChatTextTest, TheSameTextOfExactlyTheLengthEveryCall) {
  const std::string text = ChatText(5000);
  EXPECT_EQ(text.size(), 5000u);
  // A second call must start its sequence afresh; a generator kept between calls would give other
  // text.
  EXPECT_EQ(text, ChatText(5000));
  EXPECT_NE(text.find("dont"), std::string::npos);
  // The pasted text has to stay a single line.
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(FormatTest, SecondsInTheirUnit) {
  // One value for each of the four units; together they also reach all three widths of
  // ThreeDigits.
  EXPECT_EQ(FormatSeconds(412e-9), "412 ns");
  EXPECT_EQ(FormatSeconds(38.24e-6), "38.2 µs");
  EXPECT_EQ(FormatSeconds(1.274e-3), "1.27 ms");
  EXPECT_EQ(FormatSeconds(3.4), "3.40 s");
}

TEST(FormatTest, BytesAndCounts) {
  EXPECT_EQ(FormatBytes(358409), "358 kB");
  // Megabytes are 10^6 bytes: with 2^20 this would read 70.58.
  EXPECT_EQ(FormatBytes(74012345), "74.01 MB");
  EXPECT_EQ(FormatCount(1000000), "1,000,000");
  // Three digits are the longest number without a comma.
  EXPECT_EQ(FormatCount(999), "999");
}

TEST(RenderMarkdownTest, OneRowPerFigureWithBarsEscaped) {
  Report report;
  report.title = "T";
  report.figures.push_back({.name = "with |you|",
                            .runs = 5,
                            .median = "2.00 ms",
                            .floor = "1.00 ms",
                            .ratio = 2,
                            .target = "≤ 1.5 × floor",
                            .met = false});
  report.figures.push_back({.name = "plain",
                            .runs = 3,
                            .median = "1 s",
                            .floor = "1 s",
                            .ratio = 1,
                            .target = "",
                            .met = std::nullopt});
  const std::string markdown = RenderMarkdown(report);
  // Matches the row to its line end, so an extra cell would fail the test too.
  EXPECT_NE(markdown.find("| with \\|you\\| | 5 | 2.00 ms | 1.00 ms | 2.00 × "
                          "| ≤ 1.5 × floor | **no** |\n"),
            std::string::npos)
      << markdown;
  // With no target and no verdict, the last two cells are still written, each as two blanks.
  EXPECT_NE(markdown.find("| plain | 3 | 1 s | 1 s | 1.00 × |  |  |\n"),
            std::string::npos)
      << markdown;
}

TEST(RenderMarkdownTest, CostPerCharacterOfEachLength) {
  Report report;
  report.title = "T";
  // 1,000 ns a character at the first length and 2,000 at the second, so the last column is 2.00.
  report.growth.push_back(
      {.input = "x", .chars = {1000, 10000}, .seconds = {1e-3, 2e-2}});
  const std::string markdown = RenderMarkdown(report);
  EXPECT_NE(markdown.find("| x | 1000 | 2000 | 2.00 |\n"), std::string::npos)
      << markdown;
}

}  // namespace
}  // namespace ondri::figures
