// The pattern matcher on any sentence and pattern. Input: the cased
// sentence, the pattern and a pattern scored before it, separated by "`".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/pattern.h"
#include "fuzz/fuzz_support.h"
#include "knowledge/text.h"

namespace {

using ondri::Captures;
using ondri::fuzz::Check;

// Every capture after entry 0 is a piece of the trimmed cased sentence;
// entry 0 is every other entry joined, or alone the lone wildcard's whole
// sentence (or empty).
void CheckCaptures(const Captures& captures, std::string_view cased) {
  Check(!captures.empty(), "a touched capture list has entry 0");
  if (captures.size() == 1) {
    Check(captures[0].empty() || captures[0] == cased,
          "a lone entry 0 is empty or the whole sentence");
    return;
  }
  for (std::size_t i = 1; i < captures.size(); ++i) {
    Check(cased.find(captures[i]) != std::string_view::npos,
          "a capture is cut from the sentence");
  }
  std::string joined;
  for (std::size_t i = 1; i < captures.size(); ++i) joined += captures[i];
  Check(captures[0] == joined, "entry 0 joins the other captures");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 3);
  const std::string_view cased = slices[0];
  const std::string_view trimmed = ondri::TrimSpaces(cased);
  const std::string s = ondri::ToUpper(trimmed);
  const std::string p = ondri::ToUpper(ondri::TrimSpaces(slices[1]));
  const std::string previous = ondri::ToUpper(ondri::TrimSpaces(slices[2]));
  Check(s.size() == trimmed.size(), "upper-casing keeps the byte length");

  const Captures untouched = {"left over"};
  Captures captures = untouched;
  const ondri::Score score = ondri::MatchPattern(s, p, cased, captures);
  Check(score >= ondri::kExact, "score is -1 or more");
  Check(score <= static_cast<ondri::Score>(p.size()),
        "score counts at most the pattern's characters");
  if (captures != untouched) CheckCaptures(captures, trimmed);

  // A matcher reused after another pattern (as the brain scan reuses it)
  // gives what a fresh one gives.
  ondri::Matcher matcher;
  matcher.Match(s, previous, cased);
  const ondri::Score again = matcher.Match(s, p, cased);
  Captures reused = untouched;
  if (matcher.touched()) matcher.CopyCaptures(reused);
  Check(again == score, "a reused matcher scores as a fresh one");
  Check(reused == captures, "a reused matcher captures as a fresh one");

  Captures general;
  const ondri::Score general_score =
      ondri::MatchGeneral(s, p, trimmed, general);
  Check(general_score >= 0, "the general walk scores 0 or more");
  if (!general.empty()) CheckCaptures(general, trimmed);
  return 0;
}
