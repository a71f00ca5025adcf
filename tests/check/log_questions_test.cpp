/*
 * Checks LoggedSentences, which reads a log and returns the sentences of its QUESTION lines in
 * order. The other kinds of line give no sentence, but they still matter: a QUESTION line directly
 * after another may be a retry of the same sentence, and a line between the two rules that out.
 */
#include "tools/check/log_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ondri::check {
namespace {

using Sentences = std::vector<std::string>;

// The sentence runs to the last bar, so "  a | b  " keeps its inner bar and its outer spaces. An
// empty question is returned as an empty string and not dropped.
TEST(LogQuestionsTest, TheSentencesOfTheQuestionLinesInOrder) {
  EXPECT_EQ(LoggedSentences("'Sam' LOGGED IN 09:00:00 2026-12-22\r\n"
                            "STARTER |Hello, Sam!| 09:00:00 2026-12-22\r\n"
                            "QUESTION |hello| 09:00:05 2026-12-22\r\n"
                            "ANSWSER |Hi there!| 09:00:05 2026-12-22\r\n"
                            "QUESTION |  a | b  | 09:00:09 2026-12-22\r\n"
                            "ANSWSER |Pardon?| 09:00:09 2026-12-22\r\n"
                            "QUESTION || 09:00:12 2026-12-22\r\n"
                            "ANSWSER |Pardon?| 09:00:12 2026-12-22\r\n"
                            "LOGGED OUT 09:01:00 2026-12-22\r\n"
                            "\r\n"),
            (Sentences{"hello", "  a | b  ", ""}));
}

TEST(LogQuestionsTest, ARetryCountsTheSentenceOnce) {
  struct Case {
    const char* name;
    const char* log;
    Sentences sentences;
  };
  // A retry is a line in capitals directly after another question. "MY CAT DIED" has lost the full
  // stop, so comparing it with the first sentence in capitals would not find it. An answer or a
  // login in between makes the second line a new sentence, which is why "NO" can count twice.
  // After a pair the search starts afresh.
  const Case kCases[] = {
      {"a retry's second line is left out",
       "QUESTION |my cat died.| 09:00:00 2026-12-22\r\n"
       "QUESTION |MY CAT DIED| 09:00:00 2026-12-22\r\n"
       "ANSWSER |Sorry.| 09:00:00 2026-12-22\r\n",
       {"my cat died."}},
      {"one already in capitals too",
       "QUESTION |NO| 09:00:00 2026-12-22\r\n"
       "QUESTION |NO| 09:00:00 2026-12-22\r\n"
       "ANSWSER |Fine.| 09:00:00 2026-12-22\r\n",
       {"NO"}},
      {"the same sentence typed again is counted again",
       "QUESTION |NO| 09:00:00 2026-12-22\r\n"
       "ANSWSER |Fine.| 09:00:00 2026-12-22\r\n"
       "QUESTION |NO| 09:00:01 2026-12-22\r\n"
       "ANSWSER |Fine.| 09:00:01 2026-12-22\r\n",
       {"NO", "NO"}},
      {"a question left by a killed run, then the next run's",
       "QUESTION |hi| 09:00:00 2026-12-22\r\n"
       "'Sam' LOGGED IN 09:05:00 2026-12-22\r\n"
       "QUESTION |HI| 09:05:03 2026-12-22\r\n",
       {"hi", "HI"}},
      {"a following line not in capitals is no retry",
       "QUESTION |hi| 09:00:00 2026-12-22\r\n"
       "QUESTION |hello| 09:00:00 2026-12-22\r\n",
       {"hi", "hello"}},
      {"a retry pair, then a retry pair",
       "QUESTION |a| 1\r\nQUESTION |A| 1\r\nANSWSER |x| 1\r\n"
       "QUESTION |b| 1\r\nQUESTION |B| 1\r\nANSWSER |x| 1\r\n",
       {"a", "b"}},
      {"lines that only look alike",
       "QUESTION hello 09:00:00\r\nQUESTION |no end\r\n"
       " QUESTION |x| 1\r\nANSWSER |QUESTION |y|| 1\r\n",
       {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LoggedSentences(c.log), c.sentences) << c.name;
  }
}

}  // namespace
}  // namespace ondri::check
