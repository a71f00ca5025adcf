// Expected text with wildcards, as conversation files write replies: "*"
// stands for any text, none included; every other character stands for
// itself.
//   MatchesWildcards("Nice to meet you, *!", "Nice to meet you, Bob!")
#ifndef ONDRI_TOOLS_CHECK_WILDCARD_H_
#define ONDRI_TOOLS_CHECK_WILDCARD_H_

#include <string_view>

namespace ondri::check {

bool MatchesWildcards(std::string_view expected, std::string_view text);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_WILDCARD_H_
