// A DATA folder in a fresh temporary directory, removed again at the end of
// the test, in which every file the program reads exists (empty unless a
// test writes it). Files are written and read byte for byte.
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
  TempDataFolder() {
    for (DataFile file : kReadFiles) Write(file, "");
  }

  DataFolder folder() const { return DataFolder(dir_.path()); }
  std::filesystem::path PathOf(DataFile file) const {
    return folder().PathOf(file);
  }

  void Write(DataFile file, std::string_view contents) const {
    dir_.Write(FileName(file), contents);
  }
  std::string Read(DataFile file) const { return dir_.Read(FileName(file)); }
  void Remove(DataFile file) const { std::filesystem::remove(PathOf(file)); }

 private:
  TempDir dir_;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_TEMP_DATA_FOLDER_H_
