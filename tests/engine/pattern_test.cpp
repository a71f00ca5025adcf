#include "engine/pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "knowledge/text.h"

namespace ondri {
namespace {

struct Case {
  const char* pattern;
  const char* cased;  // S is its trimmed, upper-cased form
  Score score;
  Captures captures;
};

void ExpectMatches(const Case& c) {
  SCOPED_TRACE(std::string("pattern '") + c.pattern + "' sentence '" + c.cased +
               "'");
  Captures captures = {"stale"};
  const std::string s = ToUpper(TrimSpaces(c.cased));
  EXPECT_EQ(MatchPattern(s, c.pattern, c.cased, captures), c.score);
  EXPECT_EQ(captures, c.captures);
}

TEST(MatchPatternTest, ShortFormsCutTheWorkedExamples) {
  const Case kCases[] = {
      {"|*|", "Hello there", 1, {"Hello there"}},
      {"|HELLO|", "Hello", kExact, {""}},
      {"|HELLO|", "Hello there", 0, {""}},
      {"|MY NAME IS |*|", "My name is Bob", 11, {"Bob", "Bob"}},
      {"|*| IS MY NAME|", "Bob is my name", 11, {"Bob", "Bob"}},
      {"|*|LIKE|*|",
       "I like green tea",
       4,
       {"I  green tea", "I ", " green tea"}},
      {"|*| AND |*|",
       "cats and dogs and mice",
       5,
       {"catsdogs and mice", "cats", "dogs and mice"}},
      {"|I AM |*| YEARS OLD|", "I am 42 years old", 15, {"42", "42"}},
      {"|I LIKE |*|S|", "I like glass", 8, {"glas", "glas"}},
  };
  for (const Case& c : kCases) ExpectMatches(c);
}

TEST(MatchPatternTest, EdgesOfTheShortForms) {
  const Case kCases[] = {
      // Text outside the outer bars is ignored.
      {"HI|HELLO|THERE", "hello", kExact, {""}},
      // Spaces around the asterisk make it literal text.
      {"| * |", " * ", 0, {""}},
      // Adjacent literal pieces join into one literal.
      {"|HELLO |THERE|", "hello there", kExact, {""}},
      // Doubled wildcard pieces are literal text to the short forms.
      {"|*|*|", "**", kExact, {""}},
      {"|*|*|", "anything", 0, {""}},
      {"|*|*|HELLO|", "x hello", 0, {""}},
      // A prefix matches its own literal; a suffix does not.
      {"|HELLO|*|", "HELLO", 5, {"", ""}},
      {"|*|HELLO|", "HELLO", 0, {""}},
      {"|*|HELLO|", "Oh hello", 5, {"Oh ", "Oh "}},
      // Bracket literals must not overlap.
      {"|HA|*|AH|", "HAH", 0, {""}},
      {"|HA|*|AH|", "HAAH", 4, {"", ""}},
      // The cased sentence is trimmed before captures are cut.
      {"|I LIKE |*|", "I like cats ", 7, {"cats", "cats"}},
      {"|*|", "I like cats ", 1, {"I like cats"}},
      // Literals longer than the sentence.
      {"|HELLO THERE|*|", "hello", 0, {""}},
      {"|*|LONGER THAN IT|*|", "short", 0, {""}},
      // One-character literals score like the lone wildcard.
      {"|A|*|", "a b", 1, {" b", " b"}},
      // All-empty literals never match, the exact form included.
      {"||", "", 0, {""}},
      {"|||", "", 0, {""}},
      {"||*|", "x", 0, {""}},
      {"|*||*|", "x", 0, {""}},
      {"||*||", "x", 0, {""}},
  };
  for (const Case& c : kCases) ExpectMatches(c);
}

TEST(MatchPatternTest, TooFewBarsLeaveCapturesAlone) {
  for (const char* pattern : {"HELLO", "|HELLO", "HELLO|", ""}) {
    Captures captures = {"kept", "as is"};
    EXPECT_EQ(MatchPattern("HELLO", pattern, "hello", captures), 0) << pattern;
    EXPECT_EQ(captures, (Captures{"kept", "as is"})) << pattern;
  }
}

TEST(MatchPatternTest, GeneralWalkWorkedExamples) {
  const Case kCases[] = {
      {"|*|MY|*|IS|*|",
       "Oh my dog is Rex",
       4,
       {"Oh  dog  Rex", "Oh ", " dog ", " Rex"}},
      {"|WHAT IS |*| PLUS |*|", "What is 2 plus 3", 14, {"23", "2", "3"}},
      {"|*|I LIKE |*| AND |*| TOO|",
       "Well I like tea and cake too",
       16,
       {"Well teacake", "Well ", "tea", "cake"}},
      {"|*|I |*|LOVE|YOU|",
       "I love all of you",
       9,
       {" all of ", "", "", " all of "}},
      {"|*|I |*|LOVE|YOU|", "I love you", 9, {" ", "", "", " "}},
      {"|*|*|HELLO|*|",
       "Hello and hello again",
       5,
       {" and  again", "", " and ", " again"}},
      // A literal, a wildcard run and a literal: neither short form.
      {"|I |*|*| AM|", "I really am", 5, {"really", "really"}},
  };
  for (const Case& c : kCases) ExpectMatches(c);
}

TEST(MatchPatternTest, GeneralWalkFailures) {
  struct Failure {
    const char* pattern;
    const char* cased;
  };
  const Failure kCases[] = {
      // The remaining text must end with the last literal.
      {"|*|I LIKE |*| AND |*| TOO|", "Well I like tea and cake too much"},
      // A single literal between runs must occur twice.
      {"|*|*|HELLO|*|", "Hello there"},
      // Without a leading wildcard the first literal starts the sentence.
      {"|WHAT IS |*| PLUS |*|", "So what is 2 plus 3"},
      // A middle literal that is missing.
      {"|*|MY|*|IS|*|", "Oh my dog was Rex"},
      // Only empty literals.
      {"|*||*||*|", "anything"},
  };
  for (const Failure& c : kCases) {
    Captures captures;
    EXPECT_EQ(MatchPattern(ToUpper(c.cased), c.pattern, c.cased, captures), 0)
        << c.pattern << " / " << c.cased;
  }
}

// Upper-casing keeps every byte position, so captures cut from the
// upper-cased sentence fit the cased one; the score counts bytes.
TEST(MatchPatternTest, UpperCasedLettersBeyondAsciiCutAtTheSamePositions) {
  const Case kCases[] = {
      {"|J'AIME LE |*|",
       "J'aime le café crème",
       10,
       {"café crème", "café crème"}},
      {"|EU ȘTIU CĂ |*|",
       "Eu știu că ții la ea",
       13,
       {"ții la ea", "ții la ea"}},
      {"|MƏN |*|", "Mən çay içirəm", 5, {"çay içirəm", "çay içirəm"}},
      // ạ has a three-byte upper case, and stays as it is.
      {"|CÁM ƠN BạN|", "cám ơn bạn", kExact, {""}},
      {"|*| ԵՄ ԹԵՅ|", "ես սիրում եմ թեյ", 12, {"ես սիրում", "ես սիրում"}},
  };
  for (const Case& c : kCases) ExpectMatches(c);
}

// A pattern longer than 32767 literal characters once wrapped into a
// negative score, which the brain scan would read as an exact match.
TEST(MatchPatternTest, HugeLiteralCountStaysPositive) {
  const std::string literal(40000, 'A');
  const std::string sentence = literal + " B";
  Captures captures;
  EXPECT_EQ(MatchPattern(sentence, "|" + literal + "|*|", sentence, captures),
            40000);
  // The same through the general walk.
  EXPECT_EQ(
      MatchPattern(sentence, "|" + literal + "|*|*|B|", sentence, captures),
      40001);
  EXPECT_EQ(captures, (Captures{" ", " "}));
}

TEST(MatchGeneralTest, ReadsThePatternByItsOwnRules) {
  // The general walk treats '|*|HELLO|' (a short form to MatchPattern) as a
  // leading wildcard before a single literal, which must occur twice.
  Captures captures;
  EXPECT_EQ(MatchGeneral("HELLO HELLO", "|*|HELLO|", "hello hello", captures),
            5);
  EXPECT_EQ(captures, (Captures{" ", "", " "}));
  EXPECT_EQ(MatchGeneral("OH HELLO", "|*|HELLO|", "oh hello", captures), 0);
}

}  // namespace
}  // namespace ondri
