// ondri-check end to end: its output lines, its summary and its exit
// statuses, run as a program on small DATA folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_data_folder.h"

namespace ondri {
namespace {

using testing::RunProgram;
using testing::RunResult;

// With these four names and nothing else written the checker reports nothing, so what a test finds
// comes from the lines it writes itself.
constexpr char kSpecials[] =
    "|USER_NAME|>||\r\n|VERSION|>|1.0|\r\n|START|>|Hello!|\r\n"
    "|ERR|>|Pardon?|\r\n";

class CheckToolTest : public ::testing::Test {
 protected:
  void SetUp() override { data_.Write(DataFile::kSpecials, kSpecials); }

  // Puts --data and the folder in front of the given arguments. Tests that need another form of
  // --data, or none, call RunProgram directly.
  RunResult Check(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--data", data_.dir().string()});
    return RunProgram(ONDRI_CHECK_BINARY, args);
  }
  std::string PathOf(DataFile file) const {
    return data_.PathOf(file).string();
  }

  testing::TempDataFolder data_;
};

// The summary counts 9 files although the test itself writes only SPC.data.
TEST_F(CheckToolTest, CleanFolderGivesOnlyTheSummary) {
  for (const auto& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--strict"}}) {
    const RunResult run = Check(args);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "0 errors, 0 warnings, 0 notes in 9 files\n");
    EXPECT_EQ(run.err, "");
  }
}

// PN1.data is written before BRN.data, yet the findings of BRN.data must come first. The whole
// output is compared, so a change to the wording of one of these three messages has to be made
// here too. The summary uses the singular for a count of 1 and the plural for 0.
TEST_F(CheckToolTest, FindingsOneALineSortedByFileAndLineThenTheSummary) {
  data_.Write(DataFile::kSwap1, "|my|>|your|\r\n");
  data_.Write(DataFile::kBrain, "|HI|>|Hello!|\r\n|hi|>|Hello!|\r\n|BYE|\r\n");
  const RunResult run = Check({});
  EXPECT_EQ(run.exit_status, 1);
  std::string expected = PathOf(DataFile::kBrain);
  expected.append(
      ":2: warning: repeats line 1 (pattern, reply and follow-up): an "
      "identical pattern can only win a tie, so this only doubles that "
      "line's chance [duplicate-line]\n");
  expected.append(PathOf(DataFile::kBrain));
  expected.append(
      ":3: error: no \">\" between the pattern and the reply: the line is "
      "passed over [missing-arrow]\n");
  expected.append(PathOf(DataFile::kSwap1));
  expected.append(
      ":1: note: no entry of PN1.data swaps \"your\" back: echoed text keeps "
      "it as it is [missing-reverse]\n"
      "1 error, 1 warning, 1 note in 9 files\n");
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

// The last two columns are the exit statuses without and with --strict: a warning gives 0 and 1, a
// note 0 and 0, an error 1 and 1.
TEST_F(CheckToolTest, WarningsFailOnlyWithStrictAndNotesNever) {
  struct Case {
    const char* brain;
    const char* swap;
    int plain;
    int strict;
  };
  const Case kCases[] = {
      {"|HI|>|Hello!|\r\n|HI|>|Hello!|\r\n", "", 0, 1},  // a warning
      {"", "|my|>|your|\r\n", 0, 0},                     // a note
      {"|HI|\r\n", "", 1, 1},                            // an error
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.brain);
    // The cases share one folder, so both files are written each time, if need be with empty text;
    // otherwise the warning of the first case would still be there in the second.
    data_.Write(DataFile::kBrain, c.brain);
    data_.Write(DataFile::kSwap1, c.swap);
    EXPECT_EQ(Check({}).exit_status, c.plain);
    EXPECT_EQ(Check({"--strict"}).exit_status, c.strict);
  }
}

// Only the start of the output is compared, since this test is about finding the folder; the full
// text is covered above.
TEST_F(CheckToolTest, DataWithAnEqualsSign) {
  data_.Write(DataFile::kBrain, "|HI|\r\n");
  const RunResult run = RunProgram(
      ONDRI_CHECK_BINARY, {"--data=" + data_.dir().string(), "--strict"});
  EXPECT_EQ(run.exit_status, 1);
  std::string start = PathOf(DataFile::kBrain);
  start.append(":1: error:");
  EXPECT_TRUE(run.out.starts_with(start)) << run.out;
}

// Status 2 means that no check took place, as against 1 for findings that fail it. Standard output
// stays empty, so a reader of the findings never gets usage text mixed in.
TEST_F(CheckToolTest, UsageErrorsAndAMissingFolderExitWithTwo) {
  const std::vector<std::vector<std::string>> kUsageErrors = {
      {"--bogus"}, {"--data"}, {"--data="}, {"data"}};
  for (const std::vector<std::string>& args : kUsageErrors) {
    SCOPED_TRACE(args.front());
    const RunResult run = RunProgram(ONDRI_CHECK_BINARY, args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: ondri-check"), std::string::npos) << run.err;
  }
  // A name inside the test's own temporary folder that nothing creates. The error is compared
  // whole, which also shows that no usage text follows it.
  const std::string missing = (data_.dir() / "nowhere").string();
  const RunResult run = RunProgram(ONDRI_CHECK_BINARY, {"--data", missing});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  std::string message = "ondri-check: data folder not found: ";
  message.append(missing).append("\n");
  EXPECT_EQ(run.err, message);
}

// Usage that was asked for goes to standard output with status 0; after a bad argument it goes to
// standard error with status 2.
TEST_F(CheckToolTest, HelpPrintsTheUsage) {
  const RunResult run = RunProgram(ONDRI_CHECK_BINARY, {"--help"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(run.out.starts_with("usage: ondri-check")) << run.out;
}

}  // namespace
}  // namespace ondri
