/*
 * Rebuilds the reasoning behind one chosen reply by scoring the brain text again and setting the
 * scores beside the recorded ReplyTrace. ExplainReply collects the lines with a nonzero score in
 * file order, ranks a copy of them for the listing, and gives the file-order list to Reason, which
 * words how the taken line came out ahead. The trace says which line was taken; the scores only
 * explain it. The brain text must therefore be what the scan read, or line numbers and ties will
 * not agree with the trace.
 */
#include "tools/chat/why.h"

#include <algorithm>
#include <vector>

#include "engine/brain.h"
#include "engine/pattern.h"
#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

// A line that scored above nothing in the second scoring. `line` is the LineReader's number, which
// is compared with the trace's line numbers to find the taken one.
struct ScoredLine {
  std::size_t line = 0;
  std::string pattern;  // as written, trimmed
  Score score = 0;
};

// Exact first, then the higher score, then file order: the order in which
// the scan prefers lines, ties aside.
bool Before(const ScoredLine& a, const ScoredLine& b) {
  // Exactness is settled before the numbers are compared, so the order does not depend on how
  // large kExact is.
  if ((a.score == kExact) != (b.score == kExact)) return a.score == kExact;
  if (a.score != b.score) return a.score > b.score;
  return a.line < b.line;
}

std::string ScoreText(Score score) {
  return score == kExact ? std::string("exact") : std::to_string(score);
}

// {"PETS", "FOOD"} gives "PETS, FOOD"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& topics) {
  std::string out;
  for (const std::string& topic : topics) {
    if (!out.empty()) out += ", ";
    out += topic;
  }
  return out;
}

// How the taken line won its tie: whether the scan took it by a draw, the
// tie counter then, and how many equal lines came after it. The counter
// never depends on the draws, so the scores alone replay it.
struct TieReplay {
  bool drawn = false;
  std::size_t counter_at_taken = 1;
  std::size_t later_equals = 0;
};

TieReplay ReplayTies(const std::vector<ScoredLine>& in_file_order,
                     std::size_t taken_line) {
  TieReplay replay;
  // Not set back to 1 when a higher score takes the lead. Scores 3, 3, 7, 7 take it through 1, 2,
  // 2, 3, so if the last line was taken it is reported as drawn with probability 1/3, not 1/2.
  std::size_t ties = 1;
  Score best = 0;
  bool seen_taken = false;
  for (const ScoredLine& line : in_file_order) {
    bool equal = false;
    // The first exact match takes the lead whatever the best was. Later exact ones count as ties
    // in the next branch, and the last branch keeps a numeric score from displacing an exact one.
    if (line.score == kExact && best != kExact) {
      best = kExact;
    } else if (line.score == best && line.score != 0) {
      ++ties;
      equal = true;
      if (seen_taken) ++replay.later_equals;
    } else if (best != kExact && line.score > best) {
      best = line.score;
    }
    // Comes after the branches so that the counter includes the taken line's own tie. `equal` is
    // false if this line set the best score itself, which Reason words as "the first of them".
    if (line.line == taken_line) {
      seen_taken = true;
      replay.drawn = equal;
      replay.counter_at_taken = ties;
    }
  }
  return replay;
}

// How the taken line won its tie when lines chosen lately are passed over.
std::string VarietyReason(const ReplyTrace& trace, std::size_t equals) {
  const std::string lately =
      "chosen within the last " + std::to_string(trace.variety) + " replies";
  // The tied lines left for the draw: 4 equal lines with 1 passed over leave 3. Not used when all
  // were recent, since that case returns first.
  const std::size_t left = equals - trace.passed_over.lines.size();
  std::string reason =
      ", in a tie of " + std::to_string(equals) + " equal lines: ";
  if (trace.passed_over.all_recent) {
    return reason + "all " + lately + ", the one chosen longest ago";
  }
  if (left == 1) return reason + "the only one not " + lately;
  return reason + "drawn among the " + std::to_string(left) + " not " + lately;
}

std::string Reason(const ReplyTrace& trace,
                   const std::vector<ScoredLine>& in_file_order) {
  std::string reason =
      trace.choice.score == kExact ? "an exact match" : "the highest score";
  std::size_t equals = 0;
  for (const ScoredLine& line : in_file_order) {
    // Adds 1 for each line with the taken line's score, itself included, so a total below 2 means
    // there was no tie to explain.
    equals += line.score == trace.choice.score;
  }
  if (equals < 2) return reason;
  // Unless VARIETY passed a line over, the scan's own draw stood.
  if (!trace.passed_over.lines.empty()) {
    return reason + VarietyReason(trace, equals);
  }
  const TieReplay replay = ReplayTies(in_file_order, trace.choice.line_number);
  reason += ", in a tie of " + std::to_string(equals) + " equal lines: ";
  reason += replay.drawn ? "drawn with probability 1/" +
                               std::to_string(replay.counter_at_taken) +
                               " when the scan reached it"
                         : std::string("the first of them");
  if (replay.later_equals > 0) {
    reason += ", then kept against " + std::to_string(replay.later_equals) +
              " later equal line" + (replay.later_equals == 1 ? "" : "s");
  }
  return reason;
}

}  // namespace

std::string QuotedText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string ExplainReply(const ReplyTrace& trace, std::string_view brain,
                         std::size_t best, const SourceMap& map) {
  const std::string file(FileName(trace.brain));
  // Gives "BRN.data:12", and adds the source place in brackets when the map has one for that line.
  const auto at = [&](std::size_t line) {
    std::string text = file + ":" + std::to_string(line);
    if (const auto place = map.Find(file, line)) {
      text += " (" + map.Describe(*place) + ")";
    }
    return text;
  };
  std::string out = "why: " + QuotedText(trace.sentence) + " -> cleaned " +
                    QuotedText(trace.cleaned) + ", matched as " +
                    QuotedText(trace.normalised) + "\n";
  // With zero parts nothing is said about clauses. Part 0 stands for the whole sentence, so other
  // part numbers are printed without adding one.
  if (trace.parts > 0) {
    out +=
        "why: cut by CLAUSES into " + std::to_string(trace.parts) + " parts: ";
    out += trace.part == 0
               ? std::string("the whole sentence answers\n")
               : "part " + std::to_string(trace.part) + " answers\n";
  }
  out += "why: " + file + ", ";
  out += trace.mode == FollowUpMode::kAwaiting
             ? "awaiting an answer on " + Joined(trace.expected) + "\n"
             : std::string("no answer awaited\n");

  // Every eligible line scored again with the engine's own matcher.
  std::vector<ScoredLine> scored;
  Matcher matcher;
  std::string upper;
  LineReader reader(brain);
  std::string_view line;
  BrainLine fields;
  while (reader.Next(line)) {
    if (!CutBrainLine(line, fields)) continue;
    // Matching and the topic test use this upper-case copy, while the listing shows the pattern as
    // written. The buffer is refilled for each line, so the topic view below is good for this pass
    // only.
    ToUpperInto(fields.pattern, upper);
    if (trace.mode == FollowUpMode::kAwaiting) {
      // The topic is the text before the first bar: "PETS|*" gives "PETS". Without a bar, find
      // returns npos and the whole pattern is compared.
      const std::string_view topic =
          std::string_view(upper).substr(0, upper.find('|'));
      if (std::find(trace.expected.begin(), trace.expected.end(), topic) ==
          trace.expected.end()) {
        continue;
      }
    }
    const Score score = matcher.Match(trace.normalised, upper, trace.cleaned);
    if (score != 0) {
      scored.push_back(
          {reader.line_number(), std::string(fields.pattern), score});
    }
  }

  // Sorted as a copy because ReplayTies needs the lines in file order.
  std::vector<ScoredLine> ranked = scored;
  std::stable_sort(ranked.begin(), ranked.end(), Before);
  // The taken line can fall outside the cut, for instance as the last of 8 equal lines with `best`
  // at 5. No row is then marked, but the "taken" line further down still names it.
  if (ranked.size() > best) ranked.resize(best);
  for (const ScoredLine& candidate : ranked) {
    out += "why:   " + at(candidate.line) + "  " + candidate.pattern +
           "  score " + ScoreText(candidate.score);
    if (trace.choice.chosen && candidate.line == trace.choice.line_number) {
      out += "  <- taken";
    }
    out += "\n";
  }
  if (scored.size() > ranked.size()) {
    out += "why:   (" + std::to_string(scored.size() - ranked.size()) +
           " more lines scored)\n";
  }

  // Returns early because the rest describes a chosen line: its number, captures, template and
  // follow-up.
  if (!trace.choice.chosen) {
    out += "why: no line scored: ";
    out += trace.retry ? "the sentence goes to BRN.data next\n"
                       : "the reply is the ERR special\n";
    return out;
  }
  out += "why: taken " + at(trace.choice.line_number) + ", " +
         Reason(trace, scored) + "\n";
  if (!trace.passed_over.lines.empty()) {
    out += "why: passed over";
    for (std::size_t i = 0; i < trace.passed_over.lines.size(); ++i) {
      out += i == 0 ? " " : ", ";
      out += at(trace.passed_over.lines[i]);
    }
    out += ": chosen within the last " + std::to_string(trace.variety) +
           " replies\n";
  }
  out += "why: captures [";
  for (std::size_t i = 0; i < trace.captures.size(); ++i) {
    if (i > 0) out += ", ";
    out += QuotedText(trace.captures[i]);
  }
  out += "]\n";
  out += "why: template " + trace.choice.reply + "\n";
  // A follow-up field can be filled and still yield no topics, so the field decides between the
  // two messages and the list only supplies the names.
  const std::vector<std::string> topics =
      SetExpectations(trace.choice.follow_up);
  out += trace.choice.follow_up.empty()
             ? std::string("why: arms no follow-up\n")
             : "why: awaits an answer on " +
                   (topics.empty() ? std::string("no topic") : Joined(topics)) +
                   "\n";
  return out;
}

}  // namespace ondri
