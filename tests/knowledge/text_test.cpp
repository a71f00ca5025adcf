#include "knowledge/text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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
    // Signs, and letters whose other case is several characters or has
    // another byte length, stay.
    {"×÷ ß ı İ ĸ ŉ ſ ǰ և", "×÷ ß ı İ ĸ ŉ ſ ǰ և", "×÷ ß ı İ ĸ ŉ ſ ǰ և"},
    {"ɐ ɑ ɫ ȿ Ⱥ", "ɐ ɑ ɫ ȿ Ⱥ", "ɐ ɑ ɫ ȿ Ⱥ"},  // their other case: 3 bytes
    // The micro sign upper-cases to capital mu, which lower-cases to mu.
    {"µ", "Μ", "µ"},
    {"āĀ ĳĲ ķĶ ĺĹ ňŇ ŋŊ ŷŶ źŹ žŽ", "ĀĀ ĲĲ ĶĶ ĹĹ ŇŇ ŊŊ ŶŶ ŹŹ ŽŽ",
     "āā ĳĳ ķķ ĺĺ ňň ŋŋ ŷŷ źź žž"},
    // Latin Extended-B: Romanian, Vietnamese, Azerbaijani, Pinyin; the
    // digraphs in their three forms.
    {"ȘTIU știu ȚARĂ țară", "ȘTIU ȘTIU ȚARĂ ȚARĂ", "știu știu țară țară"},
    {"Ơ ơ Ư ư", "Ơ Ơ Ư Ư", "ơ ơ ư ư"},
    {"Əli əla", "ƏLI ƏLA", "əli əla"},
    {"Ǎ ǎ Ǐ ǐ Ǚ ǚ", "Ǎ Ǎ Ǐ Ǐ Ǚ Ǚ", "ǎ ǎ ǐ ǐ ǚ ǚ"},
    {"Ǆ ǅ ǆ Ǳ ǲ ǳ", "Ǆ Ǆ Ǆ Ǳ Ǳ Ǳ", "ǆ ǆ ǆ ǳ ǳ ǳ"},
    {"Ωμέγα άέήίόύώ", "ΩΜΈΓΑ ΆΈΉΊΌΎΏ", "ωμέγα άέήίόύώ"},
    {"λόγος", "ΛΌΓΟΣ", "λόγος"},  // final sigma upper-cases to sigma
    {"ΐΰ", "ΐΰ", "ΐΰ"},
    // The rest of Greek and Coptic, and the Greek letter variants, which
    // upper-case to the plain capitals.
    {"Ͱͱ Ϳϳ Ϣϣ Ϯϯ Ϸϸ", "ͰͰ ͿͿ ϢϢ ϮϮ ϷϷ", "ͱͱ ϳϳ ϣϣ ϯϯ ϸϸ"},
    {"ϐ ϑ ϕ ϰ ϴ", "Β Θ Φ Κ ϴ", "ϐ ϑ ϕ ϰ θ"},
    {"Привет, ЁЖ ђЂ", "ПРИВЕТ, ЁЖ ЂЂ", "привет, ёж ђђ"},
    {"ѡѠ ҋҊ ӀӏӁӂ ӎӍ ӑӐ ӿӾ", "ѠѠ ҊҊ ӀӀӁӁ ӍӍ ӐӐ ӾӾ", "ѡѡ ҋҋ ӏӏӂӂ ӎӎ ӑӑ ӿӿ"},
    {"Ԁ ԁ Ԯ ԯ", "Ԁ Ԁ Ԯ Ԯ", "ԁ ԁ ԯ ԯ"},  // Cyrillic Supplement
    {"҂ ҈", "҂ ҈", "҂ ҈"},                       // Cyrillic signs without case
    {"Ա ա Բարեւ", "Ա Ա ԲԱՐԵՒ", "ա ա բարեւ"},  // Armenian
    {"שלום مرحبا ߊ", "שלום مرحبا ߊ", "שלום مرحبا ߊ"},  // scripts without case
    // Three- and four-byte letters are left alone, their bytes untouched.
    {"ḁ € 😀 Ɐ ẞ", "ḁ € 😀 Ɐ ẞ", "ḁ € 😀 Ɐ ẞ"},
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
    // A cut three-byte sequence, then a lone continuation byte among ASCII.
    {"\xE2\x82 \x82xyzxyzxyz", "\xE2\x82 \x82XYZXYZXYZ",
     "\xE2\x82 \x82xyzxyzxyz"},
};

TEST(CaseMapping, MapsLettersAndKeepsEveryOtherByte) {
  for (const CaseCase& c : kCaseCases) {
    EXPECT_EQ(ToUpper(c.text), c.upper) << c.text;
    EXPECT_EQ(ToLower(c.text), c.lower) << c.text;
  }
}

// The UTF-8 bytes of a code point below 0x800.
std::string Encode(unsigned code) {
  if (code < 0x80) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(0xC0 | (code >> 6)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

constexpr unsigned kFirstTwoByte = 0x80;
constexpr unsigned kEndTwoByte = 0x800;

// What a two-byte code point becomes, by the test data.
struct Expected {
  unsigned upper;
  unsigned lower;
  unsigned title;
};

// A mapping of the test data (hex code points joined by '+') as Ondri keeps
// it: a single code point of two UTF-8 bytes, or else `code` itself.
unsigned KeptMapping(const std::string& field, unsigned code) {
  if (field.find('+') != std::string::npos) return code;
  const unsigned mapped = std::stoul(field, nullptr, 16);
  return mapped >= kFirstTwoByte && mapped < kEndTwoByte ? mapped : code;
}

// Reads fixtures/case_mappings.txt, which Python's unicodedata wrote, into
// one entry per code point from U+0080; stops at a line out of order, so
// that a short result fails the tests.
std::vector<Expected> ReadExpected() {
  std::ifstream file(std::string(ONDRI_KNOWLEDGE_FIXTURES) +
                     "/case_mappings.txt");
  std::vector<Expected> expected;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code_field, upper, lower, title;
    fields >> code_field >> upper >> lower >> title;
    const unsigned code = std::stoul(code_field, nullptr, 16);
    if (code != kFirstTwoByte + expected.size() || title.empty()) break;
    expected.push_back({KeptMapping(upper, code), KeptMapping(lower, code),
                        KeptMapping(title, code)});
  }
  return expected;
}

class TwoByteCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(expected_.size(), kEndTwoByte - kFirstTwoByte)
        << "the test data must list U+0080..U+07FF in order";
  }
  const Expected& Of(unsigned code) const {
    return expected_[code - kFirstTwoByte];
  }

  const std::vector<Expected> expected_ = ReadExpected();
};

// Each two-byte character alone: upper, lower and title case as Unicode
// has them when the other case is also two bytes; itself otherwise.
TEST_F(TwoByteCaseTest, EveryTwoByteCharacterMapsAsUnicodeSays) {
  int changed = 0;
  for (unsigned code = kFirstTwoByte; code < kEndTwoByte; ++code) {
    const std::string c = Encode(code);
    const Expected& e = Of(code);
    EXPECT_EQ(ToUpper(c), Encode(e.upper)) << std::hex << "U+" << code;
    EXPECT_EQ(ToLower(c), Encode(e.lower)) << std::hex << "U+" << code;
    EXPECT_EQ(TitleCase(c), Encode(e.title)) << std::hex << "U+" << code;
    if (e.upper != code || e.lower != code) ++changed;
  }
  ::testing::Test::RecordProperty("two_byte_code_points_with_a_case", changed);
}

// The same characters within text, after runs of ASCII of every length
// from 0 to 10, so that each falls at every offset of the eight-byte steps.
TEST_F(TwoByteCaseTest, EveryTwoByteCharacterMapsTheSameWithinText) {
  const std::string_view kAscii = "aZ-q mY[k`@";
  std::string text, upper, lower;
  for (unsigned code = kFirstTwoByte; code < kEndTwoByte; ++code) {
    const std::string_view run = kAscii.substr(0, code % (kAscii.size() + 1));
    for (const char a : run) {
      text += a;
      upper += AsciiUpper(a);
      lower += AsciiLower(a);
    }
    text += Encode(code);
    upper += Encode(Of(code).upper);
    lower += Encode(Of(code).lower);
  }
  EXPECT_EQ(ToUpper(text), upper);
  EXPECT_EQ(ToLower(text), lower);
  std::string out(text.size() * 2, 'x');
  ToUpperInto(text, out);
  EXPECT_EQ(out, upper);
}

// Any two bytes between ASCII: a well-formed two-byte sequence maps as its
// character does, any other byte above 0x7F is kept; the length never
// changes.
TEST_F(TwoByteCaseTest, EveryBytePairKeepsItsLength) {
  const std::string before = "abcdefgh";
  const std::string after = "ijklmnopq";
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      const std::string pair = {static_cast<char>(first),
                                static_cast<char>(second)};
      std::string pair_upper, pair_lower;
      if (first >= 0xC2 && first <= 0xDF && (second & 0xC0) == 0x80) {
        const unsigned code = ((first & 0x1F) << 6) | (second & 0x3F);
        pair_upper = Encode(Of(code).upper);
        pair_lower = Encode(Of(code).lower);
      } else {
        pair_upper.assign(1, AsciiUpper(pair[0]))
            .push_back(AsciiUpper(pair[1]));
        pair_lower.assign(1, AsciiLower(pair[0]))
            .push_back(AsciiLower(pair[1]));
      }
      // Built by appends: GCC 12 at -O3 misreads a chain of operator+ here.
      std::string text = before;
      text.append(pair).append(after);
      std::string upper = "ABCDEFGH";
      upper.append(pair_upper).append("IJKLMNOPQ");
      std::string lower = before;
      lower.append(pair_lower).append(after);
      ASSERT_EQ(ToUpper(text), upper) << std::hex << first << ' ' << second;
      ASSERT_EQ(ToLower(text), lower) << std::hex << first << ' ' << second;
    }
  }
}

// Every three-byte sequence, and every four-byte one over its first two
// continuation bytes, passes unchanged.
TEST(CaseMapping, LongerSequencesPassUnchanged) {
  std::string text;
  for (unsigned lead = 0xE0; lead <= 0xF4; ++lead) {
    for (unsigned c1 = 0x80; c1 < 0xC0; ++c1) {
      for (unsigned c2 = 0x80; c2 < 0xC0; ++c2) {
        text = {static_cast<char>(lead), static_cast<char>(c1),
                static_cast<char>(c2)};
        if (lead >= 0xF0) text += '\xA5';
        ASSERT_EQ(ToUpper(text), text) << std::hex << lead << c1 << c2;
        ASSERT_EQ(ToLower(text), text) << std::hex << lead << c1 << c2;
      }
    }
  }
}

// A lead byte that ends the text is copied even when the byte after it in
// memory would complete a letter whose upper case has another lead byte.
TEST(CaseMapping, LeadByteAtTheEndIsCopied) {
  const std::string_view y_diaeresis = "\xC3\xBF";  // ÿ, upper case C5 B8
  for (std::size_t ascii = 0; ascii < 10; ++ascii) {
    const std::string text = std::string(ascii, 'a') + std::string(y_diaeresis);
    const std::string_view cut(text.data(), text.size() - 1);
    EXPECT_EQ(ToUpper(cut), std::string(ascii, 'A') + "\xC3") << ascii;
    EXPECT_EQ(ToLower(cut), std::string(ascii, 'a') + "\xC3") << ascii;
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

TEST(TitleCase, CapitalisesTheFirstCharacterOfEachSpaceSeparatedWord) {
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
      // A digraph takes its title-case form.
      {"ǆUNGLA ǉUBAV Ǌego", "ǅungla ǈubav ǋego"},
      {"ștefan ȚEPEȘ", "Ștefan Țepeș"},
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
