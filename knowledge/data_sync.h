// Refreshing a DATA folder from the shipped knowledge without losing what
// Ondri remembers: used by ondri-data-sync and by the first run and upgrade
// of the user's own folder.
#ifndef ONDRI_KNOWLEDGE_DATA_SYNC_H_
#define ONDRI_KNOWLEDGE_DATA_SYNC_H_

#include <filesystem>
#include <string>
#include <vector>

namespace ondri {

// Every knowledge file present in `src` replaces the one in `dest` (which is
// created, with its missing parents, under the process's umask), except
// SPC.data when `dest` already has one: that file keeps every line and value
// it holds and only gains, at its end, the records of `src` whose names it
// lacks. LOG.data is never read, copied or touched, and a file `src` lacks
// stays as `dest` has it. Lines keep their places (empty ones too) and are
// written with CR LF; a file that already holds the result is not rewritten.
//
// Returns what went wrong, one sentence with its path each; empty when
// everything was refreshed. A failure with one file does not stop the others.
[[nodiscard]] std::vector<std::string> SyncDataFolder(
    const std::filesystem::path& src, const std::filesystem::path& dest);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_DATA_SYNC_H_
