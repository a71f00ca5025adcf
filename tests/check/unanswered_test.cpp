/*
 * Checks how logged sentences are replayed and those without an answer are grouped for a report.
 * FindUnanswered gets the sentences and a callback that says whether a text is answered;
 * FormatUnanswered turns the result into lines. A fake brain serves as the callback and counts its
 * calls, which lets the tests check the number of replays too.
 */
#include "tools/check/unanswered.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ondri::check {
namespace {

using Groups = std::vector<UnansweredGroup>;

// Answers what it is told to; counts how often each text is asked.
struct FakeBrain {
  // std::less<> lets the set be searched with a string_view without building a string first.
  std::set<std::string, std::less<>> known;
  std::map<std::string, int, std::less<>> asked;

  AnswerTest Test() {
    // The callback holds a pointer to this brain, which must outlive it.
    return [this](std::string_view sentence) {
      ++asked[std::string(sentence)];
      return known.contains(sentence);
    };
  }
};

TEST(UnansweredTest, GroupsCountedMostFrequentFirstThenAlphabetically) {
  FakeBrain brain{{"hello", "how are you"}, {}};
  const std::vector<std::string> sentences = {
      "what is a zebra",  "hello",       "Zebra?",
      "What is a zebra ", "how are you", "zebra?",
      " WHAT IS A ZEBRA", "apples",      "hello",
      "ZEBRA?",           "   ",         "",
  };
  const UnansweredReport report = FindUnanswered(sentences, brain.Test());
  // Case and outer spaces are ignored when grouping, and the first spelling is shown. Both leading
  // groups have 3, and "what" precedes "Zebra?" because the order ignores case too; by bytes the
  // capital Z would come first.
  EXPECT_EQ(report.groups,
            (Groups{{"what is a zebra", 3}, {"Zebra?", 3}, {"apples", 1}}));
  EXPECT_EQ(report.sentences, 10u);  // the blank ones left out
  // Three and three and one; the other three of the ten are "hello" twice and "how are you".
  EXPECT_EQ(report.unanswered, 7u);
  // Each distinct text is replayed once; blank ones never.
  EXPECT_EQ(brain.asked.at("hello"), 1);
  EXPECT_EQ(brain.asked.at("zebra?"), 1);
  // Replays go by exact text and not by group: ten sentences less the repeated "hello" make nine.
  EXPECT_EQ(brain.asked.size(), 9u);
}

TEST(UnansweredTest, AnsweredSentencesAreNotListed) {
  FakeBrain brain{{"hello"}, {}};
  const std::vector<std::string> sentences = {"hello", "hello"};
  const UnansweredReport report = FindUnanswered(sentences, brain.Test());
  EXPECT_TRUE(report.groups.empty());
  EXPECT_EQ(report.unanswered, 0u);
  EXPECT_EQ(report.sentences, 2u);
}

TEST(UnansweredTest, FormatsOneGroupALineThenTheSummary) {
  UnansweredReport report;
  report.groups = {{"what is a zebra", 12}, {"apples", 1}};
  report.sentences = 40;
  report.unanswered = 13;
  EXPECT_EQ(
      FormatUnanswered(report),
      (std::vector<std::string>{"12  what is a zebra", "1  apples",
                                "13 of 40 sentences unanswered, 2 different"}));
  // The fields are groups, sentences and unanswered, in that order. The noun follows the total, so
  // 1 gives "sentence".
  EXPECT_EQ(
      FormatUnanswered({{}, 1, 0}),
      std::vector<std::string>{"0 of 1 sentence unanswered, 0 different"});
}

}  // namespace
}  // namespace ondri::check
