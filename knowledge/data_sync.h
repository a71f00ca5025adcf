// Refreshing a DATA folder from the shipped knowledge without losing what
// Ondri remembers: used by ondri-data-sync and by the first run and upgrade
// of the user's own folder.
#ifndef ONDRI_KNOWLEDGE_DATA_SYNC_H_
#define ONDRI_KNOWLEDGE_DATA_SYNC_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ondri {

// What a refresh did that the user should hear of, and what went wrong.
struct SyncResult {
  // One sentence with its path each: an edited file kept beside the new
  // one, a link left alone.
  std::vector<std::string> notices;
  // One sentence with its path each; empty when everything was refreshed.
  std::vector<std::string> problems;
};

// The hidden file in a refreshed folder that records, per knowledge file,
// a fingerprint of what the last refresh wrote, so that the next one can
// tell a file the user edited from one it wrote itself.
inline constexpr std::string_view kCopiedStampName = ".copied-knowledge";

// Every knowledge file present in `src` replaces the one in `dest` (which is
// created, with its missing parents, under the process's umask), except
// SPC.data when `dest` already has one: that file keeps every line and value
// it holds and only gains, at its end, the records of `src` whose names it
// lacks. A knowledge file the user edited since the last refresh (or one no
// refresh wrote) is first copied to NAME.edited-DATE beside it; a file that
// is a symbolic link is left alone. LOG.data is never read, copied or
// touched, and a file `src` lacks stays as `dest` has it. Lines keep their
// places (empty ones too) and are written with CR LF; a file that already
// holds the result is not rewritten. A failure with one file does not stop
// the others. `date` names the copies (YYYY-MM-DD).
[[nodiscard]] SyncResult SyncDataFolder(const std::filesystem::path& src,
                                        const std::filesystem::path& dest,
                                        std::string_view date);

// Today's local date as YYYY-MM-DD.
std::string TodayText();

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_DATA_SYNC_H_
