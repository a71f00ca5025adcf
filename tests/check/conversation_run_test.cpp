/*
 * Plays short conversation scripts against a temporary data folder and checks what the runner
 * reports. A script's text is parsed into steps, the steps are run with a seed, and each
 * expectation that fails comes back as a diagnostic, so an empty result means that the script
 * held. Runs write to the folder as well as read it: remembered values and the log stay there, and
 * a second run within one test starts from what the first one left. A test that needs other tables
 * therefore writes them before it runs a script.
 */
#include "tools/check/conversation_run.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_data_folder.h"
#include "tools/check/conversation_script.h"

namespace ondri::check {
namespace {

class ConversationRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // PET starts as an empty entry, so a reply can quote it before anything is stored. USER_NAME
    // is empty here too, yet scripts without a /name step expect to be logged in as Sam.
    data_.Write(DataFile::kSpecials,
                "|USER_NAME|>||\r\n|VERSION|>|1.0|\r\n"
                "|START|>|Hello, |SPC:USER_NAME|!|\r\n|ERR|>|Pardon?|\r\n"
                "|PET|>||\r\n");
    // SET_1 stores the wildcard's text and adds nothing to the reply, so "my pet is rex" answers
    // "Noted: Rex." The last field of the tea line names where the next sentence is looked up:
    // topic TEA first, then the ordinary brain. The two COIN lines tie on purpose, to make the
    // seed visible.
    data_.Write(DataFile::kBrain,
                "|HELLO|>|Hi there!|\r\n"
                "|MY PET IS |*|>|SET_1:PET:HF|Noted: |SPC:PET|.|\r\n"
                "|WHAT IS MY PET|>|Your pet is \"|SPC:PET|\".|\r\n"
                "|WHO AM I|>|You are |SPC:USER_NAME|.|\r\n"
                "|DO YOU LIKE TEA|>|Do you?|>|TEA,*|\r\n"
                "|COIN|>|heads|\r\n|COIN|>|tails|\r\n");
    data_.Write(DataFile::kFollowUpBrain,
                "TEA|YES|>|Lovely, tea it is.|\r\n"
                "TEA|NO|>|Coffee, then.|\r\n");
    // With a single starter, a plain /idle has the same outcome for every seed.
    data_.Write(DataFile::kStarters, "|Nice weather, |SPC:USER_NAME|?|>||\r\n");
  }

  // The findings of the script, which must be well formed.
  std::vector<Diagnostic> Run(std::string_view text, std::uint64_t seed = 1) {
    // The check on the problems is not fatal, because gtest's ASSERT macros cannot be used in a
    // function that returns a value. A malformed script fails the test, but the steps that were
    // parsed still run.
    const ConversationScript script = ParseConversation("t.conv", text);
    EXPECT_TRUE(script.problems.empty());
    return RunConversation("t.conv", script.steps, data_.folder(), seed);
  }
  // The messages of the findings, for tests that look at those only.
  std::vector<std::string> Messages(std::string_view text,
                                    std::uint64_t seed = 1) {
    std::vector<std::string> messages;
    for (const Diagnostic& d : Run(text, seed)) messages.push_back(d.message);
    return messages;
  }

  testing::TempDataFolder data_;
};

TEST_F(ConversationRunTest, AFileThatHoldsGivesNoFindings) {
  EXPECT_TRUE(Run("< Hello, Sam!\n"
                  "> hello\n"
                  "< Hi there!\n"
                  "> who am i?\n"
                  "< You are Sam.\n"
                  "> what?\n"
                  "< Pardon?\n")
                  .empty());
}

// Comments and blank lines count as lines, so the findings fall on 3 and 8, where the expected
// replies stand. The whole text is compared, and the missing "!" is enough to fail. The run goes
// on after a mismatch, or the second finding would not appear.
TEST_F(ConversationRunTest, AMismatchIsReportedOnTheLineOfItsExpectedReply) {
  const std::vector<Diagnostic> findings =
      Run("# greeting\n"
          "> hello\n"
          "< Hi there\n"
          "> who am i\n"
          "< You are Sam.\n"
          "\n"
          "> nonsense\n"
          "< Hi there!\n");
  EXPECT_EQ(findings,
            (std::vector<Diagnostic>{
                {"t.conv", 3, Severity::kError,
                 "expected 'Hi there', got 'Hi there!'", "conversation"},
                {"t.conv", 8, Severity::kError,
                 "expected 'Hi there!', got 'Pardon?'", "conversation"},
            }));
}

// A star also stands for no text at all: "Hi there!*" accepts "Hi there!". Text outside the stars
// must still be found, as the failing "*Sam*" shows.
TEST_F(ConversationRunTest, StarsStandForAnyText) {
  EXPECT_TRUE(Run("< Hello, *!\n"
                  "> my pet is rex\n"
                  "< *Rex*\n"
                  "> hello\n"
                  "< *\n"
                  "> hello\n"
                  "< Hi there!*\n")
                  .empty());
  EXPECT_EQ(Messages("> hello\n< *Sam*\n"),
            std::vector<std::string>{"expected '*Sam*', got 'Hi there!'"});
}

TEST_F(ConversationRunTest, TheOpeningLineIsCheckedBeforeTheFirstSentence) {
  EXPECT_EQ(Messages("< Hello!\n> hello\n"),
            std::vector<std::string>{"expected 'Hello!', got 'Hello, Sam!'"});
}

TEST_F(ConversationRunTest, IdleAsksForAStarter) {
  EXPECT_TRUE(Run("> hello\n/idle\n< Nice weather, Sam?\n").empty());
  EXPECT_EQ(Messages("/idle\n< Hi there!\n"),
            std::vector<std::string>{
                "expected 'Hi there!', got 'Nice weather, Sam?'"});
}

// The text is compared with the starter as spoken, after its references are filled in: "Tea, Sam?"
// finds the second row, whose SET element adds no text. The starter also opens its topic, so "yes"
// is answered from JNT.data. Several seeds are tried so that a lucky draw cannot pass for a choice
// by text.
TEST_F(ConversationRunTest, IdleWithATextAsksForThatStarter) {
  data_.Write(DataFile::kStarters,
              "|Nice weather, |SPC:USER_NAME|?|>||\r\n"
              "|SET:PET|Tea, |SPC:USER_NAME|?|>|TEA,*|\r\n"
              "|Tea again?|\r\n");
  for (std::uint64_t seed : {1, 2, 3}) {
    EXPECT_TRUE(Run("/idle Tea, Sam?\n< Tea, Sam?\n> yes\n"
                    "< Lovely, tea it is.\n/idle Tea again?\n< Tea again?\n",
                    seed)
                    .empty())
        << seed;
  }
  EXPECT_EQ(Messages("/idle Coffee?\n"),
            std::vector<std::string>{"no starter of STR.data reads 'Coffee?'"});
}

// YES occurs only under the topic TEA in JNT.data, so after /restart the same word finds nothing
// and gets the ERR reply.
TEST_F(ConversationRunTest, FollowUpsHoldWithinARunAndEndWithIt) {
  EXPECT_TRUE(Run("> do you like tea\n"
                  "< Do you?\n"
                  "> yes\n"
                  "< Lovely, tea it is.\n")
                  .empty());
  EXPECT_EQ(Messages("> do you like tea\n/restart\n> yes\n< Lovely*\n"),
            std::vector<std::string>{"expected 'Lovely*', got 'Pardon?'"});
}

// The pet survives because it is kept in SPC.data, not in the run. The last run is closed at the
// end of the script without a /restart, hence two log-outs for one restart.
TEST_F(ConversationRunTest, RestartKeepsWhatWasRememberedAndOpensAgain) {
  EXPECT_TRUE(Run("> what is my pet\n"
                  "< Your pet is \"\".\n"
                  "> my pet is rex\n"
                  "/restart\n"
                  "< Hello, Sam!\n"
                  "> what is my pet\n"
                  "< Your pet is \"Rex\".\n")
                  .empty());
  // Two runs, each closed: the log shows both.
  EXPECT_EQ(data_.CountLines(DataFile::kLog, "'Sam' LOGGED IN"), 2);
  EXPECT_EQ(data_.CountLines(DataFile::kLog, "LOGGED OUT"), 2);
  EXPECT_EQ(data_.CountLines(DataFile::kLog, "QUESTION |my pet is rex|"), 1);
}

// A /name before anything else already counts for the first run, while one given during a run
// waits for the next /restart. The name then stays in force, so Bo logs in twice.
TEST_F(ConversationRunTest, NameLogsInTheRunThatStartsNext) {
  EXPECT_TRUE(Run("/name mary ann\n"
                  "< Hello, Mary Ann!\n"
                  "/name Bo\n"
                  "> who am i\n"
                  "< You are Mary Ann.\n"
                  "/restart\n"
                  "< Hello, Bo!\n"
                  "/restart\n"
                  "> who am i\n"
                  "< You are Bo.\n")
                  .empty());
  EXPECT_EQ(data_.CountLines(DataFile::kLog, "'Mary Ann' LOGGED IN"), 1);
  EXPECT_EQ(data_.CountLines(DataFile::kLog, "'Bo' LOGGED IN"), 2);
}

TEST_F(ConversationRunTest, EveryRunDrawsFromTheSeedAfresh) {
  // Ten tosses a run; each "got" says which of the two equal lines won.
  std::string tosses;
  // The "?" is plain text that neither reply equals, so every toss fails and its message records
  // the side that came up.
  for (int i = 0; i < 10; ++i) tosses.append("> coin\n< ?\n");
  std::string script = tosses;
  script.append("/restart\n").append(tosses);

  const std::vector<std::string> seed1 = Messages(script, 1);
  // This must be fatal, since the iterators below reach ten places into the vector.
  ASSERT_EQ(seed1.size(), 20u);
  const std::vector<std::string> first(seed1.begin(), seed1.begin() + 10);
  const std::vector<std::string> second(seed1.begin() + 10, seed1.end());
  EXPECT_EQ(first, second);
  EXPECT_EQ(Messages(script, 1), seed1);
  // Two unrelated series of ten even tosses agree about once in 1024, but with fixed seeds the
  // outcome is the same on every run of the test.
  EXPECT_NE(Messages(script, 2), seed1);
}

TEST_F(ConversationRunTest, TheListenerHearsEachUtteranceWithItsScans) {
  struct Heard {
    std::size_t line;
    std::string text;
    std::vector<DataFile> scanned;  // the files of the cycle's scans
    bool chosen;                    // by the last scan
    bool stored;                    // SPC.data holds the pet by then
  };
  std::vector<Heard> heard;
  // The listener reads SPC.data while the script is still running, so stored shows whether the
  // value had reached the file by the time of that utterance.
  const UtteranceListener listener = [&](const Utterance& u) {
    Heard h{u.step.line, std::string(u.text), {}, false, false};
    for (const ReplyTrace& scan : u.scans) h.scanned.push_back(scan.brain);
    // A starter is spoken without any scan, and back() on an empty vector is undefined, so chosen
    // stays false for it.
    if (!u.scans.empty()) h.chosen = u.scans.back().choice.chosen;
    h.stored = data_.Read(DataFile::kSpecials).find("|PET|>|Rex|") !=
               std::string::npos;
    heard.push_back(std::move(h));
  };
  const ConversationScript script = ParseConversation(
      "t.conv",
      "< Hello*\n> do you like tea\n> perhaps\n/idle\n> my pet is rex\n");
  ASSERT_TRUE(script.problems.empty());
  EXPECT_TRUE(
      RunConversation("t.conv", script.steps, data_.folder(), 1, listener)
          .empty());

  using enum DataFile;
  // The script has five steps but four utterances: the opening line is checked, yet the listener
  // is not called for it.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].line, 2u);
  EXPECT_EQ(heard[0].text, "Do you?");
  EXPECT_EQ(heard[0].scanned, std::vector<DataFile>{kBrain});
  // No answer to the question: the retry scans the ordinary brain too.
  EXPECT_EQ(heard[1].text, "Pardon?");
  EXPECT_EQ(heard[1].scanned, (std::vector<DataFile>{kFollowUpBrain, kBrain}));
  EXPECT_FALSE(heard[1].chosen);
  EXPECT_EQ(heard[2].text, "Nice weather, Sam?");
  EXPECT_TRUE(heard[2].scanned.empty());
  EXPECT_EQ(heard[3].text, "Noted: Rex.");
  EXPECT_TRUE(heard[3].chosen);
  EXPECT_TRUE(heard[3].stored);
  EXPECT_FALSE(heard[2].stored);
}

}  // namespace
}  // namespace ondri::check
