// What one utterance of the program means for the next sentence and for
// idle starters. Owned by the engine; the chat session reads it.
#ifndef ONDRI_ENGINE_CONVERSATION_STATE_H_
#define ONDRI_ENGINE_CONVERSATION_STATE_H_

#include <string>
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
  // While true, emptying the input box restarts the idle countdown.
  bool idle_allowed = false;
  // What idle_allowed becomes once the current reply is handed back.
  bool idle_allowed_next = false;

  FollowUpMode mode() const {
    return awaiting_follow_up ? FollowUpMode::kAwaiting
                              : FollowUpMode::kOrdinary;
  }
};

// Topics with a fixed meaning when they stand in `expected`.
inline constexpr const char* kRetryTopic = "*";
inline constexpr const char* kContinueTopic = "*:CONT";

}  // namespace ondri

#endif  // ONDRI_ENGINE_CONVERSATION_STATE_H_
