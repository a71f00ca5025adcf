/*
 * Checks what the source notation turns into, first as plain phrases from Expand and then as
 * finished table lines from CompileKnowledge. The compile tests hand over sources in memory and
 * compare an output table with the exact lines in their exact order. Where a test loops over the
 * diagnostics first, an unexpected one fails the test with its own text, which explains the wrong
 * or missing lines that may follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compile/compile_fixture.h"
#include "tools/compile/source_pattern.h"

namespace ondri {
namespace {

using testing::CompileOne;
using testing::Lines;
using Strings = std::vector<std::string>;

TEST(Expand, ChoicesComeOutInReadingOrder) {
  WordLists lists{{"pets", {"cat", "dog"}}};
  // The last bracket varies fastest, so (a|b) (c|d) gives "a c" before "a d". An optional part
  // comes out first with its text and then without, and the space inside [really ] goes with it,
  // so no double space is left. A backslash makes a bracket an ordinary character. Letters keep
  // their case here, unlike in compiled patterns.
  struct Case {
    std::string text;
    Strings phrases;
  } cases[] = {
      {"my (cat|dog) is *", {"my cat is *", "my dog is *"}},
      {"i [really ]like *", {"i really like *", "i like *"}},
      {"my {pets}", {"my cat", "my dog"}},
      {"(a|b) (c|d)", {"a c", "a d", "b c", "b d"}},
      {"hello | hi there", {"hello", "hi there"}},
      {"((a|b)c|d)", {"ac", "bc", "d"}},
      {"\\(x\\)", {"(x)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The limit of 100 is far above the four phrases of the largest case, so it plays no part
    // here.
    auto expansion = Expand(c.text, lists, 100);
    EXPECT_EQ(expansion.error, "");
    EXPECT_EQ(expansion.phrases, c.phrases);
  }
}

TEST(Compile, RulesBecomeBrainLines) {
  // Patterns come out in capitals while replies keep their case, and braces in a reply turn into
  // bars. A topic's name stands before the first bar in JNT.data. Some sources declare a topic or
  // special whose lines are not compared, because a follow-up or slot without one is an error and
  // would fail the test. In (hi|hello|hi) the third phrase is due One., which HI already has, so
  // it takes Two.
  struct Case {
    std::string source;
    std::string file;
    Strings lines;
  } cases[] = {
      {"*good morning* => Good morning! => SLEEP,*\ntopic SLEEP\nyes => Good.",
       "BRN.data",
       {"|*|GOOD MORNING|*|>|Good morning!|>|SLEEP,*|"}},
      {"my name is * => Hello, {*:P1}!",
       "BRN.data",
       {"|MY NAME IS |*|>|Hello, |*:P1|!|"}},
      {"topic PET\nit is a * => {SET:PET:LC}A {*}.\nspecial PET: dog",
       "JNT.data",
       {"PET|IT IS A |*|>|SET:PET:LC|A |*|.|"}},
      // Several replies: every pattern with each of them, pattern by pattern.
      {"(hi|hello) => One.\n  => Two. => X,*\ntopic X\nyes => Yes.",
       "BRN.data",
       {"|HI|>|One.|", "|HI|>|Two.|>|X,*|", "|HELLO|>|One.|",
        "|HELLO|>|Two.|>|X,*|"}},
      // Replies dealt in turn: one a phrase, a phrase's tails with it.
      {"(hi|hello|hey) => One.\n  ~> Two.",
       "BRN.data",
       {"|HI|>|One.|", "|HELLO|>|Two.|", "|HEY|>|One.|"}},
      {"tails t: now\n(i like|i love) * ~t => A {*}.\n  ~> B {*}.",
       "BRN.data",
       {"|I LIKE |*|>|A |*|.|", "|I LIKE |*| NOW|>|A |*|.|",
        "|I LOVE |*|>|B |*|.|", "|I LOVE |*| NOW|>|B |*|.|"}},
      // A dealt reply that would repeat a line goes on to the next reply,
      // and a line is never written twice.
      {"(hi|hello|hi) => One.\n  ~> Two.",
       "BRN.data",
       {"|HI|>|One.|", "|HELLO|>|Two.|", "|HI|>|Two.|"}},
      {"(hi|hi) => One.", "BRN.data", {"|HI|>|One.|"}},
      {"raw BRN: |ODD |*||>|kept as written|",
       "BRN.data",
       {"|ODD |*||>|kept as written|"}},
      {"special START: Hello, {SPC:USER_NAME}.\nspecial USER_NAME:",
       "SPC.data",
       {"|START|>|Hello, |SPC:USER_NAME|.|", "|USER_NAME|>||"}},
      {"starter: Any plans? => PLANS,*:CONT\ntopic PLANS\n* => Nice.\n"
       "starter: Hello, {SPC:USER_NAME}.\nspecial USER_NAME:",
       "STR.data",
       {"|Any plans?|>|PLANS,*:CONT|", "|Hello, |SPC:USER_NAME|.|>||"}},
      {"for when: today | tomorrow\n  i have * {when} => A {*} {when}!",
       "BRN.data",
       {"|I HAVE |*| TODAY|>|A |*| today!|",
        "|I HAVE |*| TOMORROW|>|A |*| tomorrow!|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto result = CompileOne(c.source);
    for (const auto& d : result.diagnostics)
      ADD_FAILURE() << FormatDiagnostic(d);
    EXPECT_EQ(Lines(result, c.file), c.lines);
  }
}

// A capture that a tail follows is stored without the tail, and a tail
// that adds a wildcard moves the capture from entry 0 to entry 1.
TEST(Compile, TailsGiveEveryEndingOfACapture) {
  auto result = CompileOne(
      "tails clause: actually | but *\n"
      "i live in * ~clause => {SET:TOWN:HF}{*:HF}, lovely.\n"
      "special TOWN: somewhere");
  for (const auto& d : result.diagnostics) ADD_FAILURE() << FormatDiagnostic(d);
  // Captures count back from the last wildcard. For "i live in cork but not for long", entry 0 is
  // "not for long" and the town is entry 1, so the reply must use SET_1 and *_1. With the other
  // two endings the town is the last capture, and SET and * need no number.
  EXPECT_EQ(
      Lines(result, "BRN.data"),
      (Strings{"|I LIVE IN |*|>|SET:TOWN:HF|*:HF|, lovely.|",
               "|I LIVE IN |*| ACTUALLY|>|SET:TOWN:HF|*:HF|, lovely.|",
               "|I LIVE IN |*| BUT |*|>|SET_1:TOWN:HF|*_1:HF|, lovely.|"}));
}

TEST(Compile, ListsMarkTheirWordsInTheTables) {
  // The first choice in said is empty, so each word is also written without an ending.
  auto result = CompileOne(
      "list said: | ! | ,\n"
      "list colours: red | navy blue\n"
      "mark colours c~ said\n"
      "list names: ann's\n"
      "unmark names n~ capital\n"
      "list caps: new york\n"
      "capitals caps\n"
      "convert: (thx|thanks){said} => thank you\n"
      "swap2: i am => he is");
  for (const auto& d : result.diagnostics) ADD_FAILURE() << FormatDiagnostic(d);
  // Two colours with three endings give 6 lines and two spellings with three endings give 6 more;
  // the ending is dropped from the replacement. The mark goes on each word of a phrase, so navy
  // blue becomes c~navy c~blue.
  EXPECT_EQ(
      Lines(result, "CNV.data"),
      (Strings{"|red|>|c~red|", "|red!|>|c~red|", "|red,|>|c~red|",
               "|navy blue|>|c~navy c~blue|", "|navy blue!|>|c~navy c~blue|",
               "|navy blue,|>|c~navy c~blue|", "|thx|>|thank you|",
               "|thx!|>|thank you|", "|thx,|>|thank you|",
               "|thanks|>|thank you|", "|thanks!|>|thank you|",
               "|thanks,|>|thank you|"}));
  // One unmark line writes to all three swap tables, and its "capital" turns ann's into Ann's.
  for (auto table : {"PN1.data", "PNF.data"}) {
    EXPECT_EQ(Lines(result, table), (Strings{"|n~ann's|>|Ann's|"})) << table;
  }
  // swap2 adds its line to this table alone, after the unmark line that stands earlier in the
  // source.
  EXPECT_EQ(Lines(result, "PN2.data"),
            (Strings{"|n~ann's|>|Ann's|", "|i am|>|he is|"}));
  // Each word of the phrase gets a capital, not just the first.
  EXPECT_EQ(Lines(result, "CAS.data"), (Strings{"|new york|>|New York|"}));
}

TEST(Compile, ASlotWritesEveryLineOfOneFact) {
  // The clause tails add two endings to the bare capture, so each told, answer and correct pattern
  // gives three lines. The follow-ups to TREE and FIX_TREE are nowhere in this source: the
  // compiler builds them from the slot's topic.
  auto result = CompileOne(
      "tails clause: now | but *\n"
      "slot FAV_TREE: a tree I do not know yet\n"
      "  topic: TREE\n"
      "  tails: clause\n"
      "  ask: *ask me about trees* => What is your favourite tree?\n"
      "  told: my favourite tree is *\n"
      "  answer: * | it is *\n"
      "  unsure: *not sure* => Fine.\n"
      "  stored: {value}! I will remember that.\n"
      "  correct: no it is *\n"
      "  corrected: Sorry! It is {value}, then.\n"
      "  recall: *what is my favourite tree*\n"
      "  recalled: Your favourite tree is {value}.\n"
      "  starter: Do you have a favourite tree?\n");
  for (const auto& d : result.diagnostics) ADD_FAILURE() << FormatDiagnostic(d);
  EXPECT_EQ(Lines(result, "SPC.data"),
            (Strings{"|FAV_TREE|>|a tree I do not know yet|"}));
  // The told lines come first, then recall and ask, although ask stands first in the source. In a
  // told reply {value} is the text just captured, *:P1:LC, whereas the recalled reply reads the
  // stored special through SPC:FAV_TREE:P1. Each storing reply leads to FIX_TREE, so that the next
  // input can correct the value.
  EXPECT_EQ(
      Lines(result, "BRN.data"),
      (Strings{
          "|MY FAVOURITE TREE IS |*|>|SET:FAV_TREE:LC|*:P1:LC|! I will "
          "remember that.|>|FIX_TREE,*|",
          "|MY FAVOURITE TREE IS |*| NOW|>|SET:FAV_TREE:LC|*:P1:LC|! I will "
          "remember that.|>|FIX_TREE,*|",
          "|MY FAVOURITE TREE IS |*| BUT |*|>|SET_1:FAV_TREE:LC|*_1:P1:LC|! I "
          "will remember that.|>|FIX_TREE,*|",
          "|*|WHAT IS MY FAVOURITE TREE|*|>|Your favourite tree is "
          "|SPC:FAV_TREE:P1|.|",
          "|*|ASK ME ABOUT TREES|*|>|What is your favourite tree?|>|TREE,*|"}));
  auto jnt = Lines(result, "JNT.data");
  // Two answer patterns with three endings fill 0 to 5, unsure takes 6 and correct fills 7 to 9.
  // The ASSERT ends the test before the fixed indexes below could run past the end.
  ASSERT_EQ(jnt.size(), 10u);
  EXPECT_EQ(jnt[0],
            "TREE|*|>|SET:FAV_TREE:LC|*:P1:LC|! I will remember "
            "that.|>|FIX_TREE,*|");
  // The second answer pattern starts at 3, after the bare, NOW and BUT forms of the first.
  EXPECT_EQ(jnt[3],
            "TREE|IT IS |*|>|SET:FAV_TREE:LC|*:P1:LC|! I will "
            "remember that.|>|FIX_TREE,*|");
  // The unsure pattern ends in a wildcard too but gets no tails, so it takes a single line, and
  // its reply stores nothing.
  EXPECT_EQ(jnt[6], "TREE|*|NOT SURE|*|>|Fine.|");
  // The last of the three correct lines has the BUT tail, so its value is capture 1. A corrected
  // reply stores the value again but does not lead back to FIX_TREE.
  EXPECT_EQ(jnt[9],
            "FIX_TREE|NO IT IS |*| BUT |*|>|SET_1:FAV_TREE:LC|Sorry! "
            "It is |*_1:P1:LC|, then.|");
  // The starter asks the same topic as the ask reply, so both are answered by the TREE lines
  // above.
  EXPECT_EQ(Lines(result, "STR.data"),
            (Strings{"|Do you have a favourite tree?|>|TREE,*|"}));
}

// Each slot's "known" part joins the reply that says {known}, in file order.
TEST(Compile, KnownPartsGatherIntoOneReply) {
  // b.ondri is handed over first, yet the part about TOWN from a.ondri must lead the reply, as
  // files are taken by name. The slot in b.ondri also shows that a part can stand in another file
  // than the {known} that uses it.
  auto result = CompileKnowledge(
      {{"b.ondri",
        "slot PET: a mystery\n  known: Your pet is {value}.\n"
        "*what do you know about me* => Let me see. {known}"},
       {"a.ondri", "slot TOWN: somewhere\n  known: You live in {value}."}});
  for (const auto& d : result.diagnostics) ADD_FAILURE() << FormatDiagnostic(d);
  // The parts are joined by one space, and {value} in each becomes a read of that slot's own
  // special.
  EXPECT_EQ(Lines(result, "BRN.data"),
            (Strings{"|*|WHAT DO YOU KNOW ABOUT ME|*|>|Let me see. You live in "
                     "|SPC:TOWN:P1|. Your pet is |SPC:PET:P1|.|"}));
}

TEST(Compile, TheSameSourceGivesTheSameBytes) {
  const std::string source =
      "tails t: now | but *\nlist l: a | b\n{l} * ~t => {*}\n  => Two.";
  auto first = CompileOne(source);
  auto second = CompileOne(source);
  // at() throws if the second compile lacks a table that the first one has.
  for (const auto& [name, file] : first.files) {
    EXPECT_EQ(FileBytes(file), FileBytes(second.files.at(name))) << name;
  }
  // The first line takes 10 bytes and its CR LF brings that to 12; the |A after it opens the
  // second line. The 14 bytes thus fix the line end as well as the text.
  EXPECT_EQ(FileBytes(first.files.at("BRN.data")).substr(0, 14),
            "|A |*|>|*|\r\n|A");
}

// Files are read in name order, whatever order they are given in.
TEST(Compile, FilesFollowEachOtherByName) {
  auto result =
      CompileKnowledge({{"b.ondri", "b => B"}, {"a.ondri", "a => A"}});
  EXPECT_EQ(Lines(result, "BRN.data"), (Strings{"|A|>|A|", "|B|>|B|"}));
  // origins runs parallel to lines: element 1 belongs to |B|, so it must name b.ondri although
  // that file was given first.
  EXPECT_EQ(result.files.at("BRN.data").origins[1].file, "b.ondri");
}

}  // namespace
}  // namespace ondri
