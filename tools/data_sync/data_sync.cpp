// ondri-data-sync SRC_DIR DEST_DIR: refreshes a DATA folder from the shipped
// knowledge without wiping what Ondri remembers (see SyncDataFolder):
// knowledge files replaced (one the user edited kept beside as
// NAME.edited-DATE), an existing SPC.data only gains the records it lacks,
// links and LOG.data never touched.

#include "knowledge/data_sync.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage = "usage: ondri-data-sync SRC_DIR DEST_DIR\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    return 2;
  }
  const ondri::SyncResult result =
      ondri::SyncDataFolder(argv[1], argv[2], ondri::TodayText());
  for (const std::string& notice : result.notices) {
    std::fprintf(stderr, "ondri-data-sync: %s\n", notice.c_str());
  }
  for (const std::string& problem : result.problems) {
    std::fprintf(stderr, "ondri-data-sync: %s\n", problem.c_str());
  }
  return result.problems.empty() ? 0 : 1;
}
