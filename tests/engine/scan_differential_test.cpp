// ScanBrain against the plain reference scan on random brains and
// sentences: the same choice, line number, score, tie count, reply,
// follow-up and captures, and the same calls to the random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/brain.h"
#include "engine/kept_brain.h"
#include "knowledge/text.h"
#include "tests/engine/scan_reference.h"

namespace ondri {
namespace {

// The pieces joined by appends: GCC 12 at -O3 warns falsely on chains of +.
std::string Cat(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (const std::string_view piece : pieces) out.append(piece);
  return out;
}

using testing::RecordingRandom;
using testing::ReferenceScan;

struct Case {
  std::string brain;
  std::string cased;
  std::string normalised;
  FollowUpMode mode = FollowUpMode::kOrdinary;
  std::vector<std::string> expected;
};

// Makes brains whose lines often match the sentence, in every form, with
// the odd lines a hand-written file may hold.
class CaseMaker {
 public:
  explicit CaseMaker(std::uint64_t seed) : rng_(seed) {}

  Case Make() {
    Case c;
    c.cased = Sentence();
    c.normalised = ToUpper(TrimSpaces(c.cased));
    if (Chance(0.4)) {
      c.mode = FollowUpMode::kAwaiting;
      for (int i = Int(0, 3); i > 0; --i) c.expected.push_back(Pick(kTopics));
    }
    // Now and then more lines than the scan classifies in one chunk.
    const int lines = Chance(0.03) ? Int(100, 400) : Int(0, 40);
    std::vector<std::string> made;
    for (int i = 0; i < lines; ++i) {
      // Repeated lines make ties.
      std::string line = !made.empty() && Chance(0.15)
                             ? made[Int(0, static_cast<int>(made.size()) - 1)]
                             : Line(c);
      made.push_back(line);
      c.brain += line;
      if (i + 1 < lines || Chance(0.7)) c.brain += LineEnd();
    }
    return c;
  }

 private:
  static constexpr const char* kWords[] = {
      "my",    "name", "is",  "Bob",   "I",   "like", "green", "apples",
      "hello", "a",    "aa",  "AAA",   "b",   "café", "ÉCOLE", "жук",
      "ß",     "x*y",  "zoo", "Pizza", "{z}", "`a`",
  };
  static constexpr const char* kTopics[] = {
      "NAME", " AGE", "AGE", "*", "", "FEELING", "name", "Ж", "ж", "NAME ",
  };

  int Int(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <typename T, std::size_t N>
  std::string Pick(const T (&items)[N]) {
    return items[Int(0, static_cast<int>(N) - 1)];
  }

  std::string Sentence() {
    if (Chance(0.03)) return "";
    std::string s;
    if (Chance(0.1)) s += "  ";
    // Now and then a paste long enough for the scan's byte-pair index.
    const int words = Chance(0.05)  ? Int(60, 120)
                      : Chance(0.1) ? Int(10, 25)
                                    : Int(1, 7);
    for (int i = 0; i < words; ++i) {
      if (i > 0) s += Chance(0.1) ? "  " : " ";
      s += Pick(kWords);
    }
    if (Chance(0.1)) s += " ";
    return s;
  }

  // A piece of the sentence: upper-cased as the engine scans it, or as
  // typed, so that the pattern needs upper-casing to match.
  std::string Slice(const Case& c, std::size_t from, std::size_t count) {
    const std::string& source = Chance(0.2) ? c.cased : c.normalised;
    if (from > source.size()) from = source.size();
    return source.substr(from, count);
  }

  std::string RandomText(int max_length) {
    static constexpr char kBytes[] =
        "ABab |*>\r\n \xC3\xA9\x89\xD0\xB6\x80\xFF";
    std::string text;
    for (int i = Int(0, max_length); i > 0; --i) {
      text += kBytes[Int(0, static_cast<int>(sizeof kBytes) - 2)];
    }
    return text;
  }

  // A literal: often a slice of the sentence, sometimes cut into two pieces
  // (adjacent literal pieces join).
  std::string Literal(const Case& c) {
    std::string literal;
    const std::size_t size = c.normalised.size();
    switch (Int(0, 5)) {
      case 0:
        literal = Slice(c, 0, Int(0, static_cast<int>(size)));  // a start
        break;
      case 1: {
        const std::size_t count = Int(0, static_cast<int>(size));
        literal = Slice(c, size - count, count);  // an end
        break;
      }
      case 2:
      case 3:
        literal = Slice(c, Int(0, static_cast<int>(size)), Int(0, 12));
        break;
      case 4:
        literal = ToUpper(Pick(kWords));
        break;
      default:
        literal = RandomText(6);
        break;
    }
    if (literal.size() >= 2 && Chance(0.1)) {
      // Cut in two pieces (a one-byte insert: GCC 12 at -O3 warns falsely
      // on inserting a literal string here).
      literal.insert(
          literal.begin() + Int(1, static_cast<int>(literal.size()) - 1), '|');
    }
    return literal;
  }

  std::string Pattern(const Case& c) {
    const std::size_t size = c.normalised.size();
    switch (Int(0, 11)) {
      case 0:  // exact
        return Cat({"|", Chance(0.6) ? Slice(c, 0, size) : Literal(c), "|"});
      case 1:  // prefix
        return Cat({"|", Literal(c), "|*|"});
      case 2:  // suffix
        return Cat({"|*|", Literal(c), "|"});
      case 3:  // infix
      case 4:
        return Cat({"|*|", Literal(c), "|*|"});
      case 5: {  // bracket
        const std::string head = Literal(c);
        return Cat({"|", head, "|*|", Literal(c), "|"});
      }
      case 6:
        return "|*|";
      case 7: {  // general: literals in the sentence's order, wildcards
        std::string p = "|";
        std::size_t at = 0;
        for (int i = Int(2, 9); i > 0; --i) {
          if (Chance(0.45)) {
            p += "*|";
          } else {
            const std::size_t count = Int(0, 6);
            p.append(Slice(c, at, count)).append("|");
            at += count + Int(0, 4);
          }
        }
        return p;
      }
      case 8: {  // any pieces
        std::string p = Chance(0.8) ? "|" : "";
        static constexpr const char* kPieces[] = {"*", "",   "**", " * ",
                                                  "*", "|*", "A"};
        for (int i = Int(0, 7); i > 0; --i) {
          p.append(Chance(0.5) ? Pick(kPieces) : Literal(c)).append("|");
        }
        return p;
      }
      case 9:  // text outside the bars, one bar, none
      {
        const std::string word = Pick(kWords);
        const std::string literal = Literal(c);
        return Cat({word, "|", literal, Chance(0.5) ? "|x" : ""});
      }
      case 10: {  // long: more than the scan's 64-byte window
        std::string p = "|*|";
        while (p.size() < static_cast<std::size_t>(Int(50, 140))) {
          p.append(Chance(0.7) ? Literal(c).append("|*|") : "|");
        }
        return p;
      }
      default:
        return RandomText(20);
    }
  }

  std::string Spaces() {
    return std::string(Chance(0.15) ? Int(1, 3) : 0, ' ');
  }

  std::string Line(const Case& c) {
    if (Chance(0.04)) return "";  // an empty line
    if (Chance(0.04)) return RandomText(70);
    std::string pattern = Pattern(c);
    if (Chance(0.1)) pattern = ToLower(pattern);
    if (c.mode == FollowUpMode::kAwaiting || Chance(0.2)) {
      if (Chance(0.8)) pattern = Pick(kTopics) + pattern;
    }
    std::string line = Cat({Spaces(), pattern, Spaces()});
    if (Chance(0.05)) return line;  // no ">"
    const std::string number = std::to_string(Int(0, 999));
    const bool echo = Chance(0.3);
    line += Cat({">", Spaces(), "|Reply ", number, echo ? " |*:P1|" : "", "|",
                 Spaces()});
    if (Chance(0.4)) {
      const std::string first = Pick(kTopics);
      const std::string second = Pick(kTopics);
      line += Cat({">", Spaces(), "|", first, ",", second, "|", Spaces()});
      if (Chance(0.1)) line.append(">").append(RandomText(5));  // four fields
    }
    return line;
  }

  std::string LineEnd() {
    static constexpr const char* kEnds[] = {"\r\n", "\r\n",   "\r\n", "\n",
                                            "\r",   "\r\r\n", "\n\r", "\n\n"};
    return Pick(kEnds);
  }

  std::mt19937_64 rng_;
};

std::string Escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (c < 0x20 || c >= 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The brain cut after a random choice of its line ends (never between the
// CR and the LF of CR LF), as LinePieceReader may cut it.
std::vector<std::string_view> CutAtLineEnds(std::string_view brain, int seed) {
  std::mt19937 random(static_cast<unsigned>(seed));
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < brain.size(); ++i) {
    const bool line_end =
        brain[i] == '\n' ||
        (brain[i] == '\r' && (i + 1 == brain.size() || brain[i + 1] != '\n'));
    if (line_end && random() % 3 == 0) {
      pieces.push_back(brain.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < brain.size()) pieces.push_back(brain.substr(start));
  return pieces;
}

TEST(ScanDifferentialTest, MatchesThePlainScanOnRandomBrains) {
  constexpr int kCases = 5000;
  CaseMaker maker(20261222);
  int chosen = 0;
  int exact = 0;
  int drawn = 0;
  int failures = 0;
  KeptBrain kept;
  for (int i = 0; i < kCases && failures < 3; ++i) {
    const Case c = maker.Make();
    RecordingRandom fast_random(i);
    RecordingRandom plain_random(i);
    Captures fast_captures = {"left over"};
    Captures plain_captures = {"left over"};
    const BrainChoice fast = ScanBrain(c.brain, c.normalised, c.cased, c.mode,
                                       c.expected, fast_random, fast_captures);
    const BrainChoice plain =
        ReferenceScan(c.brain, c.normalised, c.cased, c.mode, c.expected,
                      plain_random, plain_captures);
    // The same brain cut into pieces at random line ends scans the same.
    RecordingRandom pieces_random(i);
    Captures pieces_captures = {"left over"};
    const std::vector<std::string_view> pieces = CutAtLineEnds(c.brain, i);
    std::size_t next = 0;
    const BrainChoice in_pieces = ScanBrain(
        [&](std::string_view& piece) {
          if (next == pieces.size()) return false;
          piece = pieces[next++];
          return true;
        },
        c.normalised, c.cased, c.mode, c.expected, pieces_random,
        pieces_captures);
    EXPECT_TRUE(
        in_pieces.chosen == fast.chosen && in_pieces.reply == fast.reply &&
        in_pieces.follow_up == fast.follow_up &&
        in_pieces.line_number == fast.line_number &&
        in_pieces.ties == fast.ties && pieces_captures == fast_captures &&
        pieces_random.calls == fast_random.calls)
        << "case " << i << " in " << pieces.size() << " pieces: line "
        << in_pieces.line_number << " against " << fast.line_number;
    // Kept and indexed: one KeptBrain for every case, so that each case
    // is an edit of the last one's brain.
    RecordingRandom kept_random(i);
    Captures kept_captures = {"left over"};
    kept.Use(c.brain);
    const BrainChoice from_kept = kept.Scan(
        c.normalised, c.cased, c.mode, c.expected, kept_random, kept_captures);
    EXPECT_TRUE(from_kept.chosen == fast.chosen &&
                from_kept.reply == fast.reply &&
                from_kept.follow_up == fast.follow_up &&
                from_kept.line_number == fast.line_number &&
                from_kept.score == fast.score && from_kept.ties == fast.ties &&
                kept_captures == fast_captures &&
                kept_random.calls == fast_random.calls)
        << "case " << i << " kept: line " << from_kept.line_number << " ties "
        << from_kept.ties << " against line " << fast.line_number << " ties "
        << fast.ties << "\nsentence '" << Escaped(c.cased) << "'\nbrain:\n"
        << Escaped(c.brain);
    // Equal lines handed back beside the draws: the same list from the
    // kept brain as from the whole scan.
    std::vector<EqualLine> fast_equals;
    std::vector<EqualLine> kept_equals = {{7, "stale", "", {}}};
    Captures unused;
    RecordingRandom fast_equals_random(i);
    RecordingRandom kept_equals_random(i);
    const BrainChoice fast_first =
        ScanBrain(c.brain, c.normalised, c.cased, c.mode, c.expected,
                  fast_equals_random, unused, &fast_equals);
    const BrainChoice kept_first =
        kept.Scan(c.normalised, c.cased, c.mode, c.expected, kept_equals_random,
                  unused, &kept_equals);
    EXPECT_EQ(kept_first.line_number, fast_first.line_number) << "case " << i;
    EXPECT_TRUE(std::equal(fast_equals.begin(), fast_equals.end(),
                           kept_equals.begin(), kept_equals.end(),
                           [](const EqualLine& a, const EqualLine& b) {
                             return a.line_number == b.line_number &&
                                    a.reply == b.reply &&
                                    a.follow_up == b.follow_up &&
                                    a.captures == b.captures;
                           }))
        << "case " << i << ": " << kept_equals.size() << " equal lines kept, "
        << fast_equals.size() << " scanned";
    const bool same =
        fast.chosen == plain.chosen && fast.reply == plain.reply &&
        fast.follow_up == plain.follow_up &&
        fast.line_number == plain.line_number && fast.score == plain.score &&
        fast.ties == plain.ties && fast_captures == plain_captures &&
        fast_random.calls == plain_random.calls;
    if (!same) {
      ++failures;
      ADD_FAILURE() << "case " << i << ": sentence '" << Escaped(c.cased)
                    << "', awaiting " << (c.mode == FollowUpMode::kAwaiting)
                    << "\nfast: line " << fast.line_number << " score "
                    << fast.score << " ties " << fast.ties << " calls "
                    << fast_random.calls << "\nplain: line "
                    << plain.line_number << " score " << plain.score << " ties "
                    << plain.ties << " calls " << plain_random.calls
                    << "\nbrain:\n"
                    << Escaped(c.brain);
    }
    chosen += plain.chosen;
    exact += plain.score == kExact;
    drawn += !plain_random.calls.empty();
  }
  // The cases must exercise the scan, or agreeing proves little.
  EXPECT_GT(chosen, kCases / 2);
  EXPECT_GT(exact, kCases / 20);
  EXPECT_GT(drawn, kCases / 5);
}

}  // namespace
}  // namespace ondri
