#include "tools/check/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ondri::check {
namespace {

constexpr std::size_t kValid = std::string_view::npos;

TEST(Utf8Test, FindsTheFirstByteOfNoWellFormedSequence) {
  struct Case {
    std::string_view text;
    std::size_t at;
  };
  const Case kCases[] = {
      {"plain", kValid},
      {"caf\xC3\xA9 \xE2\x80\x99 \xF0\x9F\x98\x80", kValid},
      {"\xEF\xBB\xBF", kValid},
      {"caf\xE9", 3},            // Latin-1
      {"a\xC0\x80", 1},          // overlong NUL
      {"a\xE0\x80\xAF", 1},      // overlong three-byte form
      {"a\xED\xA0\x80", 1},      // a surrogate
      {"a\xF4\x90\x80\x80", 1},  // past U+10FFFF
      {"ab\xE2\x80", 2},         // cut short
      {"\x80", 0},               // a lone continuation byte
      {"\xC3\xA9\xC3", 2},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(FindInvalidUtf8(c.text), c.at)
        << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace ondri::check
