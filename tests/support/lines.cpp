/*
 * Cuts text by shrinking a view from the front, one line per turn.
 */
#include "tests/support/lines.h"

namespace ondri::testing {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    // Without this exit npos + 1 would wrap to 0, remove nothing and loop forever.
    if (end == text.npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

int CountLinesStartingWith(std::string_view text, std::string_view prefix) {
  int count = 0;
  for (const std::string& line : Lines(text)) {
    if (std::string_view(line).starts_with(prefix)) ++count;
  }
  return count;
}

}  // namespace ondri::testing
