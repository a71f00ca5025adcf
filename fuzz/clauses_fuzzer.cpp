// Cutting a sentence into clauses, against a plain cut written from the
// rule. Input: CLAUSES' value, "`", the sentence. The parts must be the
// plain cut's, each a view into the sentence, in order and without overlap.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/clauses.h"
#include "fuzz/fuzz_support.h"

namespace {

using ondri::fuzz::Check;

bool IsMark(char c) {
  return std::string_view(".!?,;").find(c) != std::string_view::npos;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The word (lower case) stands alone at `at`: a space before it and one
// after it.
bool WordStandsAt(std::string_view s, std::size_t at, std::string_view word) {
  if (at == 0 || s[at - 1] != ' ' || at + word.size() >= s.size() ||
      s[at + word.size()] != ' ') {
    return false;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(s[at + i]) != word[i]) return false;
  }
  return true;
}

// Every place a part starts, then the pieces between them trimmed, those
// of marks and spaces alone left out.
std::vector<std::string_view> PlainCut(std::string_view s,
                                       const ondri::ClauseRule& rule) {
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool ends =
        (rule.sentences && (s[i] == '.' || s[i] == '!' || s[i] == '?')) ||
        (rule.commas && (s[i] == ',' || s[i] == ';'));
    if (ends && i + 1 < s.size() && s[i + 1] == ' ') starts.push_back(i + 1);
    if ((rule.but && WordStandsAt(s, i, "but")) ||
        (rule.and_word && WordStandsAt(s, i, "and"))) {
      starts.push_back(i);
    }
  }
  starts.push_back(s.size());
  std::vector<std::string_view> parts;
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    std::string_view part = s.substr(starts[k], starts[k + 1] - starts[k]);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    bool telling = false;
    for (const char c : part) telling |= !IsMark(c) && c != ' ';
    if (telling) parts.push_back(part);
  }
  if (parts.size() < 2) return {s};
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 2);
  const std::string_view sentence = slices[1];
  const std::optional<ondri::ClauseRule> parsed =
      ondri::ParseClauseRule(slices[0]);
  // Every rule, and the one the value names.
  for (unsigned bits = 0; bits < 17; ++bits) {
    ondri::ClauseRule rule{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0,
                           (bits & 8) != 0};
    if (bits == 16) {
      if (!parsed) break;
      rule = *parsed;
    }
    const std::vector<std::string_view> parts =
        ondri::CutClauses(sentence, rule);
    const std::vector<std::string_view> plain = PlainCut(sentence, rule);
    Check(parts == plain, "the parts are the plain cut's");
    const char* at = sentence.data();
    for (const std::string_view part : parts) {
      Check(part.data() >= at &&
                part.data() + part.size() <= sentence.data() + sentence.size(),
            "a part is a view into the sentence, after the one before");
      at = part.data() + part.size();
    }
    if (!rule.on()) Check(parts.size() == 1, "a rule that cuts nothing");
  }
  return 0;
}
