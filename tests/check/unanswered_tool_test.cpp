// ondri-check --unanswered end to end: a log replayed on a small DATA
// folder, its unanswered sentences counted and listed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/temp_dir.h"

namespace ondri {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::RunResult;

// Each test starts from a DATA folder filled with these constants, may replace or remove its log,
// then runs the checker program and compares exit status and output text exactly. The expected
// counts are worked out by hand from the log and the two brain lines, so a change to either means
// counting again.
constexpr char kSpecials[] =
    "|USER_NAME|>|Robin|\r\n|START|>|Hello!|\r\n|ERR|>|Pardon?|\r\n";

// Two runs: "zebra" three times in two spellings, "blue sky" once (with a
// retry's second line), "hello" and a sentence answered by JNT.data back
// then that the ordinary brain does not answer.
constexpr char kLog[] =
    "'Robin' LOGGED IN 09:00:00 2026-12-20\r\n"
    "STARTER |Hello!| 09:00:00 2026-12-20\r\n"
    "QUESTION |what is a zebra?| 09:00:04 2026-12-20\r\n"
    "ANSWSER |Pardon?| 09:00:04 2026-12-20\r\n"
    "QUESTION |hello| 09:00:09 2026-12-20\r\n"
    "ANSWSER |Hi there!| 09:00:09 2026-12-20\r\n"
    "QUESTION |do you like tea| 09:00:15 2026-12-20\r\n"
    "ANSWSER |Do you?| 09:00:15 2026-12-20\r\n"
    "QUESTION |blue sky| 09:00:21 2026-12-20\r\n"
    "QUESTION |BLUE SKY| 09:00:21 2026-12-20\r\n"
    "ANSWSER |Pardon?| 09:00:21 2026-12-20\r\n"
    "LOGGED OUT 09:01:00 2026-12-20\r\n"
    "\r\n"
    "'Robin' LOGGED IN 10:00:00 2026-12-21\r\n"
    "STARTER |Hello!| 10:00:00 2026-12-21\r\n"
    "QUESTION |What is a zebra? | 10:00:03 2026-12-21\r\n"
    "ANSWSER |Pardon?| 10:00:03 2026-12-21\r\n"
    "QUESTION |hello| 10:00:06 2026-12-21\r\n"
    "ANSWSER |Hi there!| 10:00:06 2026-12-21\r\n"
    "QUESTION |WHAT IS A ZEBRA?| 10:00:08 2026-12-21\r\n"
    "ANSWSER |Pardon?| 10:00:08 2026-12-21\r\n"
    "LOGGED OUT 10:01:00 2026-12-21\r\n"
    "\r\n";

class UnansweredToolTest : public ::testing::Test {
 protected:
  // The framework makes a new fixture object for each test, so one that overwrites or removes the
  // log does not disturb the others.
  void SetUp() override {
    data_.Write(DataFile::kSpecials, kSpecials);
    data_.Write(DataFile::kBrain,
                "|HELLO|>|Hi there!|\r\n"
                "|DO YOU LIKE TEA|>|Do you?|>|TEA|\r\n");
    // TEA is also the last field of the tea line above, which ties this line to that reply. It
    // would fit "yes" there, yet ReadsAnotherLogWhenToldTo expects "yes" among the unanswered.
    data_.Write(DataFile::kFollowUpBrain, "TEA|*|>|Lovely.|\r\n");
    data_.Write(DataFile::kLog, kLog);
  }

  // Taken by value so that the fixed arguments can be put in front of a test's own.
  RunResult Unanswered(std::vector<std::string> args = {}) const {
    args.insert(args.begin(), {"--unanswered", "--data", data_.dir().string()});
    return RunProgram(ONDRI_CHECK_BINARY, args);
  }

  testing::TempDataFolder data_;
};

TEST_F(UnansweredToolTest, ListsTheUnansweredMostFrequentFirst) {
  const RunResult run = Unanswered();
  EXPECT_EQ(run.exit_status, 0) << run.err;
  // The first run has four sentences, since the two "blue sky" lines share one reply and count
  // once; the second has three, so 7. The zebra spellings fold into one entry, shown as first
  // logged: 3 + 1 = 4 unanswered.
  EXPECT_EQ(run.out,
            "3  what is a zebra?\n"
            "1  blue sky\n"
            "4 of 7 sentences unanswered, 2 different\n");
  EXPECT_EQ(run.err, "");
  // The folder is replayed on a copy: its memory and log stay as they were.
  EXPECT_EQ(data_.Read(DataFile::kSpecials), kSpecials);
  EXPECT_EQ(data_.Read(DataFile::kLog), kLog);
}

TEST_F(UnansweredToolTest, ReadsAnotherLogWhenToldTo) {
  testing::TempDir files;
  const fs::path log =
      files.Write("old.log",
                  "QUESTION |tell me a story| 09:00:04 2026-12-20\r\n"
                  "ANSWSER |Pardon?| 09:00:04 2026-12-20\r\n"
                  "QUESTION |do you like tea| 09:00:15 2026-12-20\r\n"
                  "ANSWSER |Do you?| 09:00:15 2026-12-20\r\n"
                  "QUESTION |yes| 09:00:18 2026-12-20\r\n"
                  "ANSWSER |Lovely.| 09:00:18 2026-12-20\r\n");
  // The folder keeps its own log of 7 sentences, so a total of 3 shows that --log replaces it
  // rather than adding to it.
  const RunResult run = Unanswered({"--log", log.string()});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out,
            "1  tell me a story\n"
            "1  yes\n"
            "2 of 3 sentences unanswered, 2 different\n");
}

TEST_F(UnansweredToolTest, AnEmptyLogListsNothing) {
  // An empty file still counts as a log: status 0 and a summary of zeros, where a missing one is
  // an error.
  data_.Write(DataFile::kLog, "");
  const RunResult run = Unanswered();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "0 of 0 sentences unanswered, 0 different\n");
}

TEST_F(UnansweredToolTest, AMissingLogExitsWithTwo) {
  data_.Remove(DataFile::kLog);
  const RunResult run = Unanswered();
  EXPECT_EQ(run.exit_status, 2);
  // No summary is printed, so a missing log cannot pass for one with nothing unanswered.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ondri-check: log not found: " +
                         data_.PathOf(DataFile::kLog).string() + "\n");
}

}  // namespace
}  // namespace ondri
