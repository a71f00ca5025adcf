/*
 * Cuts a brain pattern at its bars into views, so the pattern's text must outlive the results.
 */
#include "engine/pattern_parts.h"

#include "knowledge/line_file.h"

namespace ondri {

std::string_view PatternTopic(std::string_view pattern) {
  return pattern.substr(0, pattern.find('|'));
}

std::vector<std::string_view> InnerPieces(std::string_view pattern) {
  std::vector<std::string_view> pieces = Split(pattern, '|');
  // Two bars make three pieces; the outer two are dropped.
  if (pieces.size() < 3) return {};
  pieces.pop_back();
  pieces.erase(pieces.begin());
  return pieces;
}

}  // namespace ondri
