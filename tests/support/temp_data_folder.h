// A DATA folder in a fresh temporary folder, removed again on destruction,
// in which every file the program reads exists (empty until a test writes
// it) and LOG.data does not. Files are named by DataFile or by file name and
// are written and read byte for byte.
#ifndef ONDRI_TESTS_SUPPORT_TEMP_DATA_FOLDER_H_
#define ONDRI_TESTS_SUPPORT_TEMP_DATA_FOLDER_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "knowledge/data_folder.h"
#include "tests/support/temp_dir.h"

namespace ondri::testing {

class TempDataFolder {
 public:
  TempDataFolder();

  // The folder itself, named DATA as beside the program.
  const std::filesystem::path& dir() const { return dir_; }
  DataFolder folder() const { return DataFolder(dir_); }

  std::filesystem::path PathOf(DataFile file) const;
  std::filesystem::path PathOf(std::string_view name) const;

  void Write(DataFile file, std::string_view contents) const;
  void Write(std::string_view name, std::string_view contents) const;

  // The file's bytes; empty when it is missing.
  std::string Read(DataFile file) const;
  std::string Read(std::string_view name) const;

  // Removes the file if it is there.
  void Remove(DataFile file) const;
  void Remove(std::string_view name) const;

  // The number of the file's lines that begin with `prefix`.
  int CountLines(DataFile file, std::string_view prefix) const;
  int CountLines(std::string_view name, std::string_view prefix) const;

 private:
  TempDir root_;
  std::filesystem::path dir_;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_TEMP_DATA_FOLDER_H_
