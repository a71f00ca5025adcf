/*
 * Checks the helpers that read a brain pattern's structure against the code that acts on it, so
 * the two cannot drift apart. PatternTopic is compared with what ScanBrain accepts in awaiting
 * mode, and InnerPieces with the score MatchPattern gives. The pieces then go through LayoutOf,
 * whose form must fit a sentence that really matches. The last tests compare the two LayoutOf
 * overloads and cover long and barless patterns. The tests share no state, so their order does not
 * matter.
 */
#include "engine/pattern_parts.h"

#include <gtest/gtest.h>

#include <cstdint>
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
  // The topic is the text before the first bar, taken byte for byte: the space in "FEELING "
  // stays. A pattern that opens with a bar has an empty topic, which is still a value the scan can
  // expect.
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
    // Completes the pattern to a whole brain line, such as FEELING|*|>|taken|.
    line.append(">|taken|");
    testing::ScriptedRandom random;
    Captures captures;
    for (const bool expect_topic : {true, false}) {
      std::string expected(PatternTopic(c.pattern));
      // One extra letter, as in FEELINGX, must stop the line from being chosen. Without this half,
      // a scan that ignored the topic would pass.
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
  // Text before the first bar is no piece, so the T of the second pattern adds nothing to the
  // score: DO and RE give 4. Adjacent literals stay separate pieces, yet X and Y match as the
  // joined XY.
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

TEST(PatternPartsTest, FormFollowsTheWildcardRuns) {
  struct Case {
    std::string_view pattern;
    PatternForm form;
    // A sentence the pattern matches, or none when it never matches.
    std::string_view sentence;
  };
  const Case kCases[] = {
      {"|*|", PatternForm::kLone, "ANYTHING"},
      {"|HI|", PatternForm::kExact, "HI"},
      {"|H|I|", PatternForm::kExact, "HI"},
      {"|*|*|", PatternForm::kExact, "**"},
      {"|HI |*|", PatternForm::kPrefix, "HI YOU"},
      {"|*| HI|", PatternForm::kSuffix, "YOU HI"},
      {"|*|HI|*|", PatternForm::kInfix, "OH HI YOU"},
      {"|A |*| B|", PatternForm::kBracket, "A X B"},
      {"|*|*|HI|", PatternForm::kNever, ""},
      {"|HI|*|*|", PatternForm::kNever, ""},
      {"|*|*|HI|*|", PatternForm::kGeneral, "X HI HI Y"},
      {"|A |*|*| B|", PatternForm::kGeneral, "A X B"},
      {"|*|A|*|B|", PatternForm::kGeneral, "XAYB"},
      {"|A|*|B|*|C|", PatternForm::kGeneral, "AXBYC"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    const std::vector<std::string_view> pieces = InnerPieces(c.pattern);
    EXPECT_EQ(LayoutOf(pieces).form, c.form);
    Captures captures;
    const Score score =
        MatchPattern(c.sentence, c.pattern, c.sentence, captures);
    // Compares with zero rather than testing for a positive score, because the exact form has its
    // own marker value, kExact. An empty sentence stands for a pattern that must score 0.
    EXPECT_EQ(score != 0, !c.sentence.empty());
  }
}

// The table the scan reads for short patterns, the walk it falls back to
// and the layout of the pieces themselves agree on every pattern of up to
// eight pieces.
TEST(PatternPartsTest, EveryWayOfReadingTheLayoutAgrees) {
  for (std::size_t pieces = 1; pieces <= 8; ++pieces) {
    // Bit k of star makes piece k a wildcard, so counting up covers each mix: with three pieces,
    // star 5 is binary 101 and gives *, A, *.
    for (std::uint64_t star = 0; star < (std::uint64_t{1} << pieces); ++star) {
      std::vector<std::string_view> texts;
      for (std::size_t k = 0; k < pieces; ++k) {
        texts.push_back(((star >> k) & 1) != 0 ? kWildcard : "A");
      }
      SCOPED_TRACE(::testing::Message() << pieces << " pieces, stars " << star);
      const ShortPatternLayout short_layout = LayoutOf(pieces, star);
      const PatternLayout layout = LayoutOf(texts);
      EXPECT_EQ(short_layout.form, layout.form);
      EXPECT_EQ(short_layout.head.first, layout.head.first);
      EXPECT_EQ(short_layout.head.end, layout.head.end);
      EXPECT_EQ(short_layout.tail.first, layout.tail.first);
      EXPECT_EQ(short_layout.tail.end, layout.tail.end);
      EXPECT_EQ(short_layout.stars, layout.stars);
      EXPECT_EQ(short_layout.leading, layout.leading);
      EXPECT_EQ(short_layout.trailing, layout.trailing);
    }
  }
}

// Past 63 pieces the layout is read piece by piece.
TEST(PatternPartsTest, LongPatternsHaveTheirLayoutToo) {
  // Seventy pieces do not fit a 64-bit star mask. One leading wildcard leaves a single literal
  // run, so the tail is the half-open range from 1 to 70.
  std::vector<std::string_view> pieces(70, "A");
  pieces.front() = kWildcard;
  PatternLayout layout = LayoutOf(pieces);
  EXPECT_EQ(layout.form, PatternForm::kSuffix);
  EXPECT_EQ(layout.tail.first, 1u);
  EXPECT_EQ(layout.tail.end, 70u);
  // Index 65 lies beyond the last bit of a 64-bit mask, so a reading that dropped high pieces
  // would still report a suffix here.
  pieces[65] = kWildcard;
  layout = LayoutOf(pieces);
  EXPECT_EQ(layout.form, PatternForm::kGeneral);
  EXPECT_EQ(layout.stars, 2u);
  EXPECT_TRUE(layout.leading);
  EXPECT_FALSE(layout.trailing);
}

// Two bars with nothing between them do give a piece, an empty one, which differs from having no
// pieces at all.
TEST(PatternPartsTest, FewerThanTwoBarsGiveNoPieces) {
  EXPECT_TRUE(InnerPieces("HELLO").empty());
  EXPECT_TRUE(InnerPieces("|HELLO").empty());
  EXPECT_EQ(InnerPieces("||"), std::vector<std::string_view>{""});
}

}  // namespace
}  // namespace ondri
