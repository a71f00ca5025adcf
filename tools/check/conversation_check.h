// Checks conversation files against a DATA folder: each file runs on a
// scratch copy of its own, so the folder (SPC.data and LOG.data among its
// files) stays as it was and no file sees what another one told.
#ifndef ONDRI_TOOLS_CHECK_CONVERSATION_CHECK_H_
#define ONDRI_TOOLS_CHECK_CONVERSATION_CHECK_H_

#include <cstdint>
#include <filesystem>
#include <vector>

#include "knowledge/data_folder.h"
#include "tools/check/diagnostic.h"

namespace ondri::check {

// The seed of a run unless --seed gives another.
inline constexpr std::uint64_t kDefaultConversationSeed = 1;

// The file's malformed lines and mismatches, in line order, on the path as
// given. A file that cannot be read, or a scratch copy that cannot be made,
// is one error on the file.
std::vector<Diagnostic> CheckConversationFile(const std::filesystem::path& file,
                                              const DataFolder& knowledge,
                                              std::uint64_t seed);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_CONVERSATION_CHECK_H_
