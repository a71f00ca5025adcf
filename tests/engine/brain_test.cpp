#include "engine/brain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/std_platform.h"
#include "knowledge/text.h"
#include "tests/support/fake_platform.h"

namespace ondri {
namespace {

using testing::ScriptedRandom;

struct Scan {
  BrainChoice choice;
  Captures captures;
};

Scan ScanOf(std::string_view brain, std::string_view cased,
            RandomSource& random, FollowUpMode mode = FollowUpMode::kOrdinary,
            std::vector<std::string> expected = {}) {
  Scan scan;
  scan.captures = {"left over"};
  const std::string normalised = ToUpper(TrimSpaces(cased));
  scan.choice = ScanBrain(brain, normalised, cased, mode, expected, random,
                          scan.captures);
  return scan;
}

// Lines scoring 3, 3, 5, 5: the tie counter is not reset by the better line,
// so the second 5 is drawn with n = 3.
TEST(ScanBrainTest, TieCounterRunsAcrossTheWholeScan) {
  const std::string brain =
      "|ABC|*|>|first three|\r\n"
      "|ABC|*|>|second three|\r\n"
      "|ABCDE|*|>|first five|\r\n"
      "|ABCDE|*|>|second five|\r\n";
  struct Case {
    double second_three_draw;
    double second_five_draw;
    const char* reply;
  };
  const Case kCases[] = {
      {0.4, 0.4, "|first five|"},    // 0.4 * 3 >= 1: n = 3, not 2
      {0.4, 0.33, "|second five|"},  // 0.33 * 3 < 1
      {0.9, 0.9, "|first five|"},
  };
  for (const Case& c : kCases) {
    ScriptedRandom random({c.second_three_draw, c.second_five_draw});
    const Scan scan = ScanOf(brain, "abcde fg", random);
    EXPECT_EQ(scan.choice.reply, c.reply);
    EXPECT_EQ(scan.choice.score, 5);
    EXPECT_EQ(scan.choice.ties, 3u);
    EXPECT_EQ(random.reseed_count, 2);  // reseeded before each tie draw
  }
}

// Asked for the equal lines, the scan draws as ever and also hands back
// every line of the best score with its captures, whichever it took.
TEST(ScanBrainTest, EqualLinesAreHandedBackBesideTheDraw) {
  const std::string brain =
      "|ABC|*|>|first three|\r\n"
      "|ABC|*|>|second three|\r\n"
      "|ABCDE|*|>|first five|>|X|\r\n"
      "|*|>|one|\r\n"
      "|*|DE FG|>|second five|\r\n";
  const struct {
    double second_five_draw;
    const char* reply;
  } kCases[] = {{0.9, "|first five|"}, {0.1, "|second five|"}};
  for (const auto& c : kCases) {
    ScriptedRandom random({0.9, c.second_five_draw});
    Captures captures;
    std::vector<EqualLine> equals = {{9, "stale", "", {}}};
    const BrainChoice choice =
        ScanBrain(brain, "ABCDE FG", "abcde fg", FollowUpMode::kOrdinary, {},
                  random, captures, &equals);
    EXPECT_EQ(random.draw_count, 2);
    EXPECT_EQ(choice.reply, c.reply);
    ASSERT_EQ(equals.size(), 2u);
    EXPECT_EQ(equals[0].line_number, 3u);
    EXPECT_EQ(equals[0].follow_up, "|X|");
    EXPECT_EQ(equals[0].captures, (Captures{" fg", " fg"}));
    EXPECT_EQ(equals[1].line_number, 5u);
    EXPECT_EQ(equals[1].reply, "|second five|");
    EXPECT_EQ(equals[1].captures, (Captures{"abc", "abc"}));
  }
}

// A paste gets a byte-pair index that rules literals out: a literal whose
// pairs occur only at the very start or end must still be found, and one
// whose pair is missing must not.
TEST(ScanBrainTest, LongSentencesFindLiteralsAtTheirEdges) {
  const std::string middle(300, 'a');
  const struct {
    std::string sentence;
    std::size_t line;
  } kCases[] = {
      {"xy " + middle, 1},
      {middle + " qz", 2},
      {middle, 3},
  };
  const std::string brain = "|*|XY|*|>|1|\n|*|QZ|*|>|2|\n|*|>|3|\n";
  for (const auto& c : kCases) {
    ScriptedRandom random;
    const Scan scan = ScanOf(brain, c.sentence, random);
    EXPECT_EQ(scan.choice.line_number, c.line) << c.sentence.substr(0, 4);
  }
}

TEST(ScanBrainTest, ExactMatchesRankAboveEveryScore) {
  struct Case {
    const char* brain;
    std::deque<double> draws;
    const char* reply;
    int draws_used;
  };
  const Case kCases[] = {
      // An exact match after a positive score replaces it with no draw.
      {"|HELLO|*|>|prefix|\r|HELLO|>|exact|\r", {}, "|exact|", 0},
      // A positive score after an exact match never replaces it.
      {"|HELLO|>|exact|\r|HELLO|*|>|prefix|\r|*|>|any|\r", {}, "|exact|", 0},
      // Two exact matches tie like any equal scores.
      {"|HELLO|>|one|\r|HELLO|>|two|\r", {0.49}, "|two|", 1},
      {"|HELLO|>|one|\r|HELLO|>|two|\r", {0.5}, "|one|", 1},
  };
  for (const Case& c : kCases) {
    ScriptedRandom random(c.draws, 0.99);
    const Scan scan = ScanOf(c.brain, "Hello", random);
    EXPECT_TRUE(scan.choice.chosen);
    EXPECT_EQ(scan.choice.reply, c.reply) << c.brain;
    EXPECT_EQ(random.draw_count, c.draws_used) << c.brain;
  }
}

TEST(ScanBrainTest, NoMatchLeavesNothingChosenAndNoCaptures) {
  ScriptedRandom random;
  const Scan scan =
      ScanOf("|BYE|>|Bye.|>|X|\r\n|*|GOOD|*|>|Good.|\r\nno bar>|x|\r\n",
             "hello", random);
  EXPECT_FALSE(scan.choice.chosen);
  EXPECT_EQ(scan.choice.reply, "");
  EXPECT_EQ(scan.choice.follow_up, "");
  EXPECT_TRUE(scan.captures.empty());
  ScriptedRandom random2;
  EXPECT_FALSE(ScanOf("", "hello", random2).choice.chosen);
}

TEST(ScanBrainTest, CutsFieldsAsTheLineHasThem) {
  struct Case {
    const char* brain;
    const char* reply;
    const char* follow_up;
  };
  const Case kCases[] = {
      // Spaces at both ends go; inner spaces and case stay; the pattern is
      // upper-cased before matching.
      {"   |hello|   >   |Hi  There|  \r", "|Hi  There|", ""},
      {"|HELLO|>|Hi|>  |name|  \r", "|Hi|", "|name|"},
      // Four fields: no follow-up, the reply still stands.
      {"|HELLO|>|Hi there|>|X|>more\r", "|Hi there|", ""},
      // A better line without a follow-up clears the earlier one's.
      {"|*|>|any|>|NAME|\r|HELLO|>|exact|\r", "|exact|", ""},
      // A line without ">" is passed over.
      {"|HELLO|\r|HELLO|>|ok|\r", "|ok|", ""},
  };
  for (const Case& c : kCases) {
    ScriptedRandom random;
    const Scan scan = ScanOf(c.brain, "hello", random);
    EXPECT_EQ(scan.choice.reply, c.reply) << c.brain;
    EXPECT_EQ(scan.choice.follow_up, c.follow_up) << c.brain;
  }
}

TEST(ScanBrainTest, KeepsTheCapturesOfTheTakenLine) {
  ScriptedRandom random({0.0});
  const Scan scan =
      ScanOf("|MY NAME IS |*|>|a|\n|*|NAME|*|>|b|\n|MY |*| IS |*|>|c|\n",
             "my name is Bob", random);
  // Scores 11, 4, 7: the first line wins, and its captures are kept though
  // later lines were matched after it.
  EXPECT_EQ(scan.choice.reply, "|a|");
  EXPECT_EQ(scan.captures, (Captures{"Bob", "Bob"}));
  EXPECT_EQ(scan.choice.line_number, 1u);
}

// An empty line is no line at all: it neither scores nor counts as a tie.
TEST(ScanBrainTest, EmptyLinesChangeNothing) {
  const std::string with_gaps = "\r\n|HI|*|>|a|\r\n\r\n\r\n|HI|*|>|b|\r\n\r\n";
  ScriptedRandom random({0.3});
  const Scan scan = ScanOf(with_gaps, "hi you", random);
  EXPECT_EQ(scan.choice.reply, "|b|");
  EXPECT_EQ(scan.choice.ties, 2u);
  EXPECT_EQ(scan.choice.line_number, 5u);  // as an editor numbers it
}

TEST(ScanBrainTest, FollowUpModeScansOnlyExpectedTopics) {
  const std::string brain =
      "AGE|*|>|age line|\r\n"
      "NAME|MY NAME IS |*|>|name line|\r\n"
      "AGE|MY NAME IS BOB|>|exact age|\r\n"
      "*|*|>|star line|\r\n";
  struct Case {
    std::vector<std::string> expected;
    const char* reply;
  };
  const std::vector<Case> kCases = {
      {{"NAME"}, "|name line|"},
      {{"AGE"}, "|exact age|"},
      // The second entry carries its leading space and matches no topic.
      {SetExpectations("|NAME, AGE|"), "|name line|"},
      {{"*"}, "|star line|"},
      {{}, ""},
  };
  for (const Case& c : kCases) {
    ScriptedRandom random;
    const Scan scan = ScanOf(brain, "My name is Bob", random,
                             FollowUpMode::kAwaiting, c.expected);
    EXPECT_EQ(scan.choice.reply, c.reply);
  }
  // Outside follow-up mode every line is eligible, topics and all.
  ScriptedRandom random;
  EXPECT_EQ(ScanOf(brain, "My name is Bob", random).choice.reply,
            "|exact age|");
}

// Patterns are compared upper-cased: a pattern in lower case or with
// two-byte letters matches, whichever form it takes and however long it is.
TEST(ScanBrainTest, MatchesPatternsThatNeedUpperCasing) {
  const std::string long_literal(70, 'a');
  struct Case {
    std::string pattern;
    std::string sentence;
    Score score;
  };
  const Case kCases[] = {
      {"|hello there|", "Hello there", kExact},
      {"|café|", "CAFÉ", kExact},
      {"|*|zoo|", "the Zoo", 3},
      {"|My |*|", "my dog", 3},
      {"|é|*|ô|", "été chaud ô", 4},  // each two bytes long
      {"|*|ж|*|", "a Ж b", 2},
      {"|*|y|*|z|", "x y z", 2},
      {"|" + long_literal + "|", long_literal, kExact},
      {"|*|" + long_literal + "|*|", "x " + long_literal, 70},
  };
  for (const Case& c : kCases) {
    ScriptedRandom random;
    const Scan scan = ScanOf(c.pattern + ">|yes|\r\n", c.sentence, random);
    EXPECT_TRUE(scan.choice.chosen) << c.pattern;
    EXPECT_EQ(scan.choice.score, c.score) << c.pattern;
  }
}

// A line that scores less than the best so far is passed over without a
// draw; one that scores as much is drawn for, before and after better lines.
TEST(ScanBrainTest, DrawsOnlyForLinesThatTie) {
  const std::string brain =
      "|HELLO |*|>|six|\r\n"
      "|HELLO|*|>|five|\r\n"     // below the best
      "|*|O THERE|>|seven|\r\n"  // better
      "|*|THERE|>|five again|\r\n"
      "|*|O THERE|>|seven tie|\r\n"
      "|HELLO THERE|>|exact|\r\n"
      "|HELLO THERE|*|>|eleven|\r\n"  // below an exact match
      "|HELLO |*||>|six again|\r\n"   // a bracket: six
      "|HELLO THERE|>|exact tie|\r\n";
  ScriptedRandom random({0.9, 0.1});
  const Scan scan = ScanOf(brain, "hello there", random);
  EXPECT_EQ(scan.choice.reply, "|exact tie|");
  EXPECT_EQ(scan.choice.ties, 3u);
  EXPECT_EQ(random.draw_count, 2);
  EXPECT_EQ(random.reseed_count, 2);
}

TEST(SetExpectationsTest, CutsTheSecondPieceAtCommas) {
  struct Case {
    const char* field;
    std::vector<std::string> topics;
  };
  const std::vector<Case> kCases = {
      {"|name|", {"NAME"}},
      {"|YES,NO|", {"YES", "NO"}},
      {"|NAME, AGE|", {"NAME", " AGE"}},
      {"|*:CONT|", {"*:CONT"}},
      {"||", {}},
      {"x|A,,B|ignored|", {"A", "", "B"}},
      {"|open", {"OPEN"}},
      {"NAME", {}},  // no bar: no topics
      {"", {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SetExpectations(c.field), c.topics) << c.field;
  }
}

// Several ties fall within one clock tick; a reseed that replaced the state
// with the clock would hand the same draw to each of them.
TEST(ScanBrainTest, TiesAmongThreeExactLinesAreUniform) {
  const std::string brain = "|HI|>|a|\r\n|HI|>|b|\r\n|HI|>|c|\r\n";
  SharedRandom random;
  int wins[3] = {0, 0, 0};
  constexpr int kScans = 3000;
  for (int i = 0; i < kScans; ++i) {
    const Scan scan = ScanOf(brain, "hi", random);
    ++wins[scan.choice.reply[1] - 'a'];
  }
  for (int w : wins) {
    EXPECT_GT(w, kScans / 3 - 150);
    EXPECT_LT(w, kScans / 3 + 150);
  }
}

}  // namespace
}  // namespace ondri
