// The DATA folder and the names of its ten files.
//
// Which folder a front end runs on is chosen in data_folder_choice.h, never
// by the working directory; everything that reads or writes a knowledge file
// takes the folder as a value, so tests and tools can point it elsewhere.
#ifndef ONDRI_KNOWLEDGE_DATA_FOLDER_H_
#define ONDRI_KNOWLEDGE_DATA_FOLDER_H_

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

namespace ondri {

enum class DataFile {
  kBrain,          // BRN.data
  kFollowUpBrain,  // JNT.data
  kConversions,    // CNV.data
  kCaseFixes,      // CAS.data
  kSwap1,          // PN1.data
  kSwap2,          // PN2.data
  kSwapF,          // PNF.data
  kSpecials,       // SPC.data
  kStarters,       // STR.data
  kLog,            // LOG.data
};

// "BRN.data", "JNT.data", ...
std::string_view FileName(DataFile file);

// The nine files the program reads (all but LOG.data), in a fixed order.
inline constexpr std::array<DataFile, 9> kReadFiles = {
    DataFile::kBrain,     DataFile::kFollowUpBrain, DataFile::kConversions,
    DataFile::kCaseFixes, DataFile::kSwap1,         DataFile::kSwap2,
    DataFile::kSwapF,     DataFile::kSpecials,      DataFile::kStarters,
};

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path PathOf(DataFile file) const {
    return dir_ / FileName(file);
  }
  bool Exists() const;
  // The files of kReadFiles that are missing or not regular files.
  std::vector<DataFile> MissingFiles() const;
  // The files of kReadFiles too large to be read (see kMaxFileBytes).
  std::vector<DataFile> OversizedFiles() const;

 private:
  std::filesystem::path dir_;
};

// The folder of the running executable (from /proc/self/exe).
std::filesystem::path ExecutableDir();

// ExecutableDir() / "DATA".
DataFolder DefaultDataFolder();

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_DATA_FOLDER_H_
