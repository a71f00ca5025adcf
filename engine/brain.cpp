#include "engine/brain.h"

#include <algorithm>

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {

bool CutBrainLine(std::string_view line, BrainLine& out) {
  const std::size_t first = line.find('>');
  if (first == std::string_view::npos) return false;
  out.pattern = TrimSpaces(line.substr(0, first));
  const std::string_view rest = line.substr(first + 1);
  const std::size_t second = rest.find('>');
  out.reply = TrimSpaces(rest.substr(0, second));
  out.follow_up = {};
  if (second != std::string_view::npos) {
    const std::string_view third = rest.substr(second + 1);
    // Only a line of exactly three fields has a follow-up.
    if (third.find('>') == std::string_view::npos) {
      out.follow_up = TrimSpaces(third);
    }
  }
  return true;
}

BrainChoice ScanBrain(std::string_view brain, std::string_view normalised,
                      std::string_view cased, FollowUpMode mode,
                      std::span<const std::string> expected,
                      RandomSource& random, Captures& captures) {
  BrainChoice choice;
  Score best = 0;
  std::size_t ties = 1;
  Matcher matcher;
  std::string pattern;  // the upper-cased pattern, reused line after line
  BrainLine fields;

  LineReader reader(brain);
  std::string_view line;
  while (reader.Next(line)) {
    if (!CutBrainLine(line, fields)) continue;
    ToUpperInto(fields.pattern, pattern);
    if (mode == FollowUpMode::kAwaiting) {
      const std::string_view topic =
          std::string_view(pattern).substr(0, pattern.find('|'));
      if (std::find(expected.begin(), expected.end(), topic) ==
          expected.end()) {
        continue;
      }
    }

    const Score score = matcher.Match(normalised, pattern, cased);
    bool take = false;
    if (score == kExact && best != kExact) {
      take = true;
    } else if (score == best && score != 0) {
      ++ties;
      random.Reseed();
      take = random.Draw() * static_cast<double>(ties) < 1.0;
    } else if (best != kExact && score > best) {
      take = true;
    }
    if (!take) continue;

    choice.chosen = true;
    choice.reply.assign(fields.reply);
    choice.follow_up.assign(fields.follow_up);
    choice.line_number = reader.line_number();
    best = score;
    matcher.CopyCaptures(captures);
  }

  if (!choice.chosen) captures.clear();
  choice.score = best;
  choice.ties = ties;
  return choice;
}

std::vector<std::string> SetExpectations(std::string_view follow_up) {
  std::vector<std::string> topics;
  const std::string upper = ToUpper(follow_up);
  if (upper.find('|') == std::string::npos) return topics;
  const std::string_view list = PieceAt(upper, '|', 1);
  if (list.empty()) return topics;
  for (std::string_view topic : Split(list, ',')) topics.emplace_back(topic);
  return topics;
}

}  // namespace ondri
