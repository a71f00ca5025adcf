/*
 * Pins down the edges of line cutting (empty text, blank lines, a missing last newline, stray CRs)
 * and of the prefix count built on it.
 */
#include "tests/support/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ondri::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(Lines, CutsAtEachNewlineAndKeepsTheRest) {
  EXPECT_EQ(Lines(""), Strings{});
  EXPECT_EQ(Lines("\n"), Strings{""});
  EXPECT_EQ(Lines("one"), Strings{"one"});
  EXPECT_EQ(Lines("one\n"), Strings{"one"});
  // The extra parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(Lines("one\n\ntwo"), (Strings{"one", "", "two"}));
  EXPECT_EQ(Lines("one\r\ntwo\n\n"), (Strings{"one\r", "two", ""}));
  EXPECT_EQ(Lines("a\rb\n"), Strings{"a\rb"});
}

TEST(CountLinesStartingWith, CountsWholeLinesOnly) {
  EXPECT_EQ(CountLinesStartingWith("", ""), 0);
  EXPECT_EQ(CountLinesStartingWith("ab\nb\nabc", "ab"), 2);
  EXPECT_EQ(CountLinesStartingWith("xab\nab", "ab"), 1);
  // A cut line holds no newline, so this prefix cannot match.
  EXPECT_EQ(CountLinesStartingWith("a\nb", "a\nb"), 0);
  EXPECT_EQ(CountLinesStartingWith("\n\n", ""), 2);
}

}  // namespace
}  // namespace ondri::testing
