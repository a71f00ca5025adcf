#include "knowledge/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ondri {
namespace {

struct CaseCase {
  std::string_view text;
  std::string_view upper;
  std::string_view lower;
};

constexpr CaseCase kCaseCases[] = {
    {"", "", ""},
    {"Hello, World 123 @[`{", "HELLO, WORLD 123 @[`{", "hello, world 123 @[`{"},
    {"Café au LAIT", "CAFÉ AU LAIT", "café au lait"},
    {"àÀ þÞ øØ", "ÀÀ ÞÞ ØØ", "àà þþ øø"},
    {"ÿŸ", "ŸŸ", "ÿÿ"},
    // Signs, and letters whose other case has another byte length, stay.
    {"×÷ ß ı İ ĸ ŉ ſ µ", "×÷ ß ı İ ĸ ŉ ſ µ", "×÷ ß ı İ ĸ ŉ ſ µ"},
    {"āĀ ĳĲ ķĶ ĺĹ ňŇ ŋŊ ŷŶ źŹ žŽ", "ĀĀ ĲĲ ĶĶ ĹĹ ŇŇ ŊŊ ŶŶ ŹŹ ŽŽ",
     "āā ĳĳ ķķ ĺĺ ňň ŋŋ ŷŷ źź žž"},
    {"Ωμέγα άέήίόύώ", "ΩΜΈΓΑ ΆΈΉΊΌΎΏ", "ωμέγα άέήίόύώ"},
    {"λόγος", "ΛΌΓΟΣ", "λόγος"},  // final sigma upper-cases to sigma
    {"ΐΰ", "ΐΰ", "ΐΰ"},
    {"Привет, ЁЖ ђЂ", "ПРИВЕТ, ЁЖ ЂЂ", "привет, ёж ђђ"},
    {"ѡѠ ҋҊ ӀӏӁӂ ӎӍ ӑӐ ӿӾ", "ѠѠ ҊҊ ӀӀӁӁ ӍӍ ӐӐ ӾӾ", "ѡѡ ҋҋ ӏӏӂӂ ӎӎ ӑӑ ӿӿ"},
    {"҂ ҈", "҂ ҈", "҂ ҈"},  // Cyrillic signs without case
    // Three- and four-byte letters are left alone, their bytes untouched.
    {"ḁ € 😀 ǆ", "ḁ € 😀 ǆ", "ḁ € 😀 ǆ"},
    // Malformed UTF-8 passes byte for byte; ASCII around it is still mapped.
    {"a\xC3", "A\xC3", "a\xC3"},
    {"\xC3"
     "a\xA9z",
     "\xC3"
     "A\xA9Z",
     "\xC3"
     "a\xA9z"},
    {"\xC1\xA1\xC0\x81", "\xC1\xA1\xC0\x81", "\xC1\xA1\xC0\x81"},
    {"\xE9t\xE9", "\xE9T\xE9", "\xE9t\xE9"},
    {"\xFF\xFE", "\xFF\xFE", "\xFF\xFE"},
};

TEST(CaseMapping, MapsLettersAndKeepsEveryOtherByte) {
  for (const CaseCase& c : kCaseCases) {
    EXPECT_EQ(ToUpper(c.text), c.upper) << c.text;
    EXPECT_EQ(ToLower(c.text), c.lower) << c.text;
  }
}

std::string Encode(unsigned code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(0xC0 | (code >> 6)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

// Every one- and two-byte character maps to a well-formed character of the
// same length, and a letter that changes comes back to itself (only the
// final sigma has no way back).
TEST(CaseMapping, EveryTwoByteCharacterStaysWellFormedAndRoundTrips) {
  const std::string final_sigma = "ς";
  for (unsigned code = 1; code < 0x800; ++code) {
    const std::string c = Encode(code);
    const std::string upper = ToUpper(c);
    const std::string lower = ToLower(c);
    ASSERT_EQ(upper.size(), c.size()) << code;
    ASSERT_EQ(lower.size(), c.size()) << code;
    if (c.size() == 2) {
      ASSERT_GE(static_cast<unsigned char>(upper[0]), 0xC2) << code;
      ASSERT_GE(static_cast<unsigned char>(lower[0]), 0xC2) << code;
    }
    EXPECT_EQ(ToUpper(upper), upper) << code;
    EXPECT_EQ(ToLower(lower), lower) << code;
    if (upper != c && c != final_sigma) {
      EXPECT_EQ(ToLower(upper), c) << code;
    }
    if (lower != c) {
      EXPECT_EQ(ToUpper(lower), c) << code;
    }
  }
}

TEST(CaseMapping, UpperIntoReplacesWhatTheBufferHeld) {
  std::string out = "a much longer leftover text";
  ToUpperInto("é!", out);
  EXPECT_EQ(out, "É!");
  ToUpperInto("", out);
  EXPECT_EQ(out, "");
}

TEST(TrimSpaces, RemovesOnlySpacesAtTheEnds) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  };
  constexpr Case kCases[] = {
      {"", ""},           {"   ", ""},
      {"a", "a"},         {"  a  b  ", "a  b"},
      {"\ta\t", "\ta\t"}, {" \r\n x", "\r\n x"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TrimSpaces(c.text), c.trimmed) << '"' << c.text << '"';
  }
}

TEST(TitleCase, UpperCasesTheFirstCharacterOfEachSpaceSeparatedWord) {
  struct Case {
    std::string_view text;
    std::string_view titled;
  };
  constexpr Case kCases[] = {
      {"mARY ann", "Mary Ann"},
      {"  hello   wORLD", "Hello   World"},
      {"bob  ", "Bob"},
      {"", ""},
      {"   ", ""},
      {"jean-luc o'neil", "Jean-luc O'neil"},
      {"ann\tMARIE", "Ann\tmarie"},
      {"\tbOB", "\tbob"},
      {"42ND street", "42nd Street"},
      // The first character is a whole UTF-8 sequence.
      {"élodie", "Élodie"},
      {"ÉLODIE ÇA ŒUVRE", "Élodie Ça Œuvre"},
      {"σοφία ΝΊΚΗ", "Σοφία Νίκη"},
      {"ольга ИВАНОВА", "Ольга Иванова"},
      {"€URO ǅUR", "€uro ǅur"},
      {"\xC3 X", "\xC3 X"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TitleCase(c.text), c.titled) << '"' << c.text << '"';
  }
}

TEST(ReplaceLineBreaks, TurnsEveryCarriageReturnAndLineFeedIntoASpace) {
  EXPECT_EQ(ReplaceLineBreaks("a\r\nb\rc\nd\t|>"), "a  b c d\t|>");
  EXPECT_EQ(ReplaceLineBreaks(""), "");
}

}  // namespace
}  // namespace ondri
