// The sentences of a log that no brain line answers today, grouped and
// counted, most frequent first: where the knowledge most needs a new line.
//
//   3  what is a zebra
//   1  tell me about quantum physics
//   4 of 12 sentences unanswered, 2 different
#ifndef ONDRI_TOOLS_CHECK_UNANSWERED_H_
#define ONDRI_TOOLS_CHECK_UNANSWERED_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondri::check {

struct UnansweredGroup {
  std::string sentence;  // trimmed, as it was first typed
  std::size_t count = 0;

  bool operator==(const UnansweredGroup&) const = default;
};

struct UnansweredReport {
  std::vector<UnansweredGroup> groups;  // by count, then alphabetically
  std::size_t sentences = 0;            // the sentences looked at
  std::size_t unanswered = 0;           // of them, the unanswered ones
};

// Says whether a brain line answers the sentence.
using AnswerTest = std::function<bool(std::string_view sentence)>;

// Sentences blank after trimming are left out. Sentences equal after
// trimming and lower-casing form one group; `answers` is asked once for each
// distinct text.
UnansweredReport FindUnanswered(std::span<const std::string> sentences,
                                const AnswerTest& answers);

// "COUNT  sentence" for each group, then the summary line.
std::vector<std::string> FormatUnanswered(const UnansweredReport& report);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_UNANSWERED_H_
