// Conversation starters: the lines of STR.data, template>follow-up, with
// "||" for none.
#ifndef ONDRI_ENGINE_STARTERS_H_
#define ONDRI_ENGINE_STARTERS_H_

#include <string>
#include <string_view>
#include <vector>

namespace ondri {

struct StarterEntry {
  std::string text;  // the template, trimmed
  bool has_follow_up = false;
  std::string follow_up;  // trimmed and upper-cased; empty without one
};

inline constexpr std::string_view kNoStarters = "No valid starters.";

// The starter list of a file's contents: entry 0 is the fixed "No valid
// starters." entry, then one entry per non-empty line in file order. A line
// without ">" is a starter without follow-up; a line of spaces only is
// passed over.
std::vector<StarterEntry> ParseStarters(std::string_view buffer);

}  // namespace ondri

#endif  // ONDRI_ENGINE_STARTERS_H_
