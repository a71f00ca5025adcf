/*
 * Scores a brain one line after another and keeps a running best, so the outcome depends on line
 * order. The line splitter supplies numbered text, the cutter and trimmer turn it into fields, and
 * the scan loop decides between lines, asking the random source only when scores are equal. The
 * recording source notes each request in order, which lets two scans be compared by their calls as
 * well as by their choice.
 */
#include "tests/engine/scan_reference.h"

#include <algorithm>
#include <vector>

#include "knowledge/text.h"

namespace ondri::testing {
namespace {

struct Line {
  std::string text;
  std::size_t number;
};

// Every non-empty line with its number. A line ends at CR, at CR LF or at
// LF; the numbers count empty lines too.
std::vector<Line> SplitLines(std::string_view buffer) {
  std::vector<Line> lines;
  std::string current;
  std::size_t number = 0;
  std::size_t i = 0;
  while (i < buffer.size()) {
    const char c = buffer[i];
    if (c != '\r' && c != '\n') {
      current += c;
      ++i;
      continue;
    }
    ++number;
    // The number is raised first, so lines count from 1: "a", CR LF, CR LF, "b" gives a as 1 and b
    // as 3.
    if (!current.empty()) lines.push_back({current, number});
    current.clear();
    const bool crlf =
        c == '\r' && i + 1 < buffer.size() && buffer[i + 1] == '\n';
    i += crlf ? 2 : 1;
  }
  if (!current.empty()) lines.push_back({current, number + 1});
  return lines;
}

std::vector<std::string> CutAt(const std::string& text, char separator) {
  // Starting with one empty piece means n separators give n + 1 pieces, so "a>" yields "a" and "".
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return text.substr(first, last - first);
}

}  // namespace

BrainChoice ReferenceScan(std::string_view brain, std::string_view normalised,
                          std::string_view cased, FollowUpMode mode,
                          std::span<const std::string> expected,
                          RandomSource& random, Captures& captures,
                          std::vector<EqualLine>* equals) {
  if (equals != nullptr) equals->clear();
  BrainChoice choice;
  Score best = 0;
  std::size_t ties = 1;
  for (const Line& line : SplitLines(brain)) {
    const std::vector<std::string> fields = CutAt(line.text, '>');
    if (fields.size() < 2) continue;  // no ">"
    const std::string pattern = ToUpper(Trim(fields[0]));
    if (mode == FollowUpMode::kAwaiting) {
      // Without a bar, find gives npos and the whole pattern is the topic.
      const std::string topic = pattern.substr(0, pattern.find('|'));
      if (std::find(expected.begin(), expected.end(), topic) ==
          expected.end()) {
        continue;
      }
    }
    Captures line_captures;
    const Score score = MatchPattern(normalised, pattern, cased, line_captures);

    bool take = false;
    bool tie = false;
    if (score == kExact && best != kExact) {
      take = true;  // an exact match beats every score
    } else if (score == best && score != 0) {
      ++ties;  // counted over the whole scan
      tie = true;
      random.Reseed();
      // The count is not reset by a better score: with inexact scores 5, 5, 9, 9 the last line
      // makes ties 3 and wins on a draw below 1/3.
      take = random.Draw() * static_cast<double>(ties) < 1.0;
    } else if (best != kExact && score > best) {
      take = true;
    }
    if (equals != nullptr && (take || tie)) {
      if (!tie) equals->clear();  // a new best score
      // A tied line that loses its draw is listed too.
      equals->push_back({line.number, Trim(fields[1]),
                         fields.size() == 3 ? Trim(fields[2]) : "",
                         line_captures});
    }
    if (!take) continue;
    choice.chosen = true;
    choice.reply = Trim(fields[1]);
    // A follow-up only on a line of exactly three fields.
    choice.follow_up = fields.size() == 3 ? Trim(fields[2]) : "";
    choice.line_number = line.number;
    best = score;
    captures = line_captures;
  }
  // Captures are written only when a line is taken, so the caller's old ones must go here.
  if (!choice.chosen) captures.clear();
  choice.score = best;
  choice.ties = ties;
  return choice;
}

double RecordingRandom::Draw() {
  calls += 'D';
  // splitmix64
  state_ += 0x9E3779B97F4A7C15u;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  // The top 53 bits fit a double exactly, and scaling by 2^-53 keeps the result below 1.
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace ondri::testing
