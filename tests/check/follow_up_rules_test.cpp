// The rules for follow-up fields and JNT.data topics.
#include <gtest/gtest.h>

#include "tests/check/check_fixture.h"

namespace ondri::check {
namespace {

TEST(FollowUpRulesTest, Fields) {
  // The fallback decides how grave a topic without answers is: with AGE alone nothing can reply,
  // which is an error, but AGE,* lets the brain answer, so it is only a warning. The list is split
  // at commas with spaces kept, so "AGE, *" names a topic " *". A bare AGE after a starter's arrow
  // has no bars and counts as no follow-up.
  ExpectFindings({
      {"asked and answered",
       {{kBrn, "|HI|>|How old are you?|>|AGE,*:CONT|\r\n"},
        {kJnt, "AGE|*|>|A fine age.|\r\n"}},
       {}},
      {"a space before a topic",
       {{kBrn, "|HI|>|How old are you?|>|AGE, *|\r\n"},
        {kJnt, "AGE|*|>|A fine age.|\r\n"}},
       {{kBrn, 1, kError, "topic-spaces", "\" *\""}}},
      {"no topic at all",
       {{kBrn, "|HI|>|How old are you?|>||\r\n"}},
       {{kBrn, 1, kError, "empty-follow-up"}}},
      {"a starter's field without bars",
       {{kStr, "|How old are you?|>AGE\r\n"}},
       {{kStr, 1, kError, "empty-follow-up"}}},
      {"an empty topic in the list",
       {{kBrn, "|HI|>|How old are you?|>|AGE,,*|\r\n"},
        {kJnt, "AGE|*|>|A fine age.|\r\n"}},
       {{kBrn, 1, kWarning, "empty-topic"}}},
      {"unanswered, nothing to fall back on",
       {{kStr, "|How old are you?|>|AGE|\r\n"}},
       {{kStr, 1, kError, "unanswered-topic", "\"AGE\""}}},
      {"unanswered, falling back to the brain",
       {{kStr, "|How old are you?|>|AGE,*|\r\n"}},
       {{kStr, 1, kWarning, "unanswered-topic", "\"AGE\""}}},
  });
}

TEST(FollowUpRulesTest, Topics) {
  ExpectFindings({
      {"never asked",
       {{kJnt, "AGE|*|>|A fine age.|\r\n"}},
       {{kJnt, 1, kWarning, "unasked-topic", "1 line never answers"}}},
      {"asked by a line of an asked topic",
       {{kBrn, "|HI|>|Well?|>|A|\r\n"},
        {kJnt, "A|*|>|And?|>|B|\r\nB|*|>|Fine.|\r\n"}},
       {}},
      {"asked by a line further up that is reached later",
       {{kBrn, "|HI|>|Well?|>|A|\r\n"},
        {kJnt, "B|*|>|And?|>|C|\r\nA|*|>|And?|>|B|\r\nC|*|>|Fine.|\r\n"}},
       {}},
      {"asked only by a line of a topic never asked",
       {{kJnt, "C|*|>|And?|>|D|\r\nD|*|>|Fine.|\r\nD|NO|>|Oh.|\r\n"}},
       {{kJnt, 1, kWarning, "unasked-topic", "\"C\""},
        {kJnt, 2, kWarning, "unasked-topic", "2 lines"}}},
      {"a space after the topic",
       {{kBrn, "|HI|>|How old are you?|>|AGE|\r\n"},
        {kJnt, "AGE |*|>|A fine age.|\r\n"}},
       {{kBrn, 1, kError, "unanswered-topic"},
        {kJnt, 1, kError, "topic-spaces", "\"AGE \""}}},
      {"no topic",
       {{kJnt, "|*|>|A fine age.|\r\n"}},
       {{kJnt, 1, kWarning, "missing-topic"}}},
  });
}

TEST(FollowUpRulesTest, TopicsThatStoreEveryAnswer) {
  // The warning needs a line that begins with a wildcard and stores, and no line in the topic that
  // answers without storing. CALL ME does not help in the first case because it stores too. In the
  // last case the WHY line answers without storing, so nothing is reported although the lone
  // wildcard is still there.
  ExpectFindings({
      {"a lone wildcard stores, and nothing else answers",
       {{kBrn, "|HI|>|Your name?|>|NAME|\r\n"},
        {kJnt,
         "NAME|*|>|SET:USER_NAME|Hello!|\r\n"
         "NAME|CALL ME |*|>|SET_1:USER_NAME|Hello!|\r\n"}},
       {{kJnt, 1, kWarning, "stores-every-answer", "\"NAME\""}}},
      {"a wildcard-led line stores, and nothing else answers",
       {{kBrn, "|HI|>|Your name?|>|NAME|\r\n"},
        {kJnt, "NAME|*| IS MY NAME|>|SET_1:USER_NAME|Hello!|\r\n"}},
       {{kJnt, 1, kWarning, "stores-every-answer"}}},
      {"a line takes a non-answer",
       {{kBrn, "|HI|>|Your name?|>|NAME|\r\n"},
        {kJnt,
         "NAME|*|>|SET:USER_NAME|Hello!|\r\n"
         "NAME|WHY|*|>|Just asking.|\r\n"}},
       {}},
  });
}

}  // namespace
}  // namespace ondri::check
