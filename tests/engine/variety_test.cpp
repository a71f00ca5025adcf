#include "engine/variety.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/chat_session.h"
#include "engine/engine.h"
#include "engine/std_platform.h"
#include "tests/support/engine_peer.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_data_folder.h"

namespace ondri {
namespace {

using testing::FixedClock;
using testing::RecordingTimer;
using testing::ScriptedRandom;
using testing::TempDataFolder;

TEST(VarietyDepthTest, OnlyAWholeNumberInRangeTurnsItOn) {
  const struct {
    const char* value;
    std::size_t depth;
  } kCases[] = {{"4", 4},    {" 12 ", 12}, {"100", 100}, {"", 0},
                {"0", 0},    {"101", 0},   {"-3", 0},    {"4 replies", 0},
                {"four", 0}, {"+4", 0},    {"3.5", 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(VarietyDepth(c.value), c.depth) << '"' << c.value << '"';
  }
}

TEST(RecentChoicesTest, AgesCountFromTheLatestWithinTheDepth) {
  RecentChoices recent;
  for (const char* key : {"a", "b", "c", "b"}) recent.Remember(key, 3);
  EXPECT_EQ(recent.Age("b", 3), 1u);
  EXPECT_EQ(recent.Age("c", 3), 2u);
  EXPECT_EQ(recent.Age("a", 3), 0u);  // forgotten beyond the depth
  EXPECT_EQ(recent.Age("c", 1), 0u);  // a smaller depth looks less far back
}

// Over many seeded draws, options chosen lately never come and the others
// come equally often.
TEST(ChooseFreshTest, PassesOverRecentOnesAndStaysUniformAmongTheRest) {
  RecentChoices recent;
  recent.Remember("b", 4);
  recent.Remember("d", 4);
  const std::vector<std::string_view> keys = {"a", "b", "c", "d", "e"};
  SharedRandom random(2024);
  std::map<std::size_t, int> counts;
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    const FreshChoice choice = ChooseFresh(keys, recent, 4, random);
    ++counts[choice.index];
    EXPECT_EQ(choice.passed_over, (std::vector<std::size_t>{1, 3}));
  }
  EXPECT_EQ(counts.count(1), 0u);
  EXPECT_EQ(counts.count(3), 0u);
  for (const std::size_t fresh : {0u, 2u, 4u}) {
    // 1/3 each; the standard deviation is about 82 draws.
    EXPECT_NEAR(counts[fresh], kDraws / 3, 400) << fresh;
  }
}

TEST(ChooseFreshTest, WhenAllWereChosenLatelyTheOldestIsTakenWithoutADraw) {
  RecentChoices recent;
  for (const char* key : {"a", "c", "b"}) recent.Remember(key, 5);
  const std::vector<std::string_view> keys = {"a", "b", "c"};
  ScriptedRandom random;
  const FreshChoice choice = ChooseFresh(keys, recent, 5, random);
  EXPECT_EQ(choice.index, 0u);
  EXPECT_TRUE(choice.all_recent);
  EXPECT_EQ(choice.passed_over, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(random.draw_count, 0);
  // A single option left is taken without a draw too.
  const std::vector<std::string_view> two = {"b", "z"};
  EXPECT_EQ(ChooseFresh(two, recent, 5, random).index, 1u);
  EXPECT_EQ(random.draw_count, 0);
}

class VarietyEngineTest : public ::testing::Test {
 protected:
  void Knowledge(std::string_view specials) {
    data_.Write(DataFile::kSpecials, specials);
    ASSERT_TRUE(session_.Start());
  }

  TempDataFolder data_;
  RecordingTimer timer_;
  FixedClock clock_;
  SharedRandom random_{7};
  // Started as a run starts, so that the idle interval takes its draw.
  ChatSession session_{data_.folder(), {timer_, clock_, random_}};
  Engine& engine_ = ChatSessionTestPeer::EngineOf(session_);
};

// Four equal lines, the latest one remembered: a reply never repeats the
// one before it, and each of the other three follows it a third of the
// time. A better line is no tie and always answers.
TEST_F(VarietyEngineTest, EqualLinesChosenLatelyArePassedOver) {
  data_.Write(DataFile::kBrain,
              "|HI|>|a|\r\n|HI|>|b|\r\n|HI|>|c|\r\n|HI|>|d|\r\n"
              "|*|>|any|\r\n|THANKS|>|welcome|\r\n");
  Knowledge("|VARIETY|>|1|\r\n");
  std::map<std::pair<std::string, std::string>, int> follows;
  std::string previous = engine_.GetReply("hi");
  constexpr int kReplies = 6000;
  for (int i = 0; i < kReplies; ++i) {
    const std::string reply = engine_.GetReply("hi");
    ASSERT_NE(reply, previous);
    ++follows[{previous, reply}];
    previous = reply;
  }
  EXPECT_EQ(follows.size(), 12u);  // every ordered pair of different lines
  for (const auto& [pair, count] : follows) {
    // Each line comes after another a quarter of the time, and is followed
    // by each of the other three a third of that.
    EXPECT_NEAR(count, kReplies / 12, 120) << pair.first << pair.second;
  }
  EXPECT_EQ(engine_.GetReply("thanks"), "welcome");
  EXPECT_EQ(engine_.GetReply("thanks"), "welcome");
}

// With two equal lines and more remembered, the two take turns: when both
// were said lately the one said longest ago comes back.
TEST_F(VarietyEngineTest, TwoEqualLinesTakeTurns) {
  data_.Write(DataFile::kBrain, "|HI|>|a|\r\n|HI|>|b|\r\n");
  Knowledge("|VARIETY|>|5|\r\n");
  const std::string first = engine_.GetReply("hi");
  const std::string second = engine_.GetReply("hi");
  ASSERT_NE(first, second);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(engine_.GetReply("hi"), i % 2 == 0 ? first : second);
  }
}

// Without a valid VARIETY the ties are drawn as the scan always drew them,
// and with it too until a draw falls on the line said just before: then
// the other line is taken, without a second draw.
TEST(VarietyOffTest, TiesAreDrawnAsBeforeUnlessTheyRepeat) {
  const struct {
    const char* specials;
    const char* second;
  } kCases[] = {
      {"", "b"},
      {"|VARIETY|>|0|\r\n", "b"},
      {"|VARIETY|>|some|\r\n", "b"},
      {"|VARIETY|>|3|\r\n", "a"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.specials);
    TempDataFolder data;
    RecordingTimer timer;
    FixedClock clock;
    // The idle interval, then one tie draw a reply: the second line wins.
    ScriptedRandom random({0.0, 0.25, 0.25});
    ChatSession session(data.folder(), {timer, clock, random});
    Engine& engine = ChatSessionTestPeer::EngineOf(session);
    data.Write(DataFile::kBrain, "|HI|>|a|\r\n|HI|>|b|\r\n");
    data.Write(DataFile::kSpecials, c.specials);
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(engine.GetReply("hi"), "b");
    EXPECT_EQ(engine.GetReply("hi"), c.second);
    EXPECT_EQ(random.draw_count, 3);
  }
}

// Three starters, two remembered: each starter differs from the two before
// it, so they come round in turn once the first three are out.
TEST_F(VarietyEngineTest, StartersChosenLatelyAreNotDrawnAgain) {
  data_.Write(DataFile::kStarters, "|one|>||\r\n|two|>||\r\n|three|>||\r\n");
  Knowledge("|VARIETY|>|2|\r\n");
  std::vector<std::string> said;
  for (int i = 0; i < 12; ++i) said.push_back(engine_.GetStarter());
  for (std::size_t i = 2; i < said.size(); ++i) {
    EXPECT_NE(said[i], said[i - 1]);
    EXPECT_NE(said[i], said[i - 2]);
  }
}

// A starter asked for by its number counts as said.
TEST_F(VarietyEngineTest, AStarterAskedForIsRemembered) {
  data_.Write(DataFile::kStarters, "|one|>||\r\n|two|>||\r\n");
  Knowledge("|VARIETY|>|1|\r\n");
  for (int i = 0; i < 20; ++i) {
    const std::string asked = engine_.GetStarter(1);
    EXPECT_NE(engine_.GetStarter(), asked);
  }
}

// Starters draw uniformly among those left: four starters, one remembered.
TEST_F(VarietyEngineTest, StarterDrawIsUniformAmongThoseLeft) {
  data_.Write(DataFile::kStarters,
              "|one|>||\r\n|two|>||\r\n|three|>||\r\n|four|>||\r\n");
  Knowledge("|VARIETY|>|1|\r\n");
  std::map<std::string, int> counts;
  std::string previous = engine_.GetStarter();
  constexpr int kStarters = 6000;
  for (int i = 0; i < kStarters; ++i) {
    const std::string starter = engine_.GetStarter();
    ASSERT_NE(starter, previous);
    ++counts[starter];
    previous = starter;
  }
  ASSERT_EQ(counts.size(), 4u);
  for (const auto& [starter, count] : counts) {
    EXPECT_NEAR(count, kStarters / 4, 150) << starter;
  }
}

}  // namespace
}  // namespace ondri
