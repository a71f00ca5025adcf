/*
 * Cuts a pattern at its bars and derives its form from which inner pieces are wildcards. The
 * pieces are views into the pattern, so they last only as long as its text; SplitInnerPieces fills
 * them and LayoutOf reads them.
 */
#include "engine/pattern_parts.h"

namespace ondri {

std::string_view PatternTopic(std::string_view pattern) {
  return pattern.substr(0, pattern.find('|'));
}

bool SplitInnerPieces(std::string_view pattern,
                      std::vector<std::string_view>& pieces) {
  const std::size_t first_bar = pattern.find('|');
  const std::size_t last_bar = pattern.rfind('|');
  if (first_bar == std::string_view::npos || first_bar == last_bar) {
    return false;
  }
  pieces.clear();
  std::string_view inner =
      pattern.substr(first_bar + 1, last_bar - first_bar - 1);
  // Runs at least once, so "||" gives one empty piece and a true result never comes with an empty
  // list.
  while (true) {
    const std::size_t bar = inner.find('|');
    pieces.push_back(inner.substr(0, bar));
    if (bar == std::string_view::npos) break;
    inner = inner.substr(bar + 1);
  }
  return true;
}

std::vector<std::string_view> InnerPieces(std::string_view pattern) {
  std::vector<std::string_view> pieces;
  SplitInnerPieces(pattern, pieces);
  return pieces;
}

PatternLayout LayoutOf(std::span<const std::string_view> pieces) {
  using pattern_parts_internal::LayoutOfMask;
  using pattern_parts_internal::LayoutWith;
  const std::size_t count = pieces.size();
  // One bit per piece: "*", "GOOD", "*" gives star 5. Longer patterns test the pieces themselves,
  // as the mask has only 64 bits.
  if (count < 64) {
    std::uint64_t star = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (pieces[k] == kWildcard) star |= std::uint64_t{1} << k;
    }
    return LayoutOfMask<std::size_t>(count, star);
  }
  const auto is_star = [pieces](std::size_t k) {
    return pieces[k] == kWildcard;
  };
  std::size_t stars = 0;
  for (std::size_t k = 0; k < count; ++k) stars += is_star(k);
  return LayoutWith<std::size_t>(count, stars, is_star);
}

}  // namespace ondri
