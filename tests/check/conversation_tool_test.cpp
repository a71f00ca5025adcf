// ondri-check --conversation end to end: output, summary and exit statuses
// of conversation files run as a program on a small DATA folder.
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

// The stored name is Robin, yet the tests below expect "Hello, Sam!", so a greeting with Robin in
// it would show that the stored name had leaked into a conversation. PET starts empty and is
// filled by a sentence of the script.
constexpr char kSpecials[] =
    "|USER_NAME|>|Robin|\r\n|VERSION|>|1.0|\r\n"
    "|START|>|Hello, |SPC:USER_NAME|!|\r\n|ERR|>|Pardon?|\r\n|PET|>||\r\n";

// Builds a new DATA folder for each test and keeps the conversation files in a second temporary
// folder, so the scripts never lie among the data that is being run. Check starts the real
// program, which means the tests see just its output and exit status.
class ConversationToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Write(DataFile::kSpecials, kSpecials);
    // COIN stands twice with different replies, which gives the seed test two equal lines to
    // choose from. The pet lines form a pair: one stores the wildcard's text in PET and the other
    // reads it back.
    data_.Write(DataFile::kBrain,
                "|HELLO|>|Hi there!|\r\n"
                "|MY PET IS |*|>|SET_1:PET:HF|Noted.|\r\n"
                "|WHAT IS MY PET|>|Your pet is |SPC:PET|.|\r\n"
                "|COIN|>|heads|\r\n|COIN|>|tails|\r\n");
    data_.Write(DataFile::kStarters, "|Nice weather?|>||\r\n");
  }

  // ondri-check on the folder, with the arguments after --data.
  RunResult Check(std::vector<std::string> args) const {
    // The folder goes in front, so a test passes just the arguments it is about.
    args.insert(args.begin(), {"--data", data_.dir().string()});
    return RunProgram(ONDRI_CHECK_BINARY, args);
  }
  // Returns the full path as text, since the program prints that path in front of its diagnostics
  // and the expected output is built from it.
  std::string Write(std::string_view name, std::string_view text) const {
    return files_.Write(name, text).string();
  }

  testing::TempDataFolder data_;
  testing::TempDir files_;
};

// The first "<" has no utterance before it and checks the greeting; the one after "/idle" checks
// the starter. Replies that match print nothing, so the summary is the whole output even under
// --strict.
TEST_F(ConversationToolTest, AFileThatHoldsGivesOnlyTheSummary) {
  const std::string file = Write("ok.conv",
                                 "< Hello, Sam!\n> hello\n< Hi there!\n"
                                 "/idle\n< Nice weather?\n");
  const RunResult run = Check({"--conversation", file, "--strict"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "0 errors, 0 warnings, 0 notes in 1 file\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ConversationToolTest, MismatchesAndMalformedLinesAreErrors) {
  const std::string file = Write("bad.conv",
                                 "# a pet\n"
                                 "> my pet is rex\n"
                                 "< Noted!\n"
                                 "/restart\n"
                                 "> what is my pet\n"
                                 "< Your pet is *.\n"
                                 "< twice\n"
                                 "what\n");
  const RunResult run = Check({"--conversation", file});
  EXPECT_EQ(run.exit_status, 1);
  std::string expected = file;
  expected.append(
      ":3: error: expected 'Noted!', got 'Noted.' [conversation]\n");
  expected.append(file).append(
      ":7: error: a second \"<\" for the utterance that line 6 already "
      "checks [conversation]\n");
  expected.append(file).append(
      ":8: error: \"what\" is no conversation line: a line is \"> "
      "sentence\", \"< reply\", \"/idle\", \"/restart\", \"/name NAME\", a "
      "\"#\" comment or blank [conversation]\n");
  expected.append("3 errors, 0 warnings, 0 notes in 1 file\n");
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");
}

// b.conv is written before a.conv, so the order of the output cannot come from the order of
// creation. c.txt holds a line that would be an error if it were read. The count of 3 is a.conv,
// b.conv and the file named by itself.
TEST_F(ConversationToolTest, AFolderRunsItsConvFilesInNameOrder) {
  fs::create_directories(files_ / "flows");
  const std::string b = Write("flows/b.conv", "> hello\n< Hello?\n");
  const std::string a = Write("flows/a.conv", "< Hi, Sam!\n");
  Write("flows/c.txt", "not run\n");
  // The name is set before the greeting is checked, and "mary" comes back with a capital.
  const std::string lone = Write("lone.conv", "/name mary\n< Hello, Mary!\n");
  const RunResult run = Check(
      {"--conversation", (files_ / "flows").string(), "--conversation", lone});
  EXPECT_EQ(run.exit_status, 1);
  std::string expected = a;
  expected.append(
      ":1: error: expected 'Hi, Sam!', got 'Hello, Sam!' [conversation]\n");
  expected.append(b).append(
      ":2: error: expected 'Hello?', got 'Hi there!' [conversation]\n");
  expected.append("2 errors, 0 warnings, 0 notes in 3 files\n");
  EXPECT_EQ(run.out, expected);
}

// An empty folder is a warning, so the exit status stays 0 until --strict turns it into 1.
TEST_F(ConversationToolTest, AFolderWithoutConvFilesIsAWarning) {
  fs::create_directories(files_ / "empty");
  const std::string empty = (files_ / "empty").string();
  RunResult run = Check({"--conversation", empty});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, empty +
                         ": warning: no .conv files in the folder "
                         "[conversation]\n0 errors, 1 warning, 0 notes "
                         "in 0 files\n");
  run = Check({"--conversation", empty, "--strict"});
  EXPECT_EQ(run.exit_status, 1);
}

// PET must survive "/restart" inside the conversation, yet nothing of it may reach the user's
// folder: SPC.data keeps its bytes and no log appears.
TEST_F(ConversationToolTest, TheFolderItselfStaysAsItWas) {
  const std::string file = Write("pet.conv",
                                 "> my pet is rex\n/restart\n"
                                 "> what is my pet\n< Your pet is Rex.\n");
  const RunResult run = Check({"--conversation", file});
  EXPECT_EQ(run.exit_status, 0) << run.out;
  EXPECT_EQ(data_.Read(DataFile::kSpecials), kSpecials);
  EXPECT_FALSE(fs::exists(data_.PathOf(DataFile::kLog)));
}

TEST_F(ConversationToolTest, TheSeedChoosesAmongEqualLines) {
  std::string tosses;
  // No toss answers "?", so each one is a mismatch that prints the reply it got, and comparing two
  // outputs compares the chosen replies. With even and independent picks, two seeds would agree on
  // all twelve about once in 4096.
  for (int i = 0; i < 12; ++i) tosses.append("> coin\n< ?\n");
  const std::string file = Write("coin.conv", tosses);
  const RunResult one = Check({"--conversation", file});
  // Leaving the seed out is the same as giving 1. The two calls also cover both spellings, "--seed
  // 1" and "--seed=2".
  EXPECT_EQ(Check({"--conversation", file, "--seed", "1"}).out, one.out);
  EXPECT_NE(Check({"--conversation", file, "--seed=2"}).out, one.out);
}

TEST_F(ConversationToolTest, AMissingFileOrFolderExitsWithTwo) {
  const std::string ok = Write("ok.conv", "> hello\n");
  const std::string missing = (files_ / "nowhere.conv").string();
  // The good file comes first, yet standard output stays empty: one missing file ends the run
  // before any result is printed. Status 2 keeps a run that could not be done apart from status 1,
  // a run that found errors.
  RunResult run = Check({"--conversation", ok, "--conversation", missing});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "ondri-check: conversation file not found: " + missing + "\n");

  const std::string no_data = (files_ / "no-data").string();
  run =
      RunProgram(ONDRI_CHECK_BINARY, {"--conversation", ok, "--data", no_data});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err, "ondri-check: data folder not found: " + no_data + "\n");

  // Adding --unanswered to a conversation run gives the usage text instead of a result.
  run = Check({"--conversation", ok, "--unanswered"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("usage: ondri-check"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace ondri
