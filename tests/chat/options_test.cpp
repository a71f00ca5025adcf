// ondri-chat's command line: values after "=" or as the next argument, the
// flags, and the usage errors.
#include "tools/chat/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondri {
namespace {

std::optional<ChatOptions> Parse(std::vector<std::string_view> args,
                                 std::string* error = nullptr) {
  // ParseChatOptions needs a string for its message, so a caller that passes none gets this
  // throwaway one.
  std::string ignored;
  return ParseChatOptions(args, error ? *error : ignored);
}

TEST(ChatOptionsTest, ValuesEitherWayAndFlags) {
  // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds; one more is among the usage
  // errors below.
  const std::optional<ChatOptions> options =
      Parse({"--data=d", "--name", "--why", "--seed=18446744073709551615",
             "--trace"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->data, std::filesystem::path("d"));
  EXPECT_EQ(options->name, "--why");  // the next argument, whatever it is
  EXPECT_EQ(options->seed, 18446744073709551615u);
  EXPECT_TRUE(options->trace);
  // The flag stays off because "--name" took "--why" as its value.
  EXPECT_FALSE(options->why);
  EXPECT_FALSE(options->help);
  // An empty name after "=" counts as a value, whereas "--data=" is refused.
  EXPECT_EQ(Parse({"--name="})->name, "");
  EXPECT_TRUE(Parse({"-h"})->help);
}

TEST(ChatOptionsTest, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    const char* error;
  };
  // A flag given a value is reported whole as unknown, "+3" is refused despite being numeric, and
  // 2^64 must fail instead of wrapping round to 0.
  const Case kCases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--why=1"}, "unknown argument '--why=1'"},
      {{"name"}, "unknown argument 'name'"},
      {{"--name"}, "--name needs a value"},
      {{"--data="}, "--data needs a folder"},
      {{"--seed", "+3"}, "--seed needs a whole number, not '+3'"},
      {{"--seed=18446744073709551616"},
       "--seed needs a whole number, not '18446744073709551616'"},
  };
  for (const Case& c : kCases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace ondri
