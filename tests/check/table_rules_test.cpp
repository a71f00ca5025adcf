// The rules for the phrase tables, SPC.data and STR.data.
#include <gtest/gtest.h>

#include "tests/check/check_fixture.h"

namespace ondri::check {
namespace {

TEST(TableRulesTest, PhraseTables) {
  ExpectFindings({
      {"no arrow",
       {{kCnv, "|dont|\r\n"}},
       {{kCnv, 1, kError, "malformed-entry"}}},
      {"no bars",
       {{kCas, "ondri>Ondri\r\n"}},
       {{kCas, 1, kError, "malformed-entry"}}},
      {"empty phrase",
       {{kCnv, "||>|nothing|\r\n"}},
       {{kCnv, 1, kError, "empty-phrase"}}},
      {"replacement that holds its phrase",
       {{kCnv, "|thx|>|thanks|\r\n|you|>|thank you|\r\n"}},
       {{kCnv, 2, kError, "never-applies", "\"thank you\""}}},
      {"swap whose wrapped replacement holds its phrase",
       {{kPnf, "|he|>|she or he or it|\r\n"}},
       {{kPnf, 1, kError, "never-applies"}}},
      {"swap without a way back",
       {{kPn1, "|my|>|your|\r\n|me|>|you|\r\n|you|>|me|\r\n"}},
       {{kPn1, 1, kNote, "missing-reverse", "\"your\""}}},
      {"swaps undone word by word, numbers and words unmarked",
       {{kPn1,
         "|you have|>|I have|\r\n|i|>|you|\r\n|you|>|I|\r\n"
         "|#1|>|1|\r\n|c~red|>|red|\r\n|u~english|>|English|\r\n"}},
       {}},
      {"an entry that cuts a word short is no mark taken off",
       {{kPn1, "|reds|>|red|\r\n"}},
       {{kPn1, 1, kNote, "missing-reverse", "\"red\""}}},
  });
}

TEST(TableRulesTest, Specials) {
  ExpectFindings({
      {"a line the store cannot read",
       {{kSpc,
         "|USER_NAME|>||\r\n|VERSION|>|1|\r\n|START|>|Hi|\r\n"
         "|ERR|>|Eh?|\r\nFAV_COLOUR\r\n"}},
       {{kSpc, 5, kError, "malformed-special"}}},
      {"a > in a value",
       {{kSpc,
         "|USER_NAME|>||\r\n|VERSION|>|1|\r\n|START|>|Hi > there|\r\n"
         "|ERR|>|Eh?|\r\n"}},
       {{kSpc, 3, kError, "arrow-in-value"}}},
      {"a name twice",
       {{kSpc,
         "|USER_NAME|>||\r\n|VERSION|>|1|\r\n|START|>|Hi|\r\n"
         "|ERR|>|Eh?|\r\n|user_name|>|Sam|\r\n"}},
       {{kSpc, 5, kWarning, "duplicate-special", "line 1"}}},
      {"no ERR and no VERSION",
       {{kSpc, "|USER_NAME|>||\r\n|START|>|Hi|\r\n"}},
       {{kSpc, 0, kError, "missing-special", "ERR"},
        {kSpc, 0, kWarning, "missing-special", "VERSION"}}},
      {"settings the engine cannot read",
       {{kSpc,
         "|USER_NAME|>||\r\n|VERSION|>|1|\r\n|START|>|Hi|\r\n"
         "|ERR|>|Eh?|\r\n|VARIETY|>|0|\r\n|VARIETY|>|lots|\r\n"
         "|variety|>| 4 |\r\n|START_AGAIN|>|Hi again|\r\n"
         "|CLAUSES|>|sentences but|\r\n|CLAUSES|>|sentence|\r\n"}},
       {{kSpc, 6, kWarning, "duplicate-special"},
        {kSpc, 6, kError, "bad-setting", "\"lots\""},
        {kSpc, 7, kWarning, "duplicate-special"},
        {kSpc, 10, kWarning, "duplicate-special"},
        {kSpc, 10, kError, "bad-setting", "\"sentence\""}}},
      {"a value rendered as a template names an unknown special",
       {{kSpc,
         "|USER_NAME|>||\r\n|VERSION|>|1|\r\n"
         "|START|>|Hi, |SPC:USER_NAM|!|\r\n|ERR|>|Eh?|\r\n"}},
       {{kSpc, 3, kError, "unknown-special", "\"USER_NAM\""}}},
  });
}

TEST(TableRulesTest, Starters) {
  // A starter may leave its follow-up field empty, as |Hello!|>|| does, or have no arrow, as
  // |Still there?| does. Text without any bars is an error, but stray text before a barred part is
  // only a warning, which quotes that text.
  ExpectFindings({
      {"good starters",
       {{kStr,
         "|How are you, |SPC:USER_NAME:HF|?|>|*|\r\n|Hello!|>||\r\n"
         "|Still there?|\r\n"}},
       {}},
      {"no bars",
       {{kStr, "Hello there>||\r\n"}},
       {{kStr, 1, kError, "starter-bars"}}},
      {"text outside the bars",
       {{kStr, "Well, |hello there!|>||\r\n"}},
       {{kStr, 1, kWarning, "text-outside-bars", "\"Well, \""}}},
      {"unknown code",
       {{kStr, "|Hi |SPC:USER_NAME:HX|!|>||\r\n"}},
       {{kStr, 1, kError, "unknown-code"}}},
  });
}

}  // namespace
}  // namespace ondri::check
