// Why a reply was chosen, for knowledge authors (ondri-chat --why): the
// sentence as the brain saw it, the best-scoring lines, which one was taken
// and why, its captures, template and the topics it arms.
//
//   why: "i love my cat" -> cleaned "I love my cat", matched as "I LOVE MY CAT"
//   why: BRN.data, no answer awaited
//   why:   BRN.data:12  |I LOVE |*|  score 7   <- taken: the highest score
//   ...
#ifndef ONDRI_TOOLS_CHAT_WHY_H_
#define ONDRI_TOOLS_CHAT_WHY_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/reply_trace.h"
#include "tools/compile/source_map.h"

namespace ondri {

// The explanation of one brain scan, lines of text each ending with "\n".
// `brain` is the contents of the file the scan read (re-read by the
// caller), scored again line by line with the engine's own matcher; `best`
// how many of the best lines to list. With the knowledge compiler's map
// each line also names its source line: "BRN.data:12 (pets.ondri:3)".
std::string ExplainReply(const ReplyTrace& trace, std::string_view brain,
                         std::size_t best = 5, const SourceMap& map = {});

// The text in double quotes, with '"' and '\\' escaped.
std::string QuotedText(std::string_view text);

}  // namespace ondri

#endif  // ONDRI_TOOLS_CHAT_WHY_H_
