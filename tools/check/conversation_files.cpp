/*
 * Sorts the arguments by what is on disk: a path that does not exist is put down as missing,
 * anything else that is no folder is taken whatever its extension, and a folder is searched one
 * level deep. Files keep the order of the arguments; a file named twice is listed twice.
 */
#include "tools/check/conversation_files.h"

#include <algorithm>
#include <system_error>

#include "tools/check/conversation_script.h"

namespace ondri::check {
namespace {

namespace fs = std::filesystem;

// The folder's regular *.conv files, sorted by name.
std::vector<fs::path> FolderFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that cannot be opened or read on ends the loop without an exception, keeping the
  // files found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& path = it->path();
    std::error_code kind_ec;
    if (path.extension() == kConversationExtension &&
        it->is_regular_file(kind_ec)) {
      files.push_back(path);
    }
  }
  // Directory order is unspecified. Names compare as text, so "10.conv" comes before "2.conv".
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) {
              return a.filename().string() < b.filename().string();
            });
  return files;
}

}  // namespace

ConversationFiles FindConversationFiles(std::span<const fs::path> args) {
  ConversationFiles found;
  for (const fs::path& arg : args) {
    std::error_code ec;
    const fs::file_status status = fs::status(arg, ec);
    if (!fs::exists(status)) {
      found.missing.push_back(arg);
    } else if (!fs::is_directory(status)) {
      found.files.push_back(arg);
    } else {
      std::vector<fs::path> files = FolderFiles(arg);
      if (files.empty()) {
        std::string message = "no ";
        message.append(kConversationExtension).append(" files in the folder");
        found.findings.push_back({arg.string(), 0, Severity::kWarning,
                                  std::move(message),
                                  std::string(kConversationRule)});
      }
      found.files.insert(found.files.end(), files.begin(), files.end());
    }
  }
  return found;
}

}  // namespace ondri::check
