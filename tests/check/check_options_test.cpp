/*
 * Feeds argument lists to ParseCheckOptions and checks either the options it returns or, when it
 * returns none, the exact error text. The tests go through the three uses in turn: the folder
 * check, conversations and unanswered sentences.
 */
#include "tools/check/check_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondri::check {
namespace {

using Paths = std::vector<std::filesystem::path>;

std::optional<CheckOptions> Parse(std::vector<std::string_view> args,
                                  std::string* error = nullptr) {
  // Receives the error text when the caller passes no string for it.
  std::string ignored;
  return ParseCheckOptions(args, error ? *error : ignored);
}

TEST(CheckOptionsTest, TheFolderCheckByDefault) {
  const std::optional<CheckOptions> options =
      Parse({"--data", "d", "--strict"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->mode, CheckMode::kFolder);
  EXPECT_EQ(options->data, std::filesystem::path("d"));
  EXPECT_TRUE(options->strict);
}

// Mixes "--name value" with "--name=value", which must mean the same, and repeats --conversation,
// which must add to the list and not replace it.
TEST(CheckOptionsTest, ConversationsInTheOrderGivenWithASeed) {
  const std::optional<CheckOptions> options =
      Parse({"--conversation", "a.conv", "--seed=42", "--conversation=flows",
             "--data", "d"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->mode, CheckMode::kConversations);
  EXPECT_EQ(options->conversations, (Paths{"a.conv", "flows"}));
  EXPECT_EQ(options->seed, 42u);
  EXPECT_FALSE(Parse({"--conversation", "a"})->seed);
}

// --log comes before --unanswered here, so whether the two go together can only be judged after
// all the arguments are read.
TEST(CheckOptionsTest, UnansweredWithALog) {
  const std::optional<CheckOptions> options =
      Parse({"--log", "old.log", "--unanswered"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->mode, CheckMode::kUnanswered);
  EXPECT_EQ(options->log, std::filesystem::path("old.log"));
  EXPECT_EQ(Parse({"--unanswered"})->log, std::nullopt);
}

// An empty value, as in "--data=", counts as a missing one. A seed must be digits to its end, so
// "7x" is refused rather than read as 7, and a missing seed is shown as ''. The clash of
// --conversation and --unanswered reads the same in either order.
TEST(CheckOptionsTest, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  const Case kCases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"data"}, "unknown argument 'data'"},
      {{"--data"}, "--data needs a folder"},
      {{"--data="}, "--data needs a folder"},
      {{"--conversation"}, "--conversation needs a file or folder"},
      {{"--unanswered", "--log"}, "--log needs a file"},
      {{"--conversation", "a", "--seed", "-1"},
       "--seed needs a whole number, not '-1'"},
      {{"--conversation", "a", "--seed", "7x"},
       "--seed needs a whole number, not '7x'"},
      {{"--conversation", "a", "--seed"},
       "--seed needs a whole number, not ''"},
      {{"--seed", "3"}, "--seed goes with --conversation"},
      {{"--log", "x"}, "--log goes with --unanswered"},
      {{"--conversation", "a", "--log", "x"}, "--log goes with --unanswered"},
      {{"--unanswered", "--conversation", "a"},
       "--conversation and --unanswered go separately"},
      {{"--conversation", "a", "--unanswered"},
       "--conversation and --unanswered go separately"},
      {{"--unanswered", "--strict"}, "--strict does not go with --unanswered"},
  };
  for (const Case& c : kCases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace ondri::check
