/*
 * Picks the data folder for a run by trying, in order, the option, the environment value, a DATA
 * folder beside the executable and the user's own folder. The first three are taken as they are;
 * only the last is made or refreshed here, from the installed knowledge. A fingerprint of the
 * installed files, kept as a stamp in the user's folder, tells whether a refresh is due. Problems
 * travel back in the DataFolderChoice, as an error or as warnings.
 */
#include "knowledge/data_folder_choice.h"

#include <cstdlib>
#include <system_error>

#include "knowledge/data_sync.h"
#include "knowledge/fingerprint.h"
#include "knowledge/line_file.h"

namespace ondri {
namespace {

// The fingerprint the stamp in `user_dir` holds; empty when there is none.
std::string ReadStamp(const std::filesystem::path& user_dir) {
  std::string buffer;
  if (!ReadWholeFile(user_dir / kInstalledStampName, buffer)) return {};
  LineReader reader(buffer);
  std::string_view line;
  // Only the first line counts. It is copied because `line` views `buffer`, which dies with this
  // call.
  return reader.Next(line) ? std::string(line) : std::string();
}

std::string Joined(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) {
    if (!text.empty()) text.append("; ");
    text.append(problem);
  }
  return text;
}

// The user's folder, made or refreshed from the installed knowledge when
// that is there and differs from what the folder was last refreshed from.
void UseUserFolder(const DataFolderInputs& inputs, DataFolderChoice& choice) {
  choice.origin = DataFolderOrigin::kUserFolder;
  const std::filesystem::path user =
      UserDataDir(inputs.xdg_data_home, inputs.home);
  if (user.empty()) {
    choice.error =
        "cannot find a data folder: there is no DATA folder beside the "
        "program, and neither XDG_DATA_HOME nor HOME names an absolute "
        "folder; choose one with --data DIR or ONDRI_DATA";
    return;
  }
  choice.folder = DataFolder(user);
  choice.installed = InstalledKnowledgeDir(inputs.executable_dir);
  // Taken before the sync, which may make the folder: it later decides between created and
  // refreshed, and between an error and a warning.
  const bool existed = choice.folder.Exists();
  if (choice.installed.empty() || !DataFolder(choice.installed).Exists()) {
    if (existed) return;  // nothing to refresh from: run on it as it is
    std::string error = "cannot find Ondri's knowledge: it is not in ";
    error.append((inputs.executable_dir / "DATA").string());
    if (!choice.installed.empty()) {
      error.append(", nor installed in ").append(choice.installed.string());
    }
    error.append(", and there is no data folder of your own in ");
    error.append(user.string());
    choice.error = std::move(error);
    return;
  }

  const std::string fingerprint = Hex(KnowledgeFingerprint(choice.installed));
  // The stamp is compared with the installed files, not with the user's copies, so the user's own
  // edits never trigger a refresh.
  if (existed && ReadStamp(user) == fingerprint) {
    choice.setup = UserFolderSetup::kUpToDate;
    return;
  }
  SyncResult sync = SyncDataFolder(choice.installed, user, TodayText());
  for (std::string& notice : sync.notices) {
    choice.warnings.push_back(std::move(notice));
  }
  std::vector<std::string>& problems = sync.problems;
  // The stamp comes last, and only after a sync without problems. Otherwise it is not brought up
  // to date, and the next run tries again.
  if (problems.empty()) {
    const std::string stamp[] = {fingerprint};
    std::string stamp_error;
    if (!RewriteLines(user / kInstalledStampName, stamp, {}, &stamp_error)) {
      problems.push_back(std::move(stamp_error));
    }
  }
  // Set even when there were problems, so this value alone does not mean that the sync succeeded.
  choice.setup =
      existed ? UserFolderSetup::kRefreshed : UserFolderSetup::kCreated;
  if (problems.empty()) return;
  std::string message =
      existed ? "your data folder " : "cannot make your data folder ";
  message.append(user.string());
  message.append(existed ? " could not be refreshed" : "");
  message.append(" from the installed knowledge in ");
  message.append(choice.installed.string()).append(": ");
  message.append(Joined(problems));
  // A folder that was already there can still be run on, so the failure is only a warning; without
  // one it is an error.
  if (existed) {
    choice.warnings.push_back(std::move(message));
  } else {
    choice.error = std::move(message);
  }
}

}  // namespace

DataFolderInputs ProcessDataFolderInputs(
    std::optional<std::filesystem::path> option) {
  // An unset variable and one set to nothing both become empty text, so the rules that follow
  // treat them alike.
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
  };
  DataFolderInputs inputs;
  inputs.option = std::move(option);
  inputs.ondri_data = env("ONDRI_DATA");
  inputs.executable_dir = ExecutableDir();
  inputs.xdg_data_home = env("XDG_DATA_HOME");
  inputs.home = env("HOME");
  return inputs;
}

DataFolderChoice ResolveDataFolder(const DataFolderInputs& inputs) {
  DataFolderChoice choice;
  // Neither the option nor ONDRI_DATA is checked for existence here, so a mistyped folder does not
  // fall through to a later rule.
  if (inputs.option) {
    choice.folder = DataFolder(*inputs.option);
    choice.origin = DataFolderOrigin::kOption;
    return choice;
  }
  if (!inputs.ondri_data.empty()) {
    choice.folder = DataFolder(inputs.ondri_data);
    choice.origin = DataFolderOrigin::kEnvironment;
    return choice;
  }
  // Without a known executable folder, DATA would be looked for in the
  // working folder, which may be anyone's: that rule is skipped then.
  if (inputs.executable_dir.is_absolute()) {
    DataFolder beside(inputs.executable_dir / "DATA");
    if (beside.Exists()) {
      choice.folder = std::move(beside);
      choice.origin = DataFolderOrigin::kBesideProgram;
      return choice;
    }
  }
  UseUserFolder(inputs, choice);
  return choice;
}

std::string_view OriginText(DataFolderOrigin origin) {
  switch (origin) {
    case DataFolderOrigin::kOption:
      return "--data";
    case DataFolderOrigin::kEnvironment:
      return "ONDRI_DATA";
    case DataFolderOrigin::kBesideProgram:
      return "DATA beside the program";
    case DataFolderOrigin::kUserFolder:
      return "your own data folder";
  }
  return {};
}

std::filesystem::path UserDataDir(std::string_view xdg_data_home,
                                  std::string_view home) {
  // A relative XDG_DATA_HOME is ignored, as XDG asks.
  const std::filesystem::path xdg(xdg_data_home);
  if (xdg.is_absolute()) return xdg / "ondri";
  const std::filesystem::path home_dir(home);
  // With home "/home/u" this gives "/home/u/.local/share/ondri". Empty text is not an absolute
  // path, so an unset variable ends in the empty result.
  if (home_dir.is_absolute()) return home_dir / ".local" / "share" / "ondri";
  return {};
}

std::filesystem::path InstalledKnowledgeDir(
    const std::filesystem::path& executable_dir) {
  if (!executable_dir.is_absolute()) return {};
  // "/usr/bin" becomes "/usr/share/ondri". The ".." is resolved on the text alone, without
  // following links or needing the folder to exist.
  return (executable_dir / "..").lexically_normal() / "share" / "ondri";
}

std::uint64_t KnowledgeFingerprint(const std::filesystem::path& dir) {
  const DataFolder folder(dir);
  Fnv1a hash;
  std::string buffer;
  // The order of kReadFiles is part of the result: changing it changes the fingerprint and makes
  // existing stamps stale. LOG.data is not in the list and has no effect.
  for (const DataFile file : kReadFiles) {
    hash.Add(FileName(file));
    if (ReadWholeFile(folder.PathOf(file), buffer)) {
      const std::string size = std::to_string(buffer.size());
      // The explicit length is needed, since "\0" read as a C string would be empty. A BRN.data
      // holding "hello" adds its name, a zero byte, "5", a zero byte and "hello"; the size marks
      // where the contents end and the next name begins.
      hash.Add(std::string_view("\0", 1));
      hash.Add(size);
      hash.Add(std::string_view("\0", 1));
      hash.Add(buffer);
    } else {
      // Keeps a missing file apart from an empty one, which adds a zero byte, "0" and a zero byte.
      hash.Add(std::string_view("\1", 1));  // missing or unreadable
    }
  }
  return hash.value();
}

}  // namespace ondri
