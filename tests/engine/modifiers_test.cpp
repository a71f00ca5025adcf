/*
 * Checks how the elements of a template segment change a text, and which elements count as codes
 * at all. The fixture writes four small phrase tables to a temporary folder for each test, and
 * ExpectShapes runs rows of elements, case step and text through ApplyModifiers with them.
 * FindModifierCodes and IsModifierCode need no tables: they are checked on the positions they
 * report and the codes they accept. The rows also fix the order of the work: a swap acts before a
 * case change, and a case fix acts last.
 */
#include "engine/modifiers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "tests/support/temp_data_folder.h"

namespace ondri {
namespace {

// Small tables whose effects cannot be mistaken for one another: PN1 swaps
// me and you both ways, PN2 and PNF change one phrase each, and the case fix
// gives McDonald a casing that no plain case mapping produces.
class ModifiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both directions must be applied in one pass. If replaced text were looked up again, "you"
    // would become "me" and then "you" once more.
    data_.Write(DataFile::kSwap1, "|me|>|you|\r\n|you|>|me|\r\n");
    data_.Write(DataFile::kSwap2, "|my|>|your|\r\n");
    data_.Write(DataFile::kSwapF, "|i am|>|you are|\r\n");
    data_.Write(DataFile::kCaseFixes, "|mcdonald|>|McDonald|\r\n");
  }

  testing::TempDataFolder data_;
  // Built after data_, whose folder it needs, but before SetUp writes the files. The tests
  // therefore depend on PhraseTables reading a table no earlier than its first use.
  PhraseTables tables_{data_.folder()};
};

// One row: the segment already split at its colons, and whether its last element may act as a case
// code. The views point to string literals, so they outlive the table.
struct Case {
  std::vector<std::string_view> elements;
  CaseStep case_step;
  std::string_view text;
  std::string_view expected;
};

void ExpectShapes(PhraseTables& tables, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string segment;
    // The joined form serves only the failure message; ApplyModifiers gets the elements one by
    // one.
    for (std::string_view e : c.elements) {
      segment += segment.empty() ? "" : ":";
      segment += e;
    }
    EXPECT_EQ(ApplyModifiers(tables, c.text, c.elements, c.case_step),
              c.expected)
        << "segment \"" << segment << "\", text \"" << c.text << "\"";
  }
}

constexpr auto kRun = CaseStep::kRun;
constexpr auto kSkip = CaseStep::kSkip;

// The forms with C map the case first and then apply the case fix: HC makes "I MET MCDONALD", then
// "I MET McDonald". In the other order the upper-casing would undo the fix. C alone changes just
// the listed word, and finds it although the text has "mcDONALD" and the table "mcdonald".
TEST_F(ModifiersTest, EachCaseCodeHasItsOwnEffect) {
  ExpectShapes(tables_,
               {
                   {{"*", "H"}, kRun, "i met mcDONALD", "I MET MCDONALD"},
                   {{"*", "HF"}, kRun, "i met mcDONALD", "I Met Mcdonald"},
                   {{"*", "L"}, kRun, "i met mcDONALD", "i met mcdonald"},
                   {{"*", "HC"}, kRun, "i met mcDONALD", "I MET McDonald"},
                   {{"*", "HFC"}, kRun, "i met mcDONALD", "I Met McDonald"},
                   {{"*", "LC"}, kRun, "i met mcDONALD", "i met McDonald"},
                   {{"*", "C"}, kRun, "i met mcDONALD", "i met McDonald"},
                   {{"*", "L"}, kRun, "I Am Here", "i am here"},
               });
}

// All three rows share one text holding a phrase from each table, so a code that used the wrong
// table, or more than one, would change the wrong words.
TEST_F(ModifiersTest, EachSwapCodeUsesItsOwnTable) {
  ExpectShapes(tables_, {
                            {{"*", "P1"},
                             kRun,
                             "you told me i am my friend",
                             "me told you i am my friend"},
                            {{"*", "P2"},
                             kRun,
                             "you told me i am my friend",
                             "you told me i am your friend"},
                            {{"*", "PF"},
                             kRun,
                             "you told me i am my friend",
                             "you told me you are my friend"},
                        });
}

// An element is not trimmed, case-folded or split: "P1H" is neither P1 followed by H nor a code of
// its own, and the text passes through unchanged.
TEST_F(ModifiersTest, CodesAreWholeElementsComparedExactly) {
  ExpectShapes(tables_, {
                            {{"*", "h"}, kRun, "call me", "call me"},
                            {{"*", " H"}, kRun, "call me", "call me"},
                            {{"*", "H "}, kRun, "call me", "call me"},
                            {{"*", "p1"}, kRun, "call me", "call me"},
                            {{"*", "P1H"}, kRun, "call me", "call me"},
                            {{"*", ""}, kRun, "call me", "call me"},
                        });
}

// The last element is tried as a case code first. If it is one, the element before it may be a
// swap code; if not, the last element itself may be. So in *:HF:P2 the P2 swaps and HF is ignored,
// while in *:P1:H:X the X takes the swap place and nothing happens.
TEST_F(ModifiersTest, OnlyTheLastTwoElementsCanBeCodes) {
  ExpectShapes(
      tables_,
      {
          // The swap acts first: upper-casing first would leave "CALL you".
          {{"*", "P1", "H"}, kRun, "call me", "CALL YOU"},
          {{"*_2", "PF", "HF"}, kRun, "i am mcdonald", "You Are Mcdonald"},
          {{"*", "P2", "HFC"}, kRun, "my mcdonald", "Your McDonald"},
          // A case code that is not last is no code.
          {{"*", "HF", "P2"}, kRun, "my mcDONALD", "your mcDONALD"},
          {{"*", "X", "L"}, kRun, "I Am Here", "i am here"},
          // With a case code last, the swap candidate is second-last.
          {{"*", "P1", "X", "H"}, kRun, "call me", "CALL ME"},
          {{"*", "P1", "H", "X"}, kRun, "call me", "call me"},
          // A single element is returned as it is.
          {{"*_1"}, kRun, "call me", "call me"},
          {{}, kRun, "call me", "call me"},
      });
}

// Without the case step the last element is never a code, not even a swap code. SPC:NAME:P1:H
// gives "call you", not "CALL YOU", and SPC:NAME:H:P1 changes nothing because H stands in the swap
// place.
TEST_F(ModifiersTest, SkippedCaseStepLeavesOnlyTheSecondLastAsSwapCode) {
  ExpectShapes(tables_,
               {
                   {{"SPC", "NAME"}, kSkip, "call me", "call me"},
                   // The name is the second-last element here.
                   {{"SPC", "P1"}, kSkip, "call me", "call me"},
                   {{"SPC", "NAME", "P1", "H"}, kSkip, "call me", "call you"},
                   {{"SPC", "NAME", "H", "P1"}, kSkip, "call me", "call me"},
                   {{"SPC", "NAME", "HF"}, kSkip, "call me", "call me"},
               });
}

// What the leading elements say makes no difference here: SPC and SET_1 are treated like the
// asterisk, and NAME has no effect because it is not a code.
TEST_F(ModifiersTest, ThreeElementSegmentsWithTheCaseStep) {
  ExpectShapes(
      tables_,
      {
          {{"SPC", "NAME", "LC"}, kRun, "I met MCDONALD", "i met McDonald"},
          {{"SPC", "NAME", "P2"}, kRun, "my friend", "your friend"},
          {{"SET_1", "NAME", "HFC"}, kRun, "i met mcDONALD", "I Met McDonald"},
      });
}

// Only a space starts a new word, so the letters after a hyphen or an apostrophe stay small. Outer
// spaces are removed while inner runs keep their length, and the first letter is taken as a whole
// character, not a byte, as "élodie" shows.
TEST_F(ModifiersTest, TitleCaseCapitalisesSpaceSeparatedWords) {
  ExpectShapes(tables_,
               {
                   {{"*", "HF"}, kRun, "", ""},
                   {{"*", "HF"}, kRun, "x", "X"},
                   {{"*", "HF"}, kRun, "   ", ""},
                   {{"*", "HF"}, kRun, "mARY ann", "Mary Ann"},
                   {{"*", "HF"}, kRun, "jean-luc o'neil", "Jean-luc O'neil"},
                   {{"*", "HF"}, kRun, "  hello   wORLD", "Hello   World"},
                   {{"*", "HF"}, kRun, "élodie", "Élodie"},
               });
}

// The positions FindModifierCodes reports are the codes ApplyModifiers acts
// on (its effects are pinned above); every other element is left alone.
TEST(FindModifierCodesTest, NamesTheElementsThatAct) {
  struct Case {
    std::vector<std::string_view> elements;
    CaseStep case_step;
    // Both positions are indexes into elements, counted from 0, and nullopt means that no element
    // plays that part.
    std::optional<std::size_t> swap;
    std::optional<std::size_t> case_code;
  };
  const Case kCases[] = {
      {{"*", "P1", "HF"}, kRun, 1, 2},
      {{"*", "HF", "P1"}, kRun, 2, std::nullopt},
      {{"*", "X", "L"}, kRun, std::nullopt, 2},
      {{"*", "hf"}, kRun, std::nullopt, std::nullopt},
      {{"SPC", "NAME", "P1", "H"}, kSkip, 2, std::nullopt},
      {{"SPC", "NAME", "H", "P1"}, kSkip, std::nullopt, std::nullopt},
      {{"SPC", "NAME", "HF"}, kRun, std::nullopt, 2},
      {{"SPC", "P2", "HF"}, kRun, 1, 2},  // a name that is a swap code acts
      {{"*_1"}, kRun, std::nullopt, std::nullopt},
  };
  for (const Case& c : kCases) {
    const ModifierCodes codes = FindModifierCodes(c.elements, c.case_step);
    EXPECT_EQ(codes.swap, c.swap) << ::testing::PrintToString(c.elements);
    EXPECT_EQ(codes.case_code, c.case_code)
        << ::testing::PrintToString(c.elements);
  }
}

// Three swap codes and seven case codes. The refused strings include near misses, such as a code
// in small letters or with a trailing space.
TEST(FindModifierCodesTest, TheTenCodesExactly) {
  for (std::string_view code :
       {"P1", "P2", "PF", "H", "HF", "L", "HC", "HFC", "LC", "C"}) {
    EXPECT_TRUE(IsModifierCode(code)) << code;
  }
  for (std::string_view other : {"p1", "hf", "P3", "H ", "", "SPC"}) {
    EXPECT_FALSE(IsModifierCode(other)) << other;
  }
}

}  // namespace
}  // namespace ondri
