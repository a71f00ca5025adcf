// Expansion of the knowledge source's pattern notation into the plain
// phrases it stands for. "(a|b)" is one of a and b, "[a]" is a or nothing,
// "{name}" is one of the entries of the word list "name", and a "|" outside
// any bracket separates whole alternatives. A backslash takes the next
// character literally. Everything else is literal text, spaces included.
//
//   Expand("my (cat|dog) [really] is *", lists, 100)
//     -> "my cat really is *", "my cat  is *", "my dog really is *", ...
//
// The phrases come out in reading order: the leftmost choice varies
// slowest, and the first alternative of each choice comes first.
#ifndef ONDRI_TOOLS_COMPILE_SOURCE_PATTERN_H_
#define ONDRI_TOOLS_COMPILE_SOURCE_PATTERN_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ondri {

using WordLists = std::map<std::string, std::vector<std::string>, std::less<>>;

struct Expansion {
  std::vector<std::string> phrases;
  // Empty when the expansion worked; otherwise what went wrong, found at
  // error_column (1-based, in the text given) and named by error_rule.
  std::string error;
  std::string error_rule;
  std::size_t error_column = 0;
};

// Expands text; more than limit phrases is an error ("expansion-limit").
Expansion Expand(std::string_view text, const WordLists& lists,
                 std::size_t limit);

// Splits text at every character sep that stands outside brackets and is
// not escaped; each part is trimmed of spaces.
std::vector<std::string> SplitTopLevel(std::string_view text, char sep);

}  // namespace ondri

#endif  // ONDRI_TOOLS_COMPILE_SOURCE_PATTERN_H_
