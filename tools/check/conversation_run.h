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
#include <span>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "tools/check/conversation_script.h"
#include "tools/check/diagnostic.h"

namespace ondri::check {

// The name a run logs in with until "/name" says otherwise.
inline constexpr std::string_view kDefaultLoginName = "Sam";

// Runs on `folder` itself, which the runs change (memory and log): give it
// a scratch copy. A mismatch is "expected '...', got '...'" on the line of
// its "<"; memory or a log that cannot be written is an error too.
std::vector<Diagnostic> RunConversation(std::string_view path,
                                        std::span<const ConversationStep> steps,
                                        const DataFolder& folder,
                                        std::uint64_t seed);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_CONVERSATION_RUN_H_
