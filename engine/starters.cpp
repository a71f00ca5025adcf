/*
 * Builds the starter list by walking the buffer's lines and cutting each at ">", using the first
 * two pieces and ignoring later ones.
 */
#include "engine/starters.h"

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {

std::vector<StarterEntry> ParseStarters(std::string_view buffer) {
  std::vector<StarterEntry> starters;
  // Added before any line is read, so the list has an entry even for an empty buffer.
  starters.push_back({std::string(kNoStarters), false, {}});
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) {
    if (TrimSpaces(line).empty()) continue;
    StarterEntry& entry = starters.emplace_back();
    entry.text = TrimSpaces(PieceAt(line, '>', 0));
    if (CountPieces(line, '>') < 2) continue;  // no follow-up field
    const std::string follow_up = ToUpper(TrimSpaces(PieceAt(line, '>', 1)));
    if (follow_up == "||") continue;
    entry.has_follow_up = true;
    entry.follow_up = follow_up;
  }
  return starters;
}

}  // namespace ondri
