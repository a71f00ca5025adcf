// What the program's last utterance means for the next sentence: which
// brain it goes to and what answer is awaited. Owned by the engine; the chat
// session reads it to apply the idle rules.
#ifndef ONDRI_ENGINE_CONVERSATION_STATE_H_
#define ONDRI_ENGINE_CONVERSATION_STATE_H_

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ondri {

// Which brain the next sentence goes to.
enum class FollowUpMode {
  kOrdinary,  // BRN.data, every line eligible
  kAwaiting,  // JNT.data, only lines on an expected topic
};

struct ConversationState {
  // The last utterance carried a follow-up field.
  bool awaiting_follow_up = false;
  // The awaited topics, upper-cased, in the order written; never cleared.
  std::vector<std::string> expected;
  FollowUpMode mode() const {
    return awaiting_follow_up ? FollowUpMode::kAwaiting
                              : FollowUpMode::kOrdinary;
  }
  // Whether `topic` is among the awaited topics.
  bool Expects(std::string_view topic) const {
    return std::find(expected.begin(), expected.end(), topic) != expected.end();
  }
};

// Topics with a fixed meaning when they stand in `expected`.
inline constexpr const char* kRetryTopic = "*";
inline constexpr const char* kContinueTopic = "*:CONT";

}  // namespace ondri

#endif  // ONDRI_ENGINE_CONVERSATION_STATE_H_
