/*
 * Compiles small sources held in memory and compares the diagnostics, as printed, with the
 * expected text. Each source in the table goes through CompileOne as "a.ondri", must give exactly
 * one diagnostic, and has it formatted as file, line, column, severity, message and rule. Lines
 * and columns count from 1. The second test is the counterpart: its source comes close to a
 * warning and must give none.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/compile/compile_fixture.h"

namespace ondri {
namespace {

using testing::CompileOne;

// Each fault, the diagnostic it gives, exactly as printed.
TEST(Diagnostics, NameTheSourcePlaceAndTheRule) {
  struct Case {
    std::string source;
    std::string diagnostic;
  } cases[] = {
      {"# pets\nmy {pets} => Nice.",
       "a.ondri:2:4: error: no word list is called \"pets\" [unknown-list]"},
      {"i live in * ~ending => Ok.",
       "a.ondri:1:13: error: no clause tails are called \"ending\" "
       "[unknown-tails]"},
      {"hello => Hi. => PETS,*",
       "a.ondri:1:1: error: no answers are written for the topic \"PETS\" "
       "[unknown-topic]"},
      {"hello => Hi {SPC:PET_NAME}.",
       "a.ondri:1:1: error: no special or slot is called \"PET_NAME\" "
       "[unknown-slot]"},
      {"hello => One.\nhello => Two.",
       "a.ondri:2:1: warning: the pattern |HELLO| is also written at "
       "a.ondri:1 with another reply [same-pattern]"},
      {"  (a|b)(a|b)(a|b)(a|b)(a|b) => Too many.",
       "a.ondri:1:13: error: the pattern expands to more phrases than the "
       "limit allows [expansion-limit]"},
      {"tails t: a | b | c\n(x|y) * ~t => Four and four.",
       "a.ondri:2:1: error: the rule expands to 8 patterns, more than the "
       "limit of 7 [expansion-limit]"},
      {"my (cat is * => Oops.",
       "a.ondri:1:4: error: a bracket that is never closed [syntax]"},
      {"hello there",
       "a.ondri:1:1: error: a rule is written PATTERN => "
       "REPLY, or PATTERN => REPLY => FOLLOW-UP [syntax]"},
      {"hello => One.\n  => Two.\n  ~> Three.",
       "a.ondri:3:3: error: a rule's further replies are all given with => or "
       "all with ~> [syntax]"},
      {"tails t: now\nhello ~t => Hi.",
       "a.ondri:2:1: error: clause tails follow a capture: the pattern must "
       "end with * [tails]"},
  };
  // With a limit of 7, five (a|b) in a row fail at the third, where 2 x 2 x 2 gives 8; two spaces
  // and two groups of five characters put it at column 13. The tails case passes the limit only
  // when its parts are multiplied: 2 phrases, each bare and with 3 tails, give 8 patterns.
  CompileOptions options;
  options.expansion_limit = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto result = CompileOne(c.source, options);
    // Any other count ends the test here, as the next line reads element 0.
    ASSERT_EQ(result.diagnostics.size(), 1u);
    EXPECT_EQ(FormatDiagnostic(result.diagnostics[0]), c.diagnostic);
  }
}

TEST(Diagnostics, OneRuleMayGiveAPatternSeveralReplies) {
  // The second rule writes HELLO again, but with One., a reply the first rule already gives it, so
  // the same-pattern warning does not apply.
  auto result = CompileOne("hello => One.\n  => Two.\nhi | hello => One.");
  EXPECT_TRUE(result.diagnostics.empty());
  EXPECT_FALSE(result.HasErrors());
}

}  // namespace
}  // namespace ondri
