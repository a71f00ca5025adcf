// The rules for BRN.data and JNT.data lines: fields, patterns, replies and
// repeated lines.
#include <gtest/gtest.h>

#include "tests/check/check_fixture.h"

namespace ondri::check {
namespace {

// Each row lists the whole of what the checker may find, so a line that breaks one rule must not
// set off a second one as well. The line without an arrow gives just missing-arrow, with no
// complaint about its absent reply. Three arrows make four fields, one more than pattern, reply
// and follow-up, and that is a warning only. In BRN.data text before the first bar is ignored as a
// topic, and the message quotes it.
TEST(BrainRulesTest, Fields) {
  ExpectFindings({
      {"no arrow", {{kBrn, "|HI|\r\n"}}, {{kBrn, 1, kError, "missing-arrow"}}},
      {"three arrows",
       {{kBrn, "|HI|>|Hello?|>|A|>|B|\r\n"}},
       {{kBrn, 1, kWarning, "extra-field"}}},
      {"text before the first bar",
       {{kBrn, "HI|*|>|Hello!|\r\n"}},
       {{kBrn, 1, kWarning, "ignored-topic", "\"HI\""}}},
  });
}

// A space is an error only at the outer edge of the pattern: "|*|HI |" ends in one, while the
// space of "NOTE: " stands before a wildcard and gives no edge-space finding. The last row expects
// two findings on one line, the warning about the neighbouring wildcards first and the error
// second, because the order is compared too.
TEST(BrainRulesTest, PatternsThatNeverMatch) {
  ExpectFindings({
      {"no bars",
       {{kBrn, "HI>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "pattern-bars"}}},
      {"one bar",
       {{kBrn, "|HI>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "pattern-bars"}}},
      {"empty literal",
       {{kBrn, "||>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "empty-pattern"}}},
      {"empty literal after a wildcard",
       {{kBrn, "|*||>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "empty-pattern"}}},
      {"leading space",
       {{kBrn, "| HI|>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "edge-space"}}},
      {"trailing space",
       {{kBrn, "|*|HI |>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "edge-space"}}},
      {"comma",
       {{kBrn, "|HI, YOU|>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "stripped-punctuation", "\",\""}}},
      {"colon after a wildcard",
       {{kBrn, "|*|NOTE: |*|>|Hello!|\r\n"}},
       {{kBrn, 1, kError, "stripped-punctuation", "\":\""}}},
      {"final question mark",
       {{kBrn, "|HOW ARE YOU?|>|Well.|\r\n"}},
       {{kBrn, 1, kError, "stripped-punctuation", "\"?\""}}},
      {"wildcards side by side with nothing to match",
       {{kBrn, "|HI|*|*|>|Hello!|\r\n"}},
       {{kBrn, 1, kWarning, "adjacent-wildcards"},
        {kBrn, 1, kError, "never-matches"}}},
  });
}

// These lines can still match, so they give a warning at most. "MR." keeps its dot because a
// wildcard follows it, unlike the final question mark of the test above. An element counts as a
// wildcard only when it is a bare star, so "* " is compared as text, and the message quotes it
// with its space.
TEST(BrainRulesTest, PatternsThatMatchButLookWrong) {
  ExpectFindings({
      {"a dot before a wildcard is kept", {{kBrn, "|MR.|*|>|Hello!|\r\n"}}, {}},
      {"two wildcards alone match only \"**\"",
       {{kBrn, "|*|*|>|Stars?|\r\n"}},
       {{kBrn, 1, kWarning, "adjacent-wildcards"}}},
      {"wildcards side by side in a long pattern",
       {{kBrn, "|*|*|HI|*|>|Hello!|\r\n"}},
       {{kBrn, 1, kWarning, "adjacent-wildcards"}}},
      {"a star with a space is literal",
       {{kBrn, "|* |HI|>|Hello!|\r\n"}},
       {{kBrn, 1, kWarning, "literal-wildcard", "\"* \""}}},
  });
}

TEST(BrainRulesTest, PatternWordsThatTheTablesRewrite) {
  ExpectFindings({
      {"a conversion",
       {{kCnv, "|thx|>|thanks|\r\n|dont|>|do not|\r\n"},
        {kBrn, "|HI|>|Hello!|\r\n|I DONT KNOW|>|Nor I.|\r\n"}},
       {{kBrn, 2, kError, "rewritten-word", "CNV.data line 2"}}},
      {"a word that only contains the phrase",
       {{kCnv, "|dont|>|do not|\r\n"}, {kBrn, "|DONTS|*|>|Hm.|\r\n"}},
       {}},
      {"a case fix that changes the word",
       {{kCas, "|colour|>|color|\r\n"}, {kBrn, "|*|COLOUR|*|>|Red?|\r\n"}},
       {{kBrn, 1, kError, "rewritten-word", "CAS.data line 1"}}},
      {"a case fix that changes only the case",
       {{kCas, "|ondri|>|Ondri|\r\n"}, {kBrn, "|ONDRI|>|Yes?|\r\n"}},
       {}},
  });
}

// The valid capture numbers depend on the shape of the pattern. "|HI |*|" allows 0 and 1, so its
// first line passes and *_2 on the second is reported; a lone wildcard has capture 0 only; "|*|
// AND |*|" has both 1 and 2. A reference without a digit is an error, but "*-1" and "*_12" still
// hold a usable digit and give warnings.
TEST(BrainRulesTest, Replies) {
  ExpectFindings({
      {"no bars",
       {{kBrn, "|HI|>Hello\r\n"}},
       {{kBrn, 1, kError, "reply-bars"}}},
      {"text outside the bars",
       {{kBrn, "|HI|>|Hello| there\r\n"}},
       {{kBrn, 1, kWarning, "text-outside-bars", "\" there\""}}},
      {"capture beyond a prefix pattern",
       {{kBrn, "|HI |*|>|*_1|\r\n|HI |*|>|*_2|\r\n"}},
       {{kBrn, 2, kError, "capture-index", "captures 0 to 1"}}},
      {"capture 1 of a lone wildcard",
       {{kBrn, "|*|>|*_1|\r\n"}},
       {{kBrn, 1, kError, "capture-index", "only capture 0"}}},
      {"both captures of an infix pattern",
       {{kBrn, "|*| AND |*|>|*_1|*_2|\r\n"}},
       {}},
      {"stored capture beyond the pattern",
       {{kBrn, "|NAME |*|>|SET_2:USER_NAME|Ok.|\r\n"}},
       {{kBrn, 1, kError, "capture-index", "stores empty text"}}},
      {"no digit",
       {{kBrn, "|HI |*|>|*x|\r\n"}},
       {{kBrn, 1, kError, "capture-reference"}}},
      {"no digit after SET_",
       {{kBrn, "|HI |*|>|SET_x:USER_NAME|Ok.|\r\n"}},
       {{kBrn, 1, kError, "capture-reference"}}},
      {"another character than _",
       {{kBrn, "|HI |*|>|*-1|\r\n"}},
       {{kBrn, 1, kWarning, "capture-reference", "\"*_1\""}}},
      {"two digits",
       {{kBrn, "|HI |*|>|*_12|\r\n"}},
       {{kBrn, 1, kWarning, "capture-reference", "first digit"}}},
  });
}

// A swap code such as P1 has to come before a case code such as HF: "*:P1:HF" passes, while in
// "*:HF:P1" the HF has no effect. After SPC and a name there is room for one code, so HF is
// ignored there even in the right order. Special names are upper-cased before lookup but codes are
// not, which is why "user_name" passes and "hf" fails. USER_NAME is known here because the
// fixture's folder already holds it.
TEST(BrainRulesTest, CodesAndNames) {
  ExpectFindings({
      {"every code where it acts",
       {{kBrn,
         "|HI |*|>|*:P1:HF|SPC:USER_NAME:L|SPC:USER_NAME:P2|"
         "SET:USER_NAME:PF|SET_1:USER_NAME:HFC|\r\n"}},
       {}},
      {"no code",
       {{kBrn, "|HI |*|>|*:XX|\r\n"}},
       {{kBrn, 1, kError, "unknown-code", "\"XX\""}}},
      {"lower case",
       {{kBrn, "|HI |*|>|*:hf|\r\n"}},
       {{kBrn, 1, kError, "unknown-code", "(HF)"}}},
      {"case code before the swap code",
       {{kBrn, "|HI |*|>|*:HF:P1|\r\n"}},
       {{kBrn, 1, kError, "ignored-code", "\"HF\" in \"*:HF:P1\" cannot act"}}},
      {"case code after a swap code in a four-element reference",
       {{kBrn, "|HI|>|SPC:USER_NAME:P1:HF|\r\n"}},
       {{kBrn, 1, kError, "ignored-code", "\"HF\""}}},
      {"unknown special",
       {{kBrn, "|HI|>|SPC:NOPE|\r\n"}},
       {{kBrn, 1, kError, "unknown-special", "\"NOPE\""}}},
      {"names are looked up upper-cased",
       {{kBrn, "|HI|>|SPC:user_name|\r\n"}},
       {}},
      {"unknown assignment",
       {{kBrn, "|HI |*|>|SET:NOPE|Ok.|\r\n"}},
       {{kBrn, 1, kError, "unknown-special"}}},
      {"assignment without a name",
       {{kBrn, "|HI |*|>|SET_1|Ok.|\r\n"}},
       {{kBrn, 1, kError, "unknown-special", "SET_1:NAME"}}},
  });
}

// A line is a duplicate only if pattern, reply and follow-up all agree, with the case of the
// pattern ignored. The later line is reported and its message points back to the first, even with
// another line between them. Equal patterns with different replies are allowed, since they form a
// tie from which one reply is drawn.
TEST(BrainRulesTest, RepeatedLines) {
  ExpectFindings({
      {"the same line twice",
       {{kBrn, "|HI|>|Hello!|\r\n|BYE|>|Bye!|\r\n|hi|>|Hello!|\r\n"}},
       {{kBrn, 3, kWarning, "duplicate-line", "line 1"}}},
      {"the same pattern and reply with another follow-up",
       {{kBrn, "|HI|>|Hello!|\r\n|HI|>|Hello!|>|*|\r\n"}},
       {}},
      {"the same pattern with another reply",
       {{kBrn, "|HI|>|Hello!|\r\n|HI|>|Hi there!|\r\n"}},
       {}},
  });
}

}  // namespace
}  // namespace ondri::check
