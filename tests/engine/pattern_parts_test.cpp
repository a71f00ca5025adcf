/*
 * Checks that the functions which take a pattern apart agree with the engine code that reads the
 * same patterns. Each result is compared with a written value and then with what the engine does:
 * PatternTopic against the lines an awaiting ScanBrain accepts, InnerPieces against the score from
 * MatchPattern. A splitting rule changed on one side alone makes a test fail.
 */
#include "engine/pattern_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/pattern.h"
#include "knowledge/text.h"
#include "tests/support/fake_platform.h"

namespace ondri {
namespace {

// The awaiting scan takes a line exactly when its PatternTopic is expected.
TEST(PatternPartsTest, TopicIsWhatTheAwaitingScanCompares) {
  struct Case {
    std::string_view pattern;
    std::string_view topic;
  };
  // The topic is everything before the first bar, with its spaces kept; a leading bar gives an
  // empty topic.
  const Case kCases[] = {
      {"FEELING|*|", "FEELING"},
      {"FEELING |*|", "FEELING "},
      {"*:CONT|*|", "*:CONT"},
      {"|*|", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(PatternTopic(c.pattern), c.topic);
    std::string line(c.pattern);
    line.append(">|taken|");
    testing::ScriptedRandom random;
    Captures captures;
    for (const bool expect_topic : {true, false}) {
      std::string expected(PatternTopic(c.pattern));
      // The pattern's wildcard accepts "GOOD" either way, so only the changed topic can make the
      // scan refuse the line.
      if (!expect_topic) expected.append("X");
      const BrainChoice choice =
          ScanBrain(line, "GOOD", "good", FollowUpMode::kAwaiting,
                    std::vector<std::string>{expected}, random, captures);
      EXPECT_EQ(choice.chosen, expect_topic);
    }
  }
}

// The general walk scores the literal characters of the inner pieces.
TEST(PatternPartsTest, InnerPiecesAreWhatTheMatcherScores) {
  struct Case {
    std::string_view pattern;
    std::vector<std::string_view> pieces;
    std::string_view sentence;
  };
  // The first row scores 1 + 2 + 3 = 6. In the second, T lies outside the bars and adds nothing,
  // leaving 2 + 2 = 4. In the third, X and Y stay separate pieces though they match as "XY".
  const Case kCases[] = {
      {"|A|*|BB|*|CCC|", {"A", "*", "BB", "*", "CCC"}, "A x BB y CCC"},
      {"T|*|DO|*|RE|*|", {"*", "DO", "*", "RE", "*"}, "x DO y RE z"},
      {"|*|X|Y|*|Z|", {"*", "X", "Y", "*", "Z"}, "a XY b Z"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    const std::vector<std::string_view> pieces = InnerPieces(c.pattern);
    EXPECT_EQ(pieces, c.pieces);
    Score literal = 0;
    for (std::string_view piece : pieces) {
      if (piece != kWildcard) literal += static_cast<Score>(piece.size());
    }
    Captures captures;
    const std::string upper = ToUpper(c.sentence);
    EXPECT_EQ(MatchPattern(upper, c.pattern, c.sentence, captures), literal);
  }
}

// Pieces lie between bars, so one bar encloses nothing, while two adjacent bars enclose one empty
// piece.
TEST(PatternPartsTest, FewerThanTwoBarsGiveNoPieces) {
  EXPECT_TRUE(InnerPieces("HELLO").empty());
  EXPECT_TRUE(InnerPieces("|HELLO").empty());
  EXPECT_EQ(InnerPieces("||"), std::vector<std::string_view>{""});
}

}  // namespace
}  // namespace ondri
