// A DATA folder for the figures, on disk in a temporary folder of its own:
// a copy of the shipped knowledge (data/), whose files a case may replace.
#ifndef ONDRI_BENCH_FIGURES_FOLDER_H_
#define ONDRI_BENCH_FIGURES_FOLDER_H_

#include <filesystem>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "tests/support/temp_dir.h"

namespace ondri::figures {

// The shipped knowledge's folder in the source tree.
std::filesystem::path ShippedDataDir();

class FiguresFolder {
 public:
  // Copies data/ to <temporary folder>/DATA; throws when it cannot.
  FiguresFolder();

  DataFolder folder() const { return DataFolder(dir_); }
  std::filesystem::path PathOf(DataFile file) const {
    return folder().PathOf(file);
  }

  // Replaces the file's bytes; throws when it cannot.
  void Write(DataFile file, std::string_view contents) const;
  // Writes a file beside DATA (not in it) and returns its path; throws when
  // it cannot.
  std::filesystem::path WriteBeside(std::string_view name,
                                    std::string_view contents) const;

  // The files one reply reads: the brain it scans, the five phrase tables
  // and SPC.data.
  std::vector<std::filesystem::path> ReplyFiles(DataFile brain) const;

 private:
  testing::TempDir root_;
  std::filesystem::path dir_;
};

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_FOLDER_H_
