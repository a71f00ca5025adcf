// EditLineText: libedit's wide edit line as the UTF-8 text Ondri works on.
#include <gtest/gtest.h>

#include <string>

#include "tools/chat/edit_line.h"

namespace ondri {
namespace {

TEST(EditLineText, EncodesEveryCodePointAsUtf8) {
  struct Case {
    std::wstring line;
    std::string text;
  };
  // The code points sit at the edges of each encoded length: 0x7f is the last that fits one byte,
  // 0x80 and 0x7ff bound two, 0x800 and 0xffff three, 0x10000 and 0x10ffff four. The embedded NUL
  // needs explicit lengths, because a string built from the bare literal would stop at it.
  const Case cases[] = {
      {L"", ""},
      {L" ", " "},
      {L"a\tb", "a\tb"},
      {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
      {L"\x7f\x80", "\x7f\xc2\x80"},             // 1 | 2 bytes
      {L"Zo\xeb \x7ff", "Zo\xc3\xab \xdf\xbf"},  // 2 bytes
      {L"\x800\x65e5\xfffd\xffff",
       "\xe0\xa0\x80\xe6\x97\xa5"  // 3 bytes
       "\xef\xbf\xbd\xef\xbf\xbf"},
      {L"\x10000\x1f600\x10ffff",
       "\xf0\x90\x80\x80\xf0\x9f\x98\x80"  // 4
       "\xf4\x8f\xbf\xbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditLineText(c.line), c.text) << c.text;
  }
}

TEST(EditLineText, ReplacesWhatIsNoCodePoint) {
  const std::string replacement = "\xef\xbf\xbd";
  // Both ends of the surrogate range, the first value past 0x10ffff, and -1.
  for (const wchar_t bad :
       {static_cast<wchar_t>(0xd800), static_cast<wchar_t>(0xdfff),
        static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1)}) {
    EXPECT_EQ(EditLineText(std::wstring{L'a', bad, L'b'}),
              "a" + replacement + "b")
        << static_cast<long>(bad);
  }
}

}  // namespace
}  // namespace ondri
