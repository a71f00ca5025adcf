/*
 * Runs templates through RenderTemplate and stored values through GetSpecial, checking both the
 * text returned and the bytes left in SPC.data. The fixture gives each test a temporary folder, a
 * store already loaded from a known file, and two captures. Rendering reloads the store, works
 * through the segments from left to right and saves the store again, so a test sets the file up
 * first and reads it back afterwards. GetSpecial instead starts from the list in memory, which is
 * why tests that change the file for it may need LoadSpecials.
 */
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_data_folder.h"
#include "tests/support/whole_file.h"

namespace ondri {
namespace {

// SPC.data in written form, with COLOUR as given.
std::string StoreFile(std::string_view colour = "blue") {
  return "|USER_NAME|>|Mary Ann|\r\n|COLOUR|>|" + std::string(colour) +
         "|\r\n|START|>|Hello |SPC:USER_NAME|, welcome back.|\r\n";
}

// A hand-edited SPC.data: loose spacing, a lower-case name, an empty line.
constexpr std::string_view kHandEdited =
    "  |colour| >  |red|  \r\n\r\n|USER_NAME|>|Mary Ann|\r\n";
// Saving trims the loose spaces, upper-cases the name and drops the empty line, while the entries
// keep their order.
constexpr std::string_view kHandEditedSaved =
    "|COLOUR|>|red|\r\n|USER_NAME|>|Mary Ann|\r\n";

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStore(StoreFile());
    store_.LoadSpecials();
  }

  void WriteStore(std::string_view contents) {
    testing::WriteFile(store_.file(), contents);
  }
  std::string ReadStore() const { return testing::ReadFile(store_.file()); }
  std::string Render(std::string_view tmpl) {
    return RenderTemplate(context_, std::string(tmpl));
  }

  // Members are built in declaration order and each needs earlier ones: the folder comes from
  // data_, the store and tables from folder_, and the context from the last three. Keep context_
  // last. Tests change captures_ later and expect context_ to see it.
  testing::TempDataFolder data_;
  DataFolder folder_ = data_.folder();
  SpecialStore store_{folder_.PathOf(DataFile::kSpecials)};
  Captures captures_{"new york", "GREEN"};
  PhraseTables tables_{folder_};
  RenderContext context_{tables_, store_, captures_};
};

struct Case {
  std::string_view tmpl;
  std::string_view expected;
  // The default is the value StoreFile writes, so a case that leaves it out also asserts that
  // nothing was assigned.
  std::string_view colour = "blue";  // COLOUR in SPC.data afterwards
};

TEST_F(RendererTest, RendersSegmentsLeftToRight) {
  // Plain * and SET use capture 0, new york; *_1 and SET_1 use capture 1, GREEN. An assignment
  // counts for the segments after it: COLOUR reads blue before SET_1:COLOUR:L and green after it.
  // A value inserted by SPC is not rendered in turn, so START keeps its inner bars. SET on an
  // unknown name adds no entry.
  const Case kCases[] = {
      {"|Hello there.|", "Hello there."},
      {"Hi|there|you", "there"},
      {"|Good|bye|", "Goodbye"},
      {"|a||b|", "ab"},
      {"", ""},
      {"no bars", ""},
      {"one|bar", ""},
      {"|I have never been to |*|.|", "I have never been to new york."},
      {"|*:HF| is a big city.|", "New York is a big city."},
      {"|So you like |*_1:L|.|", "So you like green."},
      {"|*_1|", "GREEN"},
      {"|*_12|", "GREEN"},  // one digit is read
      {"|*:h|", "new york"},
      {"|*:X:H|", "NEW YORK"},  // captures take the case code from 2 elements
      {"|Nice to see you, |SPC:USER_NAME|.|", "Nice to see you, Mary Ann."},
      {"|SPC:user_name:H|!|", "MARY ANN!"},
      {"|SPC:USER_NAME:X:H|", "Mary Ann"},  // four elements: no case step
      {"|[|SPC:NOBODY|]|", "[]"},
      {"|Sure, |SPC:USER_NAME|.|", "Sure, Mary Ann."},
      {"|spc:USER_NAME|", "spc:USER_NAME"},
      {"|SPC:START|", "Hello |SPC:USER_NAME|, welcome back."},
      {"|SPC:COLOUR| becomes |SET_1:COLOUR:L||SPC:COLOUR|.|",
       "blue becomes green.", "green"},
      {"|SET:NOBODY|Done.|", "Done."},
      {"|SET:colour||SPC:COLOUR|", "new york", "new york"},
      {"|SET:COLOUR:H||SPC:COLOUR|", "NEW YORK", "NEW YORK"},
      {"|SET:COLOUR:X:H|", "", "new york"},  // four elements: no case step
      {"|SET_1:COLOUR:P1:L|", "", "GREEN"},
  };
  for (const Case& c : kCases) {
    // Assignments reach the disk, so the file is reset for each case. No LoadSpecials is needed,
    // since Render reloads it.
    WriteStore(StoreFile());
    EXPECT_EQ(Render(c.tmpl), c.expected) << c.tmpl;
    EXPECT_EQ(ReadStore(), StoreFile(c.colour)) << c.tmpl;
  }
}

// Segments that name no capture or no variable must render without harm.
TEST_F(RendererTest, MalformedReferencesInsertOrAssignEmptyText) {
  // A bad or out-of-range capture number reads as empty text, and with SET that empty text is
  // stored, wiping COLOUR. SET_1COLOUR has no colon and so names no variable, which leaves COLOUR
  // blue.
  const Case kCases[] = {
      {"|<|*_|>|", "<>"},          {"|<|*_x|>|", "<>"},
      {"|<|*_9|>|", "<>"},         {"|<|*x|>|", "<>"},
      {"|<|*_2:HF|>|", "<>"},      {"|<|SPC:|>|", "<>"},
      {"|<|SPC::H|>|", "<>"},      {"|<|SET:|>|", "<>"},
      {"|<|SET_|>|", "<>"},        {"|<|SET_1|>|", "<>"},
      {"|<|SET_1COLOUR|>|", "<>"}, {"|SET_x:COLOUR|", "", ""},
      {"|SET_:COLOUR|", "", ""},   {"|SET_9:COLOUR:H|", "", ""},
  };
  for (const Case& c : kCases) {
    WriteStore(StoreFile());
    EXPECT_EQ(Render(c.tmpl), c.expected) << c.tmpl;
    EXPECT_EQ(ReadStore(), StoreFile(c.colour)) << c.tmpl;
  }
}

TEST_F(RendererTest, NoCapturesBeforeTheFirstReply) {
  captures_.clear();
  EXPECT_EQ(Render("|<|*|*:HF|*_1|>|SET:COLOUR|"), "<>");
  EXPECT_EQ(ReadStore(), StoreFile(""));
}

TEST_F(RendererTest, AssignedLineBreaksBecomeSpaces) {
  // Each byte of the break is replaced by itself, so CR LF becomes two spaces, not one.
  captures_ = {"two\r\nlines"};
  Render("|SET:COLOUR|");
  EXPECT_EQ(ReadStore(), StoreFile("two  lines"));
}

// Regression: a capture with bars, or one that begins like a reference,
// was stored as template code, which GetSpecial then ran.
TEST_F(RendererTest, AssignedTextStaysText) {
  // Bars are dropped, and text that would then begin like a reference gets a leading space. In x*
  // the asterisk is not at the start, so it stays unchanged.
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"a|SET_1:START|b", "aSET_1:STARTb"},
      {"*_1", " *_1"},
      {"|SPC:USER_NAME|", " SPC:USER_NAME"},
      {"SET_1:START", " SET_1:START"},
      {"x*", "x*"},
  };
  for (const auto& [typed, stored] : kCases) {
    // GREEN is there to expose a leak: if a stored SET_1:START were run, START would become GREEN
    // and the last check would fail.
    captures_ = {std::string(typed), "GREEN"};
    Render("|SET:COLOUR|");
    EXPECT_EQ(ReadStore(), StoreFile(stored)) << typed;
    EXPECT_EQ(GetSpecial(context_, "COLOUR"), stored) << typed;
    EXPECT_EQ(GetSpecial(context_, "START"), "Hello Mary Ann, welcome back.");
  }
}

TEST_F(RendererTest, EveryRenderingReloadsAndRewritesTheStore) {
  const Case kCases[] = {
      {"", ""},
      {"no bars", ""},
      {"one|bar", ""},
      {"|SPC:COLOUR|", "red"},
  };
  // Even a template that yields no segments must normalise the file, so callers cannot count on an
  // empty rendering leaving it untouched.
  for (const Case& c : kCases) {
    WriteStore(kHandEdited);
    EXPECT_EQ(Render(c.tmpl), c.expected) << c.tmpl;
    EXPECT_EQ(ReadStore(), kHandEditedSaved) << c.tmpl;
  }
}

TEST_F(RendererTest, GetSpecialRendersTheValueAsATemplate) {
  EXPECT_EQ(GetSpecial(context_, "start"), "Hello Mary Ann, welcome back.");
  EXPECT_EQ(ReadStore(), StoreFile());

  // The value itself holds a SET_1 segment, so looking REMEMBER up also writes: capture 1, GREEN,
  // is lowered by L and COLOUR becomes green.
  WriteStore("|REMEMBER|>|Noted.|SET_1:COLOUR:L||\r\n|COLOUR|>|blue|\r\n");
  // Needed because GetSpecial looks the name up in memory first, and REMEMBER is so far only on
  // disk.
  store_.LoadSpecials();
  EXPECT_EQ(GetSpecial(context_, "REMEMBER"), "Noted.");
  EXPECT_EQ(ReadStore(),
            "|REMEMBER|>|Noted.|SET_1:COLOUR:L||\r\n|COLOUR|>|green|\r\n");
}

TEST_F(RendererTest, GetSpecialLooksTheNameUpBeforeReloading) {
  // START is in memory but no longer on disk: its value is still rendered,
  // against the store as the file now holds it.
  WriteStore(kHandEdited);
  EXPECT_EQ(GetSpecial(context_, "START"), "Hello Mary Ann, welcome back.");
  EXPECT_EQ(ReadStore(), kHandEditedSaved);
}

TEST_F(RendererTest, GetSpecialOfAnUnknownNameTouchesNothing) {
  // An unknown name ends the call before any rendering, so the loose spacing must survive on disk
  // and START, absent from this file, must still be in memory.
  WriteStore(kHandEdited);
  EXPECT_EQ(GetSpecial(context_, "NOBODY"), "");
  EXPECT_EQ(ReadStore(), kHandEdited);
  ASSERT_NE(store_.Find("START"), nullptr);  // the list was not reloaded
}

}  // namespace
}  // namespace ondri
