// Runs the steps of a conversation file through ChatSession, as a front end
// would, and reports every expected reply that the run did not give.
//
// A run starts (Start, LogIn, Open) at the first step that needs one: the
// opening line is then the latest utterance. "/restart" closes the run; the
// next one starts on the same folder, with a fresh random source of the
// same seed, as `ondri-chat --seed N` run again would. The end of the steps
// closes the last run.
#ifndef ONDRI_TOOLS_CHECK_CONVERSATION_RUN_H_
#define ONDRI_TOOLS_CHECK_CONVERSATION_RUN_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/reply_trace.h"
#include "knowledge/data_folder.h"
#include "tools/check/conversation_script.h"
#include "tools/check/diagnostic.h"

namespace ondri::check {

// The name a run logs in with until "/name" says otherwise.
inline constexpr std::string_view kDefaultLoginName = "Sam";

// What Ondri said at a "> sentence" or "/idle" step, for callers that look
// at more than the expected replies: the reply or starter, and the brain
// scans of the cycle in order (none for a starter; a retry's scan comes
// before the one that answered). SPC.data in the run's folder already holds
// what the cycle stored.
struct Utterance {
  const ConversationStep& step;
  std::string_view text;
  std::span<const ReplyTrace> scans;
};
using UtteranceListener = std::function<void(const Utterance&)>;

// Runs on `folder` itself, which the runs change (memory and log): give it
// a scratch copy. A mismatch is "expected '...', got '...'" on the line of
// its "<"; memory or a log that cannot be written is an error too.
// `listener`, when given, hears every utterance as it is said.
std::vector<Diagnostic> RunConversation(std::string_view path,
                                        std::span<const ConversationStep> steps,
                                        const DataFolder& folder,
                                        std::uint64_t seed,
                                        const UtteranceListener& listener = {});

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_CONVERSATION_RUN_H_
