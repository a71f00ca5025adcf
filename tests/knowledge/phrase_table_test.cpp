#include "knowledge/phrase_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/phrase_tables.h"
#include "knowledge/text.h"
#include "tests/support/temp_dir.h"

namespace ondri {

void PrintTo(const PhraseEntry& e, std::ostream* os) {
  *os << '|' << e.phrase << "|>|" << e.replacement << '|';
}

namespace {

using testing::TempDir;
using Entries = std::vector<PhraseEntry>;

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ParsePhraseTable, TakesThePhraseAndReplacementBetweenBars) {
  struct Case {
    std::string_view buffer;
    Entries entries;
  };
  const Case kCases[] = {
      {"", {}},
      {"|dont|>|do not|\r\n|i|>|I|", {{"dont", "do not"}, {"i", "I"}}},
      // Spaces inside the bars count, outside they do not; later fields and
      // text past the second bar are ignored.
      {"  |a b| x >  | c |  >|ignored|", {{"a b", " c "}}},
      {"||>||", {{"", ""}}},
      {"|open>|r|", {{"open", "r"}}},
      // Empty lines leave the entries as if they were absent; LF ends lines.
      {"\r\n|a|>|b|\r\n\r\n\n|c|>|d|\n", {{"a", "b"}, {"c", "d"}}},
      // Lines that cannot be taken apart are passed over.
      {"|x|\r\nx>|y|\r\n|x|>y\r\n \r\n>\r\n|k|>|v|", {{"k", "v"}}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParsePhraseTable(c.buffer), c.entries)
        << ::testing::PrintToString(c.buffer);
  }
}

struct PassCase {
  Entries entries;
  std::string_view text;
  std::string_view result;
};

TEST(ApplyOnePass, ReplacesWholeWordsWithoutRegardToCase) {
  const PassCase kCases[] = {
      {{{"dont", "do not"}}, "dont do it, dont", "do not do it, do not"},
      {{{"dont", "do not"}}, "i dont?", "i dont?"},
      {{{"dont", "do not"}}, "DONT", "do not"},
      {{{"you", "ya"}}, "you you", "ya ya"},
      {{{"you", "ya"}}, "your you, you", "your you, ya"},
      {{{"please", ""}}, "could you please help", "could you  help"},
      {{{"i", "I"}}, "i think i am", "I think i am"},
      {{{"i", "I"}}, "I know i am", "I know i am"},
      {{}, "  hi  ", "hi"},
      {{}, "", ""},
      {{{"do not", "never"}}, "do not  do  not do not", "never  do  not never"},
      {{{"dont", "do not"}, {"do not", "will not"}}, "i dont", "i will not"},
      {{{"café", "thé"}}, "un CAFÉ noir", "un thé noir"},
      {{{"ȘTIU", "ok"}}, "eu știu, dar știu", "eu știu, dar ok"},
      {{{"ԲԱՐԵՎ", "hi"}}, "բարեվ Աննա", "hi Աննա"},
      // An empty phrase matches every two spaces, and the empty text.
      {{{"", "x"}}, "", "x"},
      {{{"", "x"}}, "a  b", "a x b"},
      {{{"zz", "y"}}, "  a   b  ", "a   b"},
      // Words that a replacement brings next to the text's own.
      {{{"x", "b c"}, {"a b", "ok"}}, "a x", "ok c"},
      {{{"x", "a b"}, {"b c", "ok"}}, "x c", "a ok"},
      {{{"x", "b"}, {"a b", "ok"}}, "a x", "ok"},
  };
  for (const PassCase& c : kCases) {
    EXPECT_EQ(ApplyOnePass(c.entries, c.text), c.result) << c.text;
  }
}

TEST(ReplacePhrase, ReplacesEveryOccurrenceEvenWhenThereAreMany) {
  EXPECT_EQ(ReplacePhrase("dont", "dont do it, dont", "do not"),
            "do not do it, do not");
  // One step per occurrence, each growing the text: well inside the bound.
  EXPECT_EQ(ReplacePhrase("a", Repeat("a ", 500), "bbbbbbbbbb"),
            Repeat("bbbbbbbbbb ", 499) + "bbbbbbbbbb");
}

// Regression: a replacement that contains its own phrase made the text grow
// forever.
TEST(ReplacePhrase, ReplacementThatBringsThePhraseBackEndsWithTheGivenText) {
  struct Case {
    std::string_view phrase;
    std::string text;
    std::string_view replacement;
  };
  const Case kCases[] = {
      {"you", "you", "thank you"},
      {"you", "  I love YOU ", "thank you"},
      {"a", "a a a", "a a"},
      {"", "", "  "},
      {"x", Repeat("x ", 300), "x x x"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ReplacePhrase(c.phrase, c.text, c.replacement),
              TrimSpaces(c.text))
        << c.text;
  }
  EXPECT_EQ(ApplyOnePass(Entries{{"you", "thank you"}, {"love", "like"}},
                         " I love you "),
            "I like you");
}

// Regression: a pass dropped an entry whose replacement does not hold its
// phrase once it grew the text beyond 8 times its size, so long sentences
// kept some occurrences.
TEST(ApplyOnePass, ReplacesEveryOccurrenceHoweverMuchTheTextGrows) {
  EXPECT_EQ(
      ApplyOnePass(Entries{{"y", "a b c d e f g h i j"}}, Repeat("y ", 1000)),
      Repeat("a b c d e f g h i j ", 999) + "a b c d e f g h i j");
  // Entries that each multiply the text (a -> b b b, b -> c c c, ...) all
  // apply: 3^11 words of "l" from one "a".
  Entries chain;
  for (char c = 'a'; c < 'l'; ++c) {
    const std::string next(1, static_cast<char>(c + 1));
    chain.push_back({std::string(1, c), next + " " + next + " " + next});
  }
  EXPECT_EQ(ApplyOnePass(chain, "a"), Repeat("l ", 177146) + "l");
}

// The last resort against such chains: a replacement that would take the
// text past its limit gives up, and the pass leaves the text as it stood.
TEST(ReplaceAllBounded, GivesUpBeyondTheLimit) {
  const PreparedEntry entry = PrepareEntry("a", "b b b");
  std::string out;
  // The bound is on the working text, which has a space at each end.
  EXPECT_TRUE(ReplaceAllBounded(entry, "a a", 13, out));
  EXPECT_EQ(out, "b b b b b b");
  EXPECT_FALSE(ReplaceAllBounded(entry, "a a", 12, out));
  EXPECT_EQ(PassLimit("abc"), 6 + (std::size_t{32} << 20));
}

TEST(ApplyTwoPasses, SwapsPhrasesBothWays) {
  const PassCase kCases[] = {
      {{{"i", "you"}, {"you", "i"}}, "i love you", "you love i"},
      {{{"i", "you"}, {"you", "i"}}, "I LOVE YOU", "you LOVE i"},
      {{{"i", "you"}, {"you", "i"}}, "  you  ", "i"},
      {{}, "  hi  ", "hi"},
      // Bars protect only the ends of a replacement: the middle word is
      // still changed and the whole keeps its bars.
      {{{"me", "you and i"}, {"and", "or"}}, "ask me", "ask |you or i|"},
      // A replacement already wrapped in the text loses its bars.
      {{{"i", "you"}}, "|you| said", "you said"},
      {{{"you", "thank you"}}, "you", "thank you"},
  };
  for (const PassCase& c : kCases) {
    EXPECT_EQ(ApplyTwoPasses(c.entries, c.text), c.result) << c.text;
  }
}

TEST(StripPunctuation, RemovesTrailingEndMarksAndEveryCommaColonSemicolon) {
  struct Case {
    std::string_view text;
    std::string_view stripped;
  };
  constexpr Case kCases[] = {
      {"Really?!..", "Really"},
      {"What?! ok.", "What?! ok"},
      {"so, tea: yes; no", "so tea yes no"},
      {"hello ?", "hello "},
      {"?!.", ""},
      {"", ""},
      {"a.b", "a.b"},
      {" ,;: ", "  "},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(StripPunctuation(c.text), c.stripped) << c.text;
  }
}

class TableFilesTest : public ::testing::Test {
 protected:
  TempDir dir_;
  DataFolder folder_{dir_.path()};
};

TEST_F(TableFilesTest, EachOperationReadsItsOwnFile) {
  dir_.Write("CNV.data", "|dont|>|do not|\r\n");
  dir_.Write("CAS.data", "|i|>|I|\n");
  dir_.Write("PN1.data", "|i|>|you|\r\n\r\n|you|>|i|\r\n");
  dir_.Write("PN2.data", "|my|>|your|\r\n");
  dir_.Write("PNF.data", "|am|>|are|\r\n");
  EXPECT_EQ(ApplyConversions(folder_, "i dont  "), "i do not");
  EXPECT_EQ(ApplyCaseFixes(folder_, "i dont"), "I dont");
  EXPECT_EQ(ApplySwapTable(folder_, SwapTable::kP1, "i am my you"),
            "you am my i");
  EXPECT_EQ(ApplySwapTable(folder_, SwapTable::kP2, "i am my you"),
            "i am your you");
  EXPECT_EQ(ApplySwapTable(folder_, SwapTable::kPF, "i am my you"),
            "i are my you");
}

// The tables are kept parsed, but every use reads the file again: an edit,
// a removal and a file put back each count from the next use.
TEST_F(TableFilesTest, KeptTablesFollowEveryEdit) {
  PhraseTables tables(folder_);
  dir_.Write("CNV.data", "|dont|>|do not|\r\n");
  dir_.Write("PN1.data", "|i|>|you|\r\n");
  EXPECT_EQ(tables.ApplyConversions("i dont"), "i do not");
  EXPECT_EQ(tables.ApplySwapTable(SwapTable::kP1, "i am"), "you am");
  dir_.Write("CNV.data", "|dont|>|never|\r\n");
  dir_.Write("PN1.data", "|am|>|are|\r\n");
  EXPECT_EQ(tables.ApplyConversions("i dont"), "i never");
  EXPECT_EQ(tables.ApplySwapTable(SwapTable::kP1, "i am"), "i are");
  std::filesystem::remove(dir_ / "CNV.data");
  EXPECT_EQ(tables.ApplyConversions(" i dont "), "i dont");
  dir_.Write("CNV.data", "|dont|>|never|\r\n");
  EXPECT_EQ(tables.ApplyConversions("i dont"), "i never");
  EXPECT_EQ(tables.ApplyCaseFixes(" i "), "i");
}

TEST_F(TableFilesTest, MissingTablesOnlyTrim) {
  EXPECT_EQ(ApplyConversions(folder_, " a  b "), "a  b");
  EXPECT_EQ(ApplyCaseFixes(folder_, " a "), "a");
  EXPECT_EQ(ApplySwapTable(folder_, SwapTable::kP1, " i |you| "), "i |you|");
  EXPECT_TRUE(LoadPhraseTable(dir_ / "gone.data").empty());
}

}  // namespace
}  // namespace ondri
