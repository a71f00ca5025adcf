/*
 * Makes a uniquely named folder, helps tests fill and inspect it, and deletes it with the object.
 * The constructor sets `path_` once the folder exists, and the other methods build their paths
 * from it. Names are meant to be relative, since joining an absolute path would replace `path_`.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "tests/support/whole_file.h"

namespace ondri::testing {

TempDir::TempDir() {
  // mkdtemp overwrites the six X in place, so the name has to be a modifiable string and is read
  // back afterwards.
  std::string name =
      (std::filesystem::temp_directory_path() / "ondri-test-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) {
    // The destructor does not run after this throw, so nothing is removed when no folder was made.
    throw std::system_error(errno, std::generic_category(),
                            "cannot make a temporary folder " + name);
  }
  path_ = name;
}

TempDir::~TempDir() {
  // Removal errors are dropped, as an exception leaving a destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(std::string_view name,
                                     std::string_view content) const {
  const std::filesystem::path file = path_ / name;
  WriteFile(file, content);
  return file;
}

std::string TempDir::Read(std::string_view name) const {
  return ReadFile(path_ / name);
}

std::filesystem::path TempDir::Copy(const std::filesystem::path& from,
                                    std::string_view name) const {
  const std::filesystem::path to = path_ / name;
  // For "x/DATA" this makes only "x"; the copy then makes DATA itself.
  std::filesystem::create_directories(to.parent_path());
  // Without the recursive option, subfolders would be left out. An existing target file makes the
  // copy throw.
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  return to;
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator gives no fixed order, so sorting makes the result comparable. Only the top level
  // is listed.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ondri::testing
