#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tools/chat/why.h"
#include "tools/compile/knowledge_compiler.h"
#include "tools/compile/source_map.h"

namespace ondri {
namespace {

ReplyTrace TraceOf(std::size_t taken, Score score) {
  ReplyTrace trace;
  trace.sentence.assign(1, 'A');
  trace.cleaned = trace.sentence;
  trace.normalised = trace.sentence;
  trace.choice.chosen = true;
  trace.choice.line_number = taken;
  trace.choice.score = score;
  trace.choice.reply = "|r|";
  trace.captures = {""};
  return trace;
}

// The tie counter is replayed from the scores: the first exact line is taken
// without a draw, each later equal line is drawn with 1/counter.
TEST(ExplainReply, TellsHowATieWasWon) {
  const std::string brain = "|A|>|1|\n|*|>|x|\n|A|>|2|\n|A|>|3|\n";
  const struct {
    std::size_t taken;
    std::string reason;
  } kCases[] = {
      {1,
       "an exact match, in a tie of 3 equal lines: the first of them, "
       "then kept against 2 later equal lines"},
      {3,
       "an exact match, in a tie of 3 equal lines: drawn with "
       "probability 1/2 when the scan reached it, then kept against 1 "
       "later equal line"},
      {4,
       "an exact match, in a tie of 3 equal lines: drawn with "
       "probability 1/3 when the scan reached it"},
  };
  for (const auto& c : kCases) {
    const std::string why = ExplainReply(TraceOf(c.taken, kExact), brain);
    EXPECT_NE(why.find("why: taken BRN.data:" + std::to_string(c.taken) + ", " +
                       c.reason + "\n"),
              std::string::npos)
        << why;
  }
}

// With VARIETY, the tie tells which equal lines were passed over as said
// lately, and how the taken one was chosen among the rest; when none was,
// the scan's own draw stood.
TEST(ExplainReply, TellsWhichEqualLinesWerePassedOver) {
  const std::string brain = "|A|>|1|\n|*|>|x|\n|A|>|2|\n|A|>|3|\n";
  const struct {
    std::vector<std::size_t> passed;
    bool all_recent;
    std::string reason;
    std::string passed_line;
  } kCases[] = {
      {{},
       false,
       "drawn with probability 1/2 when the scan reached it, then kept "
       "against 1 later equal line",
       ""},
      {{1},
       false,
       "drawn among the 2 not chosen within the last 4 replies",
       "why: passed over BRN.data:1: chosen within the last 4 replies\n"},
      {{1, 4},
       false,
       "the only one not chosen within the last 4 replies",
       "why: passed over BRN.data:1, BRN.data:4: chosen within the last 4 "
       "replies\n"},
      {{1, 4},
       true,
       "all chosen within the last 4 replies, the one chosen longest ago",
       "why: passed over BRN.data:1, BRN.data:4: chosen within the last 4 "
       "replies\n"},
  };
  for (const auto& c : kCases) {
    ReplyTrace trace = TraceOf(3, kExact);
    trace.variety = 4;
    trace.passed_over = {c.passed, c.all_recent};
    const std::string why = ExplainReply(trace, brain);
    EXPECT_NE(why.find("why: taken BRN.data:3, an exact match, in a tie of 3 "
                       "equal lines: " +
                       c.reason + "\n" + c.passed_line + "why: captures"),
              std::string::npos)
        << why;
  }
}

// A sentence cut by CLAUSES: the explanation says which part answered.
TEST(ExplainReply, TellsWhichPartOfACutSentenceAnswered) {
  const std::string brain = "|A|>|1|\n";
  ReplyTrace trace = TraceOf(1, kExact);
  trace.parts = 3;
  for (const std::size_t part : {0u, 2u}) {
    trace.part = part;
    const std::string why = ExplainReply(trace, brain);
    EXPECT_NE(why.find(part == 0 ? "why: cut by CLAUSES into 3 parts: the "
                                   "whole sentence answers\n"
                                 : "why: cut by CLAUSES into 3 parts: part 2 "
                                   "answers\n"),
              std::string::npos)
        << why;
  }
  trace.parts = 0;
  EXPECT_EQ(ExplainReply(trace, brain).find("CLAUSES"), std::string::npos);
}

// Only the best lines are listed, best first; the rest are counted.
TEST(ExplainReply, ListsTheBestLinesFirst) {
  const std::string brain = "|*|>|1|\n|A|>|2|\n|*|>|3|\n";
  const std::string why = ExplainReply(TraceOf(2, kExact), brain, 2);
  EXPECT_NE(why.find("why:   BRN.data:2  |A|  score exact  <- taken\n"
                     "why:   BRN.data:1  |*|  score 1\n"
                     "why:   (1 more lines scored)\n"),
            std::string::npos)
      << why;
}

// With the compiler's map, each line names the source line that wrote it.
TEST(ExplainReply, NamesTheSourceLineBehindEachLine) {
  const CompileResult compiled =
      CompileKnowledge({{"a.ondri", "# letters\n* => 1\na => 2"}});
  const std::string brain = FileBytes(compiled.files.at("BRN.data"));
  std::map<std::string, std::string> bytes;
  for (const auto& [name, file] : compiled.files) bytes[name] = FileBytes(file);
  const SourceMap map = SourceMap::Read(WriteSourceMap(compiled), bytes);
  const std::string why = ExplainReply(TraceOf(2, kExact), brain, 5, map);
  EXPECT_NE(why.find("why:   BRN.data:2 (a.ondri:3)  |A|  score exact  <- "
                     "taken\nwhy:   BRN.data:1 (a.ondri:2)  |*|  score 1\n"),
            std::string::npos)
      << why;
  EXPECT_NE(why.find("why: taken BRN.data:2 (a.ondri:3), "), std::string::npos)
      << why;
}

}  // namespace
}  // namespace ondri
