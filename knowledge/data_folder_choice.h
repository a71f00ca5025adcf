// Which DATA folder a front end runs on, the same rule for the desktop
// program and ondri-chat:
//
//   1. --data DIR, else the environment variable ONDRI_DATA, as given;
//   2. else DATA beside the executable when it exists (a build folder or a
//      portable copy);
//   3. else the user's own folder, $XDG_DATA_HOME/ondri (by default
//      ~/.local/share/ondri). It is made on the first run from the knowledge
//      installed in <exe dir>/../share/ondri, and refreshed from it whenever
//      that knowledge changes (an upgrade), by SyncDataFolder's rules: the
//      knowledge files are replaced, SPC.data keeps its values and only
//      gains the records it lacks, LOG.data is never touched.
//
// A stamp file in the user's folder holds a fingerprint of the installed
// knowledge it was last refreshed from, so a user's edits to the knowledge
// files stay until the installed knowledge itself changes.
#ifndef ONDRI_KNOWLEDGE_DATA_FOLDER_CHOICE_H_
#define ONDRI_KNOWLEDGE_DATA_FOLDER_CHOICE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"

namespace ondri {

// The name of the stamp file in the user's folder.
inline constexpr std::string_view kInstalledStampName = ".installed-knowledge";

// What the choice depends on, passed in so that tests need no real home.
// An empty text stands for a variable that is unset.
struct DataFolderInputs {
  std::optional<std::filesystem::path> option;  // --data DIR
  std::string ondri_data;                       // $ONDRI_DATA
  std::filesystem::path executable_dir;         // the running program's folder
  std::string xdg_data_home;                    // $XDG_DATA_HOME
  std::string home;                             // $HOME
};

// The inputs of the running process: `option`, its environment and
// ExecutableDir().
DataFolderInputs ProcessDataFolderInputs(
    std::optional<std::filesystem::path> option);

enum class DataFolderOrigin {
  kOption,         // --data DIR
  kEnvironment,    // ONDRI_DATA
  kBesideProgram,  // DATA beside the executable
  kUserFolder,     // $XDG_DATA_HOME/ondri or ~/.local/share/ondri
};

// What the start-up did to the user's folder.
enum class UserFolderSetup {
  kNone,       // another origin, or no installed knowledge to refresh from
  kUpToDate,   // already refreshed from the installed knowledge as it is
  kCreated,    // made from the installed knowledge on this run
  kRefreshed,  // refreshed from installed knowledge that had changed
};

struct DataFolderChoice {
  DataFolder folder{std::filesystem::path()};
  DataFolderOrigin origin = DataFolderOrigin::kOption;
  UserFolderSetup setup = UserFolderSetup::kNone;
  // For the user's folder: where the installed knowledge is looked for.
  std::filesystem::path installed;
  // Not empty when there is no folder to run on: why, with the paths.
  std::string error;
  // Problems the program can run despite, such as a refresh that failed.
  std::vector<std::string> warnings;
};

// Applies the rule; for the user's folder it also makes or refreshes it.
DataFolderChoice ResolveDataFolder(const DataFolderInputs& inputs);

// A few words on how a folder was chosen, for messages: "--data",
// "ONDRI_DATA", "DATA beside the program", "your own data folder".
std::string_view OriginText(DataFolderOrigin origin);

// $XDG_DATA_HOME/ondri when that is an absolute path, else $HOME/.local/
// share/ondri when HOME is absolute; empty when neither is.
std::filesystem::path UserDataDir(std::string_view xdg_data_home,
                                  std::string_view home);

// <executable_dir>/../share/ondri; empty when executable_dir is not an
// absolute path.
std::filesystem::path InstalledKnowledgeDir(
    const std::filesystem::path& executable_dir);

// A fingerprint of the knowledge files in `dir` (their names and bytes; a
// missing file counts too); LOG.data plays no part.
std::uint64_t KnowledgeFingerprint(const std::filesystem::path& dir);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_DATA_FOLDER_CHOICE_H_
