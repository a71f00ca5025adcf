#include "engine/brain.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/brain_lines.h"
#include "engine/pattern_parts.h"
#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

using brain_lines::WalkedLine;

// A pattern's form, as the matcher reads it (engine/pattern_parts.h); the
// lines the scan reads this way have fewer than 64 pieces, piece k between
// bars k and k + 1.
using Form = PatternForm;
using Run = ShortPieceRun;
using Layout = ShortPatternLayout;

// A pattern's bars: their offsets in the pattern, in order.
struct Bars {
  std::size_t at[brain_lines::kWindow];
  std::size_t count = 0;

  std::size_t PieceLength(std::size_t k) const { return at[k + 1] - at[k] - 1; }
  // The joined text of a run has every byte between its outer bars but the
  // inner bars.
  std::size_t RunLength(Run run) const {
    return at[run.end] - at[run.first] - (run.end - run.first);
  }
};

// What a pattern's bars say before any letter is compared: its layout and
// the score it gets when it matches (every form but the exact one scores
// the same whenever it matches).
struct Shape {
  Layout layout;
  Score score = 0;
  std::size_t head_length = 0;
  std::size_t tail_length = 0;
};

// What the line walk marked in a pattern shorter than 64 bytes, bit i for
// byte i.
struct Marks {
  std::uint64_t bars = 0;         // "|"
  std::uint64_t star_pieces = 0;  // a "|" that opens a piece "*"
  std::uint64_t unstable = 0;     // bytes upper-casing may change
};

// Fills `bars` with the pattern's bars and reads its shape.
Shape ShapeOf(const Marks& marks, Bars& bars) {
  const std::uint64_t star_pieces = marks.star_pieces;
  // The first four bars (most patterns have no more) in a loop of fixed
  // length, then any others.
  std::uint64_t rest = marks.bars;
  std::uint64_t star = 0;
  bars.count = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::uint64_t low = rest & (~rest + 1);
    bars.at[k] = static_cast<std::size_t>(std::countr_zero(rest));
    star |= static_cast<std::uint64_t>((star_pieces & low) != 0) << k;
    bars.count += rest != 0;
    rest &= rest - 1;
  }
  for (; rest != 0; rest &= rest - 1) {
    const std::uint64_t low = rest & (~rest + 1);
    star |= static_cast<std::uint64_t>((star_pieces & low) != 0) << bars.count;
    bars.at[bars.count++] = static_cast<std::size_t>(std::countr_zero(rest));
  }

  Shape shape;
  const std::size_t pieces = bars.count - 1;
  shape.layout = LayoutOf(pieces, star);
  const Layout& layout = shape.layout;
  switch (layout.form) {
    case Form::kNever:
      return shape;
    case Form::kLone:
      shape.score = 1;
      return shape;
    case Form::kGeneral: {
      // Every piece's bytes, less one for each "*".
      const std::size_t literal =
          bars.at[pieces] - bars.at[0] - pieces - layout.stars;
      if (literal == 0) shape.layout.form = Form::kNever;
      shape.score = static_cast<Score>(literal);
      return shape;
    }
    default:
      break;
  }
  if (layout.head.end > layout.head.first) {
    shape.head_length = bars.RunLength(layout.head);
  }
  if (layout.tail.end > layout.tail.first) {
    shape.tail_length = bars.RunLength(layout.tail);
  }
  const std::size_t total = shape.head_length + shape.tail_length;
  if (total == 0) {
    shape.layout.form = Form::kNever;  // empty literals never match
  } else {
    shape.score =
        layout.form == Form::kExact ? kExact : static_cast<Score>(total);
  }
  return shape;
}

// False when the pattern's literal first or last piece cannot start or end
// the sentence. Every form whose first piece is literal needs the sentence
// to start with that piece (the exact, prefix and bracket forms, and the
// general form without a leading "*"), and likewise at the end (exact,
// suffix, bracket, general). Only bytes that upper-casing keeps are
// compared.
bool EndsMayMatch(std::string_view pattern, const Marks& marks,
                  std::string_view s) {
  const std::uint64_t bar_mask = marks.bars;
  const std::uint64_t star_pieces = marks.star_pieces;
  const std::uint64_t unstable = marks.unstable;
  const unsigned first = static_cast<unsigned>(std::countr_zero(bar_mask));
  const unsigned last = 63 - static_cast<unsigned>(std::countl_zero(bar_mask));
  // The first piece: literal, not empty.
  if (((star_pieces | (bar_mask >> 1)) >> first & 1) == 0) {
    if (s.empty()) return false;
    const unsigned at = first + 1;
    if ((unstable >> at & 1) == 0 && pattern[at] != s.front()) return false;
  }
  // The last piece, likewise; `last` is at least 1.
  const bool last_star = last >= 2 && (star_pieces >> (last - 2) & 1) != 0;
  if (!last_star && (bar_mask >> (last - 1) & 1) == 0) {
    if (s.empty()) return false;
    const unsigned at = last - 1;
    if ((unstable >> at & 1) == 0 && pattern[at] != s.back()) return false;
  }
  return true;
}

// False when the line can change nothing, from lengths alone: it cannot
// match a sentence of `size` bytes, or its score would stay below `best`.
bool MayScore(const Shape& shape, std::size_t size, Score best) {
  const Form form = shape.layout.form;
  if (form == Form::kNever) return false;
  if (form == Form::kExact) return shape.head_length == size;
  if (best == kExact || shape.score < best) return false;
  const std::size_t head = shape.head_length;
  const std::size_t tail = shape.tail_length;
  switch (form) {
    case Form::kPrefix:
    case Form::kInfix:
      return head <= size;
    case Form::kSuffix:
      return tail < size;
    case Form::kBracket:
      return tail < size && head + tail <= size;
    case Form::kGeneral:
      // The literal pieces are found one after another, without overlap.
      return static_cast<std::size_t>(shape.score) <= size;
    default:
      return true;
  }
}

// The sentence with room after it for 16-byte loads.
class Sentence {
 public:
  explicit Sentence(std::string_view text) : size_(text.size()) {
    padded_.reserve(text.size() + kSlack);
    padded_.assign(text);
    padded_.append(kSlack, '\0');
    // A long sentence (a paste) gets the set of its byte pairs, so that a
    // literal with a pair it lacks is ruled out without a search.
    if (size_ >= kPairsFrom) {
      pairs_.assign(kPairWords, 0);
      for (std::size_t i = 0; i + 1 < size_; ++i) {
        const unsigned pair = Pair(text[i], text[i + 1]);
        pairs_[pair / 64] |= std::uint64_t{1} << (pair % 64);
      }
      // And its runs of four bytes, hashed into a set of bits about eight
      // times as large as the sentence: a literal of four bytes or more
      // with a run the sentence lacks is ruled out the same way.
      std::size_t bits = std::size_t{1} << 12;
      while (bits < 8 * size_ && bits < kMostQuadBits) bits <<= 1;
      quad_shift_ = static_cast<unsigned>(64 - std::countr_zero(bits));
      quads_.assign(bits / 64, 0);
      for (std::size_t i = 0; i + 4 <= size_; ++i) {
        const std::size_t quad = Quad(text.data() + i);
        quads_[quad / 64] |= std::uint64_t{1} << (quad % 64);
      }
    }
  }

  std::string_view view() const { return {padded_.data(), size_}; }
  std::size_t size() const { return size_; }

  // True when `needle` (not empty, not longer than the sentence) occurs in
  // it. Candidates are the positions where its first and last bytes match.
  bool Contains(std::string_view needle) const {
    if (!HasPairsOf(needle)) return false;
    const char* hay = padded_.data();
    const std::size_t length = needle.size();
    const std::size_t last_start = size_ - length;
    const char first = needle.front();
    const char last = needle.back();
    auto rest_equal = [&](std::size_t at) {
      return length <= 2 ||
             std::memcmp(hay + at + 1, needle.data() + 1, length - 2) == 0;
    };
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i lasts = _mm_set1_epi8(last);
    for (std::size_t at = 0; at <= last_start; at += 16) {
      const __m128i a =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + at));
      const __m128i b = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(hay + at + length - 1));
      auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_cmpeq_epi8(a, firsts), _mm_cmpeq_epi8(b, lasts))));
      if (last_start - at < 15) candidates &= (2u << (last_start - at)) - 1;
      for (; candidates != 0; candidates &= candidates - 1) {
        if (rest_equal(
                at + static_cast<std::size_t>(std::countr_zero(candidates)))) {
          return true;
        }
      }
    }
    return false;
#else
    for (std::size_t at = 0; at <= last_start; ++at) {
      if (hay[at] == first && hay[at + length - 1] == last && rest_equal(at)) {
        return true;
      }
    }
    return false;
#endif
  }

  // Whether HasPairsOf can rule anything out.
  bool has_pairs() const { return !pairs_.empty(); }

  // False when some byte pair of `needle`, or some run of four bytes, never
  // occurs in the sentence.
  bool HasPairsOf(std::string_view needle) const {
    if (pairs_.empty()) return true;
    for (std::size_t i = 0; i + 1 < needle.size(); ++i) {
      const unsigned pair = Pair(needle[i], needle[i + 1]);
      if ((pairs_[pair / 64] >> (pair % 64) & 1) == 0) return false;
    }
    for (std::size_t i = 0; i + 4 <= needle.size(); ++i) {
      const std::size_t quad = Quad(needle.data() + i);
      if ((quads_[quad / 64] >> (quad % 64) & 1) == 0) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kSlack = 16;
  static constexpr std::size_t kPairsFrom = 256;
  static constexpr std::size_t kPairWords = (1u << 16) / 64;

  static constexpr std::size_t kMostQuadBits = std::size_t{1} << 24;

  // The four bytes at `p` hashed to a bit of quads_.
  std::size_t Quad(const char* p) const {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return static_cast<std::size_t>(
        (std::uint64_t{word} * 0x9E3779B97F4A7C15u) >> quad_shift_);
  }
  static unsigned Pair(char a, char b) {
    return (static_cast<unsigned>(static_cast<unsigned char>(a)) << 8) |
           static_cast<unsigned char>(b);
  }
  std::string padded_;
  std::size_t size_;
  std::vector<std::uint64_t> pairs_;  // empty for a short sentence
  std::vector<std::uint64_t> quads_;  // likewise
  unsigned quad_shift_ = 0;
};

// True when the pieces of `run` joined equal the sentence from `at` (which
// leaves room for them).
bool RunEquals(std::string_view pattern, const Bars& bars, Run run,
               std::string_view s, std::size_t at) {
  for (std::size_t k = run.first; k < run.end; ++k) {
    const std::size_t length = bars.PieceLength(k);
    if (length == 0) continue;
    const char* piece = pattern.data() + bars.at[k] + 1;
    // The first and last bytes first: most lines differ there.
    if (piece[0] != s[at] || piece[length - 1] != s[at + length - 1] ||
        std::memcmp(piece, s.data() + at, length) != 0) {
      return false;
    }
    at += length;
  }
  return true;
}

// False when the upper-cased pattern cannot match the sentence; called
// after MayScore, so every literal fits where it is compared.
bool MayMatch(const Shape& shape, std::string_view pattern, const Bars& bars,
              const Sentence& sentence) {
  const Layout& layout = shape.layout;
  const std::string_view s = sentence.view();
  switch (layout.form) {
    case Form::kExact:
    case Form::kPrefix:
      return RunEquals(pattern, bars, layout.head, s, 0);
    case Form::kSuffix:
      return RunEquals(pattern, bars, layout.tail, s,
                       s.size() - shape.tail_length);
    case Form::kBracket:
      return RunEquals(pattern, bars, layout.head, s, 0) &&
             RunEquals(pattern, bars, layout.tail, s,
                       s.size() - shape.tail_length);
    case Form::kInfix:
      // A literal of several pieces is left to the matcher.
      return layout.head.end - layout.head.first != 1 ||
             sentence.Contains(pattern.substr(bars.at[layout.head.first] + 1,
                                              shape.head_length));
    case Form::kGeneral: {
      // Without "*" at an end the first literal starts the sentence and the
      // last one ends it.
      const auto last = static_cast<std::uint8_t>(bars.count - 2);
      if (!(layout.leading || RunEquals(pattern, bars, {0, 1}, s, 0)) ||
          !(layout.trailing ||
            RunEquals(pattern, bars,
                      {last, static_cast<std::uint8_t>(last + 1)}, s,
                      s.size() - bars.PieceLength(last)))) {
        return false;
      }
      // Every literal piece occurs somewhere: in a long sentence, one with
      // a byte pair the sentence lacks rules the line out without a search.
      if (!sentence.has_pairs()) return true;
      for (std::size_t k = 0; k + 1 < bars.count; ++k) {
        const std::string_view piece =
            pattern.substr(bars.at[k] + 1, bars.PieceLength(k));
        if (piece != "*" && !sentence.HasPairsOf(piece)) return false;
      }
      return true;
    }
    default:
      return true;
  }
}

bool AnyOfLength(std::size_t length, std::span<const std::string> expected) {
  return std::any_of(expected.begin(), expected.end(),
                     [&](const std::string& e) { return e.size() == length; });
}

bool IsExpected(std::string_view topic, std::span<const std::string> expected) {
  return std::find(expected.begin(), expected.end(), topic) != expected.end();
}

}  // namespace

bool CutBrainLine(std::string_view line, BrainLine& out) {
  const std::size_t first = line.find('>');
  if (first == std::string_view::npos) return false;
  out.pattern = TrimSpaces(line.substr(0, first));
  const std::string_view rest = line.substr(first + 1);
  const std::size_t second = rest.find('>');
  out.reply = TrimSpaces(rest.substr(0, second));
  out.follow_up = {};
  if (second != std::string_view::npos) {
    const std::string_view third = rest.substr(second + 1);
    // Only a line of exactly three fields has a follow-up.
    if (third.find('>') == std::string_view::npos) {
      out.follow_up = TrimSpaces(third);
    }
  }
  return true;
}

namespace {

// One scan's state, which runs on from one piece of the brain to the next.
class Scan {
 public:
  Scan(std::string_view normalised, std::string_view cased, FollowUpMode mode,
       std::span<const std::string> expected, RandomSource& random,
       Captures& captures, std::vector<EqualLine>* equals)
      : normalised_(normalised),
        cased_(cased),
        awaiting_(mode == FollowUpMode::kAwaiting),
        expected_(expected),
        random_(random),
        captures_(captures),
        equals_(equals),
        sentence_(normalised) {
    if (equals_ != nullptr) equals_->clear();
  }

  // Scans the lines of `piece`, which ends at a line end or at the end of
  // the brain.
  void Feed(std::string_view piece) {
    lines_before_ += brain_lines::ForEachLine(
        piece, [&](const WalkedLine& line) { Line(line); });
  }

  // Scans the one line that starts at `start` in `brain`.
  void FeedLine(std::string_view brain, std::size_t start, std::size_t number,
                bool lone) {
    // A lone wildcard scores 1, and changes nothing once a line scored more.
    if (lone && (best_ == kExact || best_ > 1)) return;
    std::size_t end = start;
    while (end < brain.size() && brain[end] != '\n' && brain[end] != '\r') {
      ++end;
    }
    if (end == start) return;
    lines_before_ = 0;
    Line(brain_lines::WalkOne(brain.substr(start, end - start), number));
  }

  BrainChoice Finish() {
    if (!choice_.chosen) captures_.clear();
    choice_.score = best_;
    choice_.ties = ties_;
    return std::move(choice_);
  }

 private:
  void Line(const WalkedLine& line) {
    if (line.field_end == std::string_view::npos) return;  // no fields
    // Fewer than two bars: the score is 0.
    if (line.short_pattern && (line.bars & (line.bars - 1)) == 0) return;
    // The pattern field without spaces at its ends.
    std::size_t first = 0;
    std::size_t last = line.field_end;
    while (first < last && line.text[first] == ' ') ++first;
    while (last > first && line.text[last - 1] == ' ') --last;
    const std::string_view raw = line.text.substr(first, last - first);

    if (!line.short_pattern) {
      // A long pattern: the plain way.
      ToUpperInto(raw, upper_);
      if (awaiting_ && !IsExpected(PatternTopic(upper_), expected_)) {
        return;
      }
      Consider(line, upper_);
      return;
    }

    // Upper-casing keeps every byte's position and every "|" and "*", so
    // the topic's length and the pattern's shape are read from the raw
    // bytes; only the comparisons need the upper-cased ones.
    Marks marks;
    marks.bars = line.bars >> first;
    const std::uint64_t stars = line.stars >> first;
    marks.star_pieces = marks.bars & (stars >> 1) & (marks.bars >> 2);
    marks.unstable = line.unstable >> first;
    const std::size_t topic_length =
        static_cast<std::size_t>(std::countr_zero(marks.bars));
    if (awaiting_ && !AnyOfLength(topic_length, expected_)) return;
    if (!EndsMayMatch(raw, marks, normalised_)) return;
    const Shape shape = ShapeOf(marks, bars_);
    if (!MayScore(shape, sentence_.size(), best_)) return;

    std::string_view pattern = raw;
    if (line.unstable) {
      ToUpperInto(raw, upper_);
      pattern = upper_;
    }
    if (awaiting_ && !IsExpected(pattern.substr(0, topic_length), expected_)) {
      return;
    }
    if (!MayMatch(shape, pattern, bars_, sentence_)) return;
    Consider(line, pattern);
  }

  // Scores an eligible line's upper-cased pattern and applies the tie rules.
  // Only lines whose score is not 0 can change anything.
  void Consider(const WalkedLine& line, std::string_view pattern) {
    const Score score = matcher_.Match(normalised_, pattern, cased_);
    bool take = false;
    bool tie = false;
    if (score == kExact && best_ != kExact) {
      take = true;
    } else if (score == best_ && score != 0) {
      ++ties_;
      tie = true;
      random_.Reseed();
      take = random_.Draw() * static_cast<double>(ties_) < 1.0;
    } else if (best_ != kExact && score > best_) {
      take = true;
    }
    const bool keep = equals_ != nullptr && (take || tie);
    if (!take && !keep) return;

    BrainLine fields;
    CutBrainLine(line.text, fields);
    if (keep) {
      if (!tie) equals_->clear();  // a new best score
      EqualLine& equal = equals_->emplace_back();
      equal.line_number = lines_before_ + line.number;
      equal.reply.assign(fields.reply);
      equal.follow_up.assign(fields.follow_up);
      matcher_.CopyCaptures(equal.captures);
    }
    if (!take) return;
    choice_.chosen = true;
    choice_.reply.assign(fields.reply);
    choice_.follow_up.assign(fields.follow_up);
    choice_.line_number = lines_before_ + line.number;
    best_ = score;
    matcher_.CopyCaptures(captures_);
  }

  std::string_view normalised_;
  std::string_view cased_;
  bool awaiting_;
  std::span<const std::string> expected_;
  RandomSource& random_;
  Captures& captures_;
  std::vector<EqualLine>* equals_;  // every line of the best score, or null
  const Sentence sentence_;
  Matcher matcher_;
  std::string upper_;  // an upper-cased pattern, reused line after line
  Bars bars_;
  BrainChoice choice_;
  Score best_ = 0;
  std::size_t ties_ = 1;
  std::size_t lines_before_ = 0;  // in the pieces scanned so far
};

}  // namespace

BrainChoice ScanBrain(std::string_view brain, std::string_view normalised,
                      std::string_view cased, FollowUpMode mode,
                      std::span<const std::string> expected,
                      RandomSource& random, Captures& captures,
                      std::vector<EqualLine>* equals) {
  Scan scan(normalised, cased, mode, expected, random, captures, equals);
  scan.Feed(brain);
  return scan.Finish();
}

BrainChoice ScanBrain(const BrainPieces& next_piece,
                      std::string_view normalised, std::string_view cased,
                      FollowUpMode mode, std::span<const std::string> expected,
                      RandomSource& random, Captures& captures,
                      std::vector<EqualLine>* equals) {
  Scan scan(normalised, cased, mode, expected, random, captures, equals);
  std::string_view piece;
  while (next_piece(piece)) scan.Feed(piece);
  return scan.Finish();
}

BrainChoice ScanBrainLines(std::string_view brain,
                           std::span<const BrainLineRef> lines,
                           std::string_view normalised, std::string_view cased,
                           FollowUpMode mode,
                           std::span<const std::string> expected,
                           RandomSource& random, Captures& captures,
                           std::vector<EqualLine>* equals) {
  Scan scan(normalised, cased, mode, expected, random, captures, equals);
  for (const BrainLineRef& line : lines) {
    scan.FeedLine(brain, line.start, line.number, line.lone);
  }
  return scan.Finish();
}

std::vector<std::string> SetExpectations(std::string_view follow_up) {
  std::vector<std::string> topics;
  const std::string upper = ToUpper(follow_up);
  if (upper.find('|') == std::string::npos) return topics;
  const std::string_view list = PieceAt(upper, '|', 1);
  if (list.empty()) return topics;
  for (std::string_view topic : Split(list, ',')) topics.emplace_back(topic);
  return topics;
}

}  // namespace ondri
