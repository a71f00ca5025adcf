// A folder of its own in the system's temporary folder, removed with
// everything in it on destruction.
#ifndef ONDRI_TESTS_SUPPORT_TEMP_DIR_H_
#define ONDRI_TESTS_SUPPORT_TEMP_DIR_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ondri::testing {

class TempDir {
 public:
  // Makes a folder no one else has (mkdtemp); throws when it cannot.
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const {
    return path_ / name;
  }

  // Writes `content` byte for byte to the file `name` in the folder.
  std::filesystem::path Write(std::string_view name,
                              std::string_view content) const;

  // The bytes of the file `name`; empty when it is missing.
  std::string Read(std::string_view name) const;

  // Copies the file or folder `from` (a folder with everything in it) to
  // `name` in the folder, making the folders on the way; returns the copy.
  std::filesystem::path Copy(const std::filesystem::path& from,
                             std::string_view name) const;

  // The names of everything in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_TEMP_DIR_H_
