#include "engine/kept_brain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/std_platform.h"
#include "knowledge/text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_dir.h"

namespace ondri {
namespace {

using testing::ScriptedRandom;
using testing::TempDir;

std::string ReplyOf(KeptBrain& brain, std::string_view cased) {
  ScriptedRandom random({0.9, 0.9, 0.9});
  Captures captures;
  const std::string normalised = ToUpper(TrimSpaces(cased));
  return brain
      .Scan(normalised, cased, FollowUpMode::kOrdinary, {}, random, captures)
      .reply;
}

// An edit that keeps the file's size and time stamp still counts from the
// next read, and bytes that stay the same are not parsed again.
TEST(KeptBrainTest, EveryReadSeesTheBytesOfTheFile) {
  TempDir dir;
  const std::filesystem::path path =
      dir.Write("BRN.data", "|HELLO|>|one|\r\n|*|CAT|*|>|cat|\r\n");
  KeptBrain brain;
  ASSERT_EQ(brain.Refresh(path), ReadOutcome::kRead);
  EXPECT_EQ(ReplyOf(brain, "hello"), "|one|");
  EXPECT_EQ(ReplyOf(brain, "a cat here"), "|cat|");
  ASSERT_EQ(brain.Refresh(path), ReadOutcome::kRead);
  EXPECT_EQ(brain.parses(), 1u);

  struct Edit {
    std::string brain;
    const char* sentence;
    const char* reply;
  };
  const Edit kEdits[] = {
      // One byte each, the size kept.
      {"|HELLO|>|onE|\r\n|*|CAT|*|>|cat|\r\n", "hello", "|onE|"},
      {"|HELLO|>|onE|\r\n|*|CAR|*|>|cat|\r\n", "a cat here", ""},
      {"|HELLO|>|onE|\r\n|*|CAR|*|>|cat|\r\n", "a car here", "|cat|"},
      {"|HELLO|>|onE|\r\n", "a car here", ""},  // shorter
      {"|HELLO|>|onE|\r\n|*|CAR|*|>|cat|\r\n|*|>|any|\r\n", "xyz", "|any|"},
      {"", "hello", ""},
  };
  for (const Edit& edit : kEdits) {
    const auto stamp = std::filesystem::last_write_time(path);
    dir.Write("BRN.data", edit.brain);
    std::filesystem::last_write_time(path, stamp);
    ASSERT_EQ(brain.Refresh(path), ReadOutcome::kRead);
    EXPECT_EQ(brain.bytes(), edit.brain);
    EXPECT_EQ(ReplyOf(brain, edit.sentence), edit.reply) << edit.brain;
  }
}

TEST(KeptBrainTest, AMissingFileIsEmptyAndAnUnreadableOneFails) {
  TempDir dir;
  const std::filesystem::path path = dir.Write("BRN.data", "|*|>|any|\r\n");
  KeptBrain brain;
  ASSERT_EQ(brain.Refresh(path), ReadOutcome::kRead);
  EXPECT_EQ(ReplyOf(brain, "hi"), "|any|");
  std::filesystem::remove(path);
  EXPECT_EQ(brain.Refresh(path), ReadOutcome::kMissing);
  EXPECT_EQ(ReplyOf(brain, "hi"), "");
  std::filesystem::create_directory(path);
  EXPECT_EQ(brain.Refresh(path), ReadOutcome::kFailed);
  EXPECT_EQ(ReplyOf(brain, "hi"), "");
  std::filesystem::remove(path);
  dir.Write("BRN.data", "|*|>|any|\r\n");
  ASSERT_EQ(brain.Refresh(path), ReadOutcome::kRead);
  EXPECT_EQ(ReplyOf(brain, "hi"), "|any|");
}

// A line longer than the readers' bound is passed over, as the checker says;
// the lines after it keep their numbers. Bytes are given as they are, so
// the long line matches whole if it is not passed over.
TEST(KeptBrainTest, ALineLongerThanTheBoundIsPassedOver) {
  const std::string long_reply(kMaxLineBytes, 'x');
  const std::string kEnds[] = {"\r\n", "\n", "\r"};
  for (const std::string& end : kEnds) {
    KeptBrain brain;
    brain.Use("|HELLO|>|" + long_reply + "|" + end + "|HELLO THERE|>|two|" +
              end);
    EXPECT_EQ(ReplyOf(brain, "hello"), "") << "line end " << end.size();
    ScriptedRandom random({0.9});
    Captures captures;
    const BrainChoice choice =
        brain.Scan("HELLO THERE", "hello there", FollowUpMode::kOrdinary, {},
                   random, captures);
    EXPECT_EQ(choice.reply, "|two|");
    EXPECT_EQ(choice.line_number, 2u);
  }
  // A line just at the bound is read.
  KeptBrain at_bound;
  at_bound.Use("|HELLO|>|" + std::string(kMaxLineBytes - 10, 'x') + "|\n");
  EXPECT_FALSE(ReplyOf(at_bound, "hello").empty());
}

}  // namespace
}  // namespace ondri
