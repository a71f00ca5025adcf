/*
 * Maps each DataFile to its name on disk and answers questions about the folder by asking the file
 * system afresh on every call, so no answer is cached. The checks use the error_code overloads: a
 * path that cannot be examined becomes part of the answer instead of an exception.
 */
#include "knowledge/data_folder.h"

#include <cstdint>
#include <system_error>

#include "knowledge/line_file.h"

namespace ondri {

std::string_view FileName(DataFile file) {
  switch (file) {
    case DataFile::kBrain:
      return "BRN.data";
    case DataFile::kFollowUpBrain:
      return "JNT.data";
    case DataFile::kConversions:
      return "CNV.data";
    case DataFile::kCaseFixes:
      return "CAS.data";
    case DataFile::kSwap1:
      return "PN1.data";
    case DataFile::kSwap2:
      return "PN2.data";
    case DataFile::kSwapF:
      return "PNF.data";
    case DataFile::kSpecials:
      return "SPC.data";
    case DataFile::kStarters:
      return "STR.data";
    case DataFile::kLog:
      return "LOG.data";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new enumerator lacks a name.
  return {};
}

bool DataFolder::Exists() const {
  std::error_code error;
  return std::filesystem::is_directory(dir_, error);
}

std::vector<DataFile> DataFolder::MissingFiles() const {
  std::vector<DataFile> missing;
  for (DataFile file : kReadFiles) {
    std::error_code error;
    // Links are followed, so a link to a regular file counts as present; a failed status check
    // counts as missing.
    if (!std::filesystem::is_regular_file(PathOf(file), error)) {
      missing.push_back(file);
    }
  }
  return missing;
}

std::vector<DataFile> DataFolder::OversizedFiles() const {
  std::vector<DataFile> oversized;
  for (DataFile file : kReadFiles) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(PathOf(file), error);
    // A file whose size cannot be read is left out, and one of exactly kMaxFileBytes still passes.
    if (!error && size > kMaxFileBytes) oversized.push_back(file);
  }
  return oversized;
}

std::filesystem::path ExecutableDir() {
  std::error_code error;
  const std::filesystem::path exe =
      std::filesystem::read_symlink("/proc/self/exe", error);
  // Without /proc there is no reliable way to find the executable; an empty
  // folder makes DATA resolve against the working directory.
  if (error) return {};
  return exe.parent_path();
}

DataFolder DefaultDataFolder() { return DataFolder(ExecutableDir() / "DATA"); }

}  // namespace ondri
