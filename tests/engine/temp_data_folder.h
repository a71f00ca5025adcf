// A DATA folder in a fresh temporary directory, removed again at the end of
// the test. Files are written byte for byte as given.
#ifndef ONDRI_TESTS_ENGINE_TEMP_DATA_FOLDER_H_
#define ONDRI_TESTS_ENGINE_TEMP_DATA_FOLDER_H_

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "knowledge/data_folder.h"

namespace ondri::testing {

class TempDataFolder {
 public:
  TempDataFolder() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("ondri-engine-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Every file the program reads exists, empty unless a test writes it.
    for (DataFile file : kReadFiles) Write(file, "");
  }
  ~TempDataFolder() { std::filesystem::remove_all(dir_); }

  DataFolder folder() const { return DataFolder(dir_); }
  std::filesystem::path PathOf(DataFile file) const {
    return folder().PathOf(file);
  }

  void Write(DataFile file, std::string_view contents) const {
    std::ofstream out(PathOf(file), std::ios::binary | std::ios::trunc);
    out << contents;
  }
  static void RemoveLog(const TempDataFolder& data) {
    std::filesystem::remove(data.PathOf(DataFile::kLog));
  }
  std::string Read(DataFile file) const {
    std::ifstream in(PathOf(file), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_ENGINE_TEMP_DATA_FOLDER_H_
