// A scratch copy of a DATA folder's knowledge in a fresh temporary folder,
// removed with everything in it when the copy goes, so that runs on it
// leave the folder they copy (its SPC.data and LOG.data among them) as it
// was.
//
//   std::string error;
//   std::unique_ptr<ScratchFolder> scratch = ScratchFolder::Copy(folder,
//   error); ChatSession session(scratch->folder(), platform);
#ifndef ONDRI_TOOLS_CHECK_SCRATCH_FOLDER_H_
#define ONDRI_TOOLS_CHECK_SCRATCH_FOLDER_H_

#include <filesystem>
#include <memory>
#include <string>

#include "knowledge/data_folder.h"

namespace ondri::check {

class ScratchFolder {
 public:
  // Copies the knowledge files that `source` holds (not LOG.data: the copy
  // starts without a log) into a new folder only the user can open. Null,
  // with why in `error`, when the folder cannot be made or a file copied.
  static std::unique_ptr<ScratchFolder> Copy(const DataFolder& source,
                                             std::string& error);

  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const DataFolder& folder() const { return folder_; }

 private:
  explicit ScratchFolder(std::filesystem::path dir) : folder_(std::move(dir)) {}

  DataFolder folder_;
};

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_SCRATCH_FOLDER_H_
