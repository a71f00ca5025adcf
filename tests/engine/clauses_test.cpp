#include "engine/clauses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_data_folder.h"

namespace ondri {
namespace {

using testing::FixedClock;
using testing::RecordingTimer;
using testing::ScriptedRandom;
using testing::TempDataFolder;

using Parts = std::vector<std::string_view>;

TEST(ClauseRuleTest, ValuesNameTheCuts) {
  const struct {
    const char* value;
    std::optional<ClauseRule> rule;
  } kCases[] = {
      {"sentences", ClauseRule{.sentences = true}},
      {" Sentences, COMMAS ", ClauseRule{.sentences = true, .commas = true}},
      {"but and", ClauseRule{.but = true, .and_word = true}},
      {"", ClauseRule{}},
      {"sentences semicolons", std::nullopt},
      {"sentence", std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ParseClauseRule(c.value), c.rule) << '"' << c.value << '"';
  }
}

TEST(CutClausesTest, CutsWhereTheRuleSays) {
  const ClauseRule sentences{.sentences = true};
  const ClauseRule all{
      .sentences = true, .commas = true, .but = true, .and_word = true};
  const struct {
    const char* sentence;
    ClauseRule rule;
    Parts parts;
  } kCases[] = {
      {"thanks. my son is busy", sentences, {"thanks.", "my son is busy"}},
      {"what?! no way... ok", sentences, {"what?!", "no way...", "ok"}},
      // No space after the mark: a number or a word, not a cut.
      {"it costs 3.50.", sentences, {"it costs 3.50."}},
      {"well, ok", sentences, {"well, ok"}},
      {"well, ok; fine", all, {"well,", "ok;", "fine"}},
      {"i love them but they tire me",
       all,
       {"i love them", "but they tire me"}},
      {"tea AND cake", all, {"tea", "AND cake"}},
      // Only whole words, and never at the very start or end.
      {"but butter and sandy", all, {"but butter", "and sandy"}},
      {"tea and", all, {"tea and"}},
      {"  . hi.  ", sentences, {"  . hi.  "}},
      {"hi.  there  ", sentences, {"hi.", "there"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CutClauses(c.sentence, c.rule), c.parts) << c.sentence;
  }
}

class ClausesEngineTest : public ::testing::Test {
 protected:
  ClausesEngineTest() {
    data_.Write(DataFile::kBrain,
                "|*|THANK YOU|*|>|You are welcome.|\r\n"
                "|MY SON IS |*|>|Your son is |*|?|\r\n"
                "|OK|>|Just ok?|\r\n"
                "|*|>|Go on.|\r\n"
                "|I LIKE |*|>||SET_1:LIKES|You like |*|.|\r\n"
                "|*|LOVE THEM|*|WEAR ME OUT|*|>|Love and tiredness.|\r\n"
                "|HOW ARE YOU|>|Fine.|\r\n");
  }
  void Specials(std::string_view clauses) {
    data_.Write(DataFile::kSpecials, "|LIKES|>||\r\n" + std::string(clauses));
    ASSERT_TRUE(engine_.InitEngine());
  }

  TempDataFolder data_;
  FixedClock clock_;
  ScriptedRandom random_;
  Engine engine_{data_.folder(), {clock_, random_}};
};

TEST_F(ClausesEngineTest, TheLastTellingPartAnswers) {
  Specials("|CLAUSES|>|sentences commas but|\r\n");
  const struct {
    const char* sentence;
    const char* reply;
    const char* likes;  // the stored value after the reply
  } kCases[] = {
      {"they are well, thank you. my son is Very Busy.",
       "Your son is Very Busy?", ""},
      // The echo and the stored value come from the part alone.
      {"ok. i like Earl Grey", "You like Earl Grey.", "Earl Grey"},
      // The later part answers, though an earlier one fits a longer line.
      {"my son is Tom. i like cocoa", "You like cocoa.", "cocoa"},
      // "ok" tells nothing: the part before it answers.
      {"i like tea. ok", "You like tea.", "tea"},
      // A line for the whole sentence fits it better than any part.
      {"i love them but they wear me out", "Love and tiredness.", "tea"},
      {"how are you", "Fine.", "tea"},
      {"thank you. how are you?", "Fine.", "tea"},
      // No part says more than a catch-all: the whole sentence answers.
      {"hmm. well", "Go on.", "tea"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sentence);
    EXPECT_EQ(engine_.GetReply(c.sentence), c.reply);
    EXPECT_EQ(engine_.StoredValue("LIKES"), c.likes);
  }
  // The log keeps each sentence as typed.
  EXPECT_NE(data_.Read(DataFile::kLog)
                .find("QUESTION |they are well, thank you. my son is Very "
                      "Busy.|"),
            std::string::npos);
}

TEST_F(ClausesEngineTest, WithoutTheRecordTheWholeSentenceAnswers) {
  for (const char* clauses :
       {"", "|CLAUSES|>||\r\n", "|CLAUSES|>|paragraphs|\r\n"}) {
    SCOPED_TRACE(clauses);
    Specials(clauses);
    EXPECT_EQ(engine_.GetReply("they are well, thank you. my son is busy"),
              "You are welcome.");
  }
}

// An answer no follow-up line takes is handed on to the ordinary brain
// with its parts.
TEST_F(ClausesEngineTest, TheRetryMatchesTheParts) {
  data_.Write(DataFile::kBrain,
              "|ASK|>|Tell me.|>|*|\r\n"
              "|*|THANK YOU|*|>|You are welcome.|\r\n"
              "|MY SON IS |*|>|Your son is |*|?|\r\n");
  data_.Write(DataFile::kFollowUpBrain, "NAME|*|>|never|\r\n");
  Specials("|CLAUSES|>|sentences|\r\n");
  EXPECT_EQ(engine_.GetReply("ask"), "Tell me.");
  EXPECT_EQ(engine_.GetReply("thank you. my son is Tom"), "Your son is Tom?");
}

}  // namespace
}  // namespace ondri
