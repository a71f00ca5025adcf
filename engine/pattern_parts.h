// How a brain pattern is cut: its topic, the text before the first bar
// (what a JNT.data line answers), and its inner pieces, the pieces between
// the first and the last bar, of which "*" is a wildcard and every other
// one literal text.
//
//   PatternTopic("FEELING|*|GOOD|*|") == "FEELING"
//   InnerPieces("FEELING|*|GOOD|*|") == {"*", "GOOD", "*"}
#ifndef ONDRI_ENGINE_PATTERN_PARTS_H_
#define ONDRI_ENGINE_PATTERN_PARTS_H_

#include <string_view>
#include <vector>

namespace ondri {

inline constexpr std::string_view kWildcard = "*";

// The text before the first bar; the whole pattern when it has none.
std::string_view PatternTopic(std::string_view pattern);

// The inner pieces; none for a pattern of fewer than two bars.
std::vector<std::string_view> InnerPieces(std::string_view pattern);

}  // namespace ondri

#endif  // ONDRI_ENGINE_PATTERN_PARTS_H_
