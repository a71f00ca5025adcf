// Replays one sentence in a fresh run on a DATA folder: the ordinary brain
// answers it, as the first sentence of a run, with no follow-up awaited.
#ifndef ONDRI_TOOLS_CHECK_SENTENCE_REPLAY_H_
#define ONDRI_TOOLS_CHECK_SENTENCE_REPLAY_H_

#include <string_view>

#include "knowledge/data_folder.h"

namespace ondri::check {

// True when a brain line was chosen; false when the reply fell back to ERR.
// The run writes to the folder's memory and log: give it a scratch copy.
bool BrainAnswers(const DataFolder& folder, std::string_view sentence);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_SENTENCE_REPLAY_H_
