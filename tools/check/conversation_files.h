// The conversation files that the arguments of --conversation name: a file
// as it is, a folder as its *.conv files in name order.
#ifndef ONDRI_TOOLS_CHECK_CONVERSATION_FILES_H_
#define ONDRI_TOOLS_CHECK_CONVERSATION_FILES_H_

#include <filesystem>
#include <span>
#include <vector>

#include "tools/check/diagnostic.h"

namespace ondri::check {

struct ConversationFiles {
  std::vector<std::filesystem::path> files;  // in the order to run them
  // Arguments that name nothing: a usage error, nothing is run.
  std::vector<std::filesystem::path> missing;
  // A warning for each folder without a conversation file in it.
  std::vector<Diagnostic> findings;
};

ConversationFiles FindConversationFiles(
    std::span<const std::filesystem::path> args);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_CONVERSATION_FILES_H_
