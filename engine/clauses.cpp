/*
 * Cuts a sentence into clauses by a rule read from text, and picks which scan gives the reply. The
 * engine parses the rule, cuts the sentence, scans the whole and each part, and hands the scans to
 * AnsweringPart, which compares them through MatchStrength. The parts are views into the caller's
 * sentence, which must outlive them.
 */
#include "engine/clauses.h"

#include <algorithm>

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?'; }
bool IsComma(char c) { return c == ',' || c == ';'; }

// True when the word (lower case) starts at `at`, after a space, and ends
// at a space.
bool WordAt(std::string_view sentence, std::size_t at, std::string_view word) {
  // A word at the very start or end does not count, which also keeps both neighbour reads inside
  // the sentence: "but why but" has no cut.
  if (at == 0 || sentence[at - 1] != ' ') return false;
  if (at + word.size() >= sentence.size()) return false;
  if (sentence[at + word.size()] != ' ') return false;
  return ToLower(sentence.substr(at, word.size())) == word;
}

// Adds the part unless it holds nothing but marks and spaces.
void AddPart(std::string_view part, std::vector<std::string_view>& parts) {
  part = TrimSpaces(part);
  if (part.find_first_not_of(".!?,; ") != std::string_view::npos) {
    parts.push_back(part);
  }
}

}  // namespace

std::optional<ClauseRule> ParseClauseRule(std::string_view value) {
  ClauseRule rule;
  std::string words = ToLower(value);
  for (char& c : words) {
    if (c == ',') c = ' ';
  }
  for (const std::string_view word : Split(words, ' ')) {
    // Commas became spaces above, so "commas, but" has two in a row and can leave an empty word
    // between them.
    if (word.empty()) continue;
    if (word == "sentences") {
      rule.sentences = true;
    } else if (word == "commas") {
      rule.commas = true;
    } else if (word == "but") {
      rule.but = true;
    } else if (word == "and") {
      rule.and_word = true;
    } else {
      return std::nullopt;
    }
  }
  return rule;
}

std::vector<std::string_view> CutClauses(std::string_view sentence,
                                         const ClauseRule& rule) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    const char c = sentence[i];
    const bool mark =
        (rule.sentences && IsSentenceEnd(c)) || (rule.commas && IsComma(c));
    // The space keeps "3.5" whole, and a mark that ends the sentence is left to the last AddPart.
    if (mark && i + 1 < sentence.size() && sentence[i + 1] == ' ') {
      // A run of marks ("?!", "...") stays whole before the cut.
      AddPart(sentence.substr(start, i + 1 - start), parts);
      start = i + 1;
    } else if ((rule.but && WordAt(sentence, i, "but")) ||
               (rule.and_word && WordAt(sentence, i, "and"))) {
      // With commas and but on, "rain, but warm" is cut after the comma and again at "but"; the
      // lone space between is dropped by AddPart.
      AddPart(sentence.substr(start, i - start), parts);
      start = i;
    }
  }
  AddPart(sentence.substr(start), parts);
  if (parts.size() < 2) return {sentence};
  return parts;
}

std::size_t MatchStrength(const BrainChoice& choice,
                          std::string_view normalised) {
  if (!choice.chosen) return 0;
  if (choice.score == kExact) return normalised.size() + 1;
  return static_cast<std::size_t>(choice.score);
}

// Needs at least the whole sentence's scan, since parts[0] is read unchecked. Strengths 5 for the
// whole, then 10 and 6, give 2: the last telling part wins, not the strongest.
std::size_t AnsweringPart(std::span<const PartMatch> parts) {
  std::size_t strongest = 0;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    strongest = std::max(strongest,
                         MatchStrength(parts[i].choice, parts[i].normalised));
  }
  // A line that fits the sentence better than any part fits it as a whole.
  if (MatchStrength(parts[0].choice, parts[0].normalised) > strongest) {
    return 0;
  }
  for (std::size_t i = parts.size() - 1; i > 0; --i) {
    if (MatchStrength(parts[i].choice, parts[i].normalised) >=
        kTellingStrength) {
      return i;
    }
  }
  return 0;
}

}  // namespace ondri
