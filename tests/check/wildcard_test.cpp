#include "tools/check/wildcard.h"

#include <gtest/gtest.h>

namespace ondri::check {
namespace {

TEST(WildcardTest, StarStandsForAnyTextNoneIncluded) {
  struct Case {
    const char* expected;
    const char* text;
    bool matches;
  };
  const Case kCases[] = {
      {"Hello!", "Hello!", true},
      {"Hello!", "Hello", false},
      {"Hello", "Hello!", false},
      {"", "", true},
      {"", "x", false},
      {"*", "", true},
      {"*", "anything at all", true},
      {"Hi *!", "Hi Bob!", true},
      {"Hi *!", "Hi !", true},
      {"Hi *!", "Hi Bob", false},
      {"*Bob*", "Is it Bob? Yes", true},
      {"*Bob*", "Is it Rob?", false},
      {"a*b*c", "a_b_b_c", true},
      {"a*b*c", "a_c_b", false},
      {"a**c", "abc", true},
      // A later "*" takes over from an earlier one once its text is found.
      {"*ab*ab", "xabyabab", true},
      {"*ab", "abababa", false},
      // Every other character stands for itself, case and bytes alike.
      {"hello", "Hello", false},
      {"Café *", "Café au lait", true},
      {"?", "x", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MatchesWildcards(c.expected, c.text), c.matches)
        << "'" << c.expected << "' against '" << c.text << "'";
  }
}

}  // namespace
}  // namespace ondri::check
