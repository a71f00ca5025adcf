// How a brain pattern is read, by the scan, the matcher and the author
// tools alike: its topic, the text before the first bar (what a JNT.data
// line answers); its inner pieces, the pieces between the first and the last
// bar, of which "*" is a wildcard and every other one literal text; and its
// form, which follows from which inner pieces are wildcards.
//
//   PatternTopic("FEELING|*|GOOD|*|") == "FEELING"
//   InnerPieces("FEELING|*|GOOD|*|") == {"*", "GOOD", "*"}
//   LayoutOf(InnerPieces("FEELING|*|GOOD|*|")).form == PatternForm::kInfix
#ifndef ONDRI_ENGINE_PATTERN_PARTS_H_
#define ONDRI_ENGINE_PATTERN_PARTS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ondri {

inline constexpr std::string_view kWildcard = "*";

// The text before the first bar; the whole pattern when it has none.
std::string_view PatternTopic(std::string_view pattern);

// Replaces `pieces` with the inner pieces and returns true; false, leaving
// `pieces` alone, for a pattern of fewer than two bars (it never matches).
bool SplitInnerPieces(std::string_view pattern,
                      std::vector<std::string_view>& pieces);

// The inner pieces; none for a pattern of fewer than two bars.
std::vector<std::string_view> InnerPieces(std::string_view pattern);

// How the matcher compares a pattern with a sentence. The inner pieces are
// grouped into runs of wildcards and runs of literal pieces (a literal run
// stands for its pieces joined); the first runs decide the form:
//   kLone     one wildcard alone: matches any sentence
//   kExact    one literal run: the whole sentence
//   kPrefix   literal run, wildcard: the sentence starts with the run
//   kSuffix   wildcard, literal run: the sentence ends with it
//   kInfix    wildcard, literal run, wildcard: the sentence holds it
//   kBracket  literal run, wildcard, literal run: starts and ends so
//   kGeneral  any other run of three, or four runs or more: each literal
//             piece found in turn
//   kNever    two runs neither of which is one wildcard: never matches
// A run of two wildcards or more counts as literal text ("**") where the
// form takes a literal run.
enum class PatternForm : std::uint8_t {
  kNever,
  kLone,
  kExact,
  kPrefix,
  kSuffix,
  kInfix,
  kBracket,
  kGeneral,
};

// Inner pieces [first, end), counted in `Index`.
template <typename Index>
struct BasicPieceRun {
  Index first = 0;
  Index end = 0;
  constexpr std::size_t size() const { return end - first; }
};

template <typename Index>
struct BasicPatternLayout {
  PatternForm form = PatternForm::kNever;
  BasicPieceRun<Index> head;  // exact, prefix, infix, bracket: the (first)
                              // literal run
  BasicPieceRun<Index> tail;  // suffix, bracket: the last literal run
  Index stars = 0;            // wildcard pieces
  bool leading = false;       // general form: a wildcard first
  bool trailing = false;      // general form: a wildcard last
};

using PieceRun = BasicPieceRun<std::size_t>;
using PatternLayout = BasicPatternLayout<std::size_t>;
// The same for a pattern of fewer than 64 pieces, small enough that the
// brain scan keeps it beside every line it considers.
using ShortPieceRun = BasicPieceRun<std::uint8_t>;
using ShortPatternLayout = BasicPatternLayout<std::uint8_t>;

namespace pattern_parts_internal {

// The layout of `pieces` pieces (at least one) of which piece k is a
// wildcard when `is_star(k)`, and of which `stars` are.
template <typename Index, typename StarAt>
constexpr BasicPatternLayout<Index> LayoutWith(std::size_t pieces,
                                               std::size_t stars,
                                               StarAt is_star) {
  struct Segment {
    BasicPieceRun<Index> run;
    bool wildcards = false;
    constexpr bool IsStar() const { return wildcards && run.size() == 1; }
  };
  Segment seg[4];
  std::size_t count = 0;
  for (std::size_t k = 0; k < pieces && count < 4;) {
    std::size_t j = k + 1;
    while (j < pieces && is_star(j) == is_star(k)) ++j;
    seg[count++] = {{static_cast<Index>(k), static_cast<Index>(j)},
                    static_cast<bool>(is_star(k))};
    k = j;
  }
  BasicPatternLayout<Index> layout;
  layout.stars = static_cast<Index>(stars);
  if (count == 1) {
    layout.form = seg[0].IsStar() ? PatternForm::kLone : PatternForm::kExact;
    layout.head = seg[0].run;
  } else if (count == 2) {
    if (seg[0].IsStar()) {
      layout.form = PatternForm::kSuffix;
      layout.tail = seg[1].run;
    } else if (seg[1].IsStar()) {
      layout.form = PatternForm::kPrefix;
      layout.head = seg[0].run;
    }
  } else if (count == 3 && seg[0].IsStar() && seg[2].IsStar()) {
    layout.form = PatternForm::kInfix;
    layout.head = seg[1].run;
  } else if (count == 3 && seg[1].IsStar()) {
    layout.form = PatternForm::kBracket;
    layout.head = seg[0].run;
    layout.tail = seg[2].run;
  } else {
    layout.form = PatternForm::kGeneral;
    layout.leading = is_star(0);
    layout.trailing = is_star(pieces - 1);
  }
  return layout;
}

template <typename Index>
constexpr BasicPatternLayout<Index> LayoutOfMask(std::size_t pieces,
                                                 std::uint64_t star) {
  return LayoutWith<Index>(
      pieces, static_cast<std::size_t>(std::popcount(star)),
      [star](std::size_t k) { return ((star >> k) & 1) != 0; });
}

// The layouts of every pattern of up to six pieces, at 2^pieces - 2 + star.
inline constexpr std::size_t kTabledPieces = 6;
struct LayoutTable {
  ShortPatternLayout entries[(std::size_t{2} << kTabledPieces) - 2];
};
inline constexpr LayoutTable kLayouts = [] {
  LayoutTable table;
  for (std::size_t pieces = 1; pieces <= kTabledPieces; ++pieces) {
    for (std::uint64_t star = 0; star < (std::uint64_t{1} << pieces); ++star) {
      table.entries[(std::size_t{1} << pieces) - 2 + star] =
          LayoutOfMask<std::uint8_t>(pieces, star);
    }
  }
  return table;
}();

}  // namespace pattern_parts_internal

// The layout of `pieces` pieces (1 to 63) of which piece k is a wildcard
// when bit k of `star` is set.
inline ShortPatternLayout LayoutOf(std::size_t pieces, std::uint64_t star) {
  using namespace pattern_parts_internal;
  if (pieces <= kTabledPieces) {
    return kLayouts.entries[(std::size_t{1} << pieces) - 2 + star];
  }
  return LayoutOfMask<std::uint8_t>(pieces, star);
}

// The layout of a pattern's inner pieces (at least one).
PatternLayout LayoutOf(std::span<const std::string_view> pieces);

}  // namespace ondri

#endif  // ONDRI_ENGINE_PATTERN_PARTS_H_
