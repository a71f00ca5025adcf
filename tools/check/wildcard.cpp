#include "tools/check/wildcard.h"

namespace ondri::check {

bool MatchesWildcards(std::string_view expected, std::string_view text) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t e = 0;
  std::size_t t = 0;
  // The latest "*" and where in the text its run now ends: on a mismatch
  // that "*" takes one more character and matching goes on after it.
  std::size_t star = kNone;
  std::size_t star_end = 0;
  while (t < text.size()) {
    if (e < expected.size() && expected[e] == '*') {
      star = e++;
      star_end = t;
    } else if (e < expected.size() && expected[e] == text[t]) {
      ++e;
      ++t;
    } else if (star != kNone) {
      e = star + 1;
      t = ++star_end;
    } else {
      return false;
    }
  }
  while (e < expected.size() && expected[e] == '*') ++e;
  return e == expected.size();
}

}  // namespace ondri::check
