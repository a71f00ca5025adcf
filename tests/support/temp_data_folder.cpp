/*
 * Sets up a DATA folder inside a TempDir and gives tests access to its files. Each DataFile
 * overload turns its argument into a file name and calls the overload that takes a name, so paths
 * are built in one place. The object keeps no contents: every read or count goes to the disk and
 * sees what the program under test has written.
 */
#include "tests/support/temp_data_folder.h"

#include <system_error>

#include "tests/support/lines.h"
#include "tests/support/whole_file.h"

namespace ondri::testing {

// `root_` is declared before `dir_` and so is built first, which this initializer needs. The
// folder must exist before the files are written.
TempDataFolder::TempDataFolder() : dir_(root_ / "DATA") {
  std::filesystem::create_directory(dir_);
  for (DataFile file : kReadFiles) Write(file, "");
}

std::filesystem::path TempDataFolder::PathOf(DataFile file) const {
  return PathOf(FileName(file));
}

std::filesystem::path TempDataFolder::PathOf(std::string_view name) const {
  return dir_ / name;
}

void TempDataFolder::Write(DataFile file, std::string_view contents) const {
  Write(FileName(file), contents);
}

void TempDataFolder::Write(std::string_view name,
                           std::string_view contents) const {
  WriteFile(PathOf(name), contents);
}

std::string TempDataFolder::Read(DataFile file) const {
  return Read(FileName(file));
}

std::string TempDataFolder::Read(std::string_view name) const {
  return ReadFile(PathOf(name));
}

void TempDataFolder::Remove(DataFile file) const { Remove(FileName(file)); }

void TempDataFolder::Remove(std::string_view name) const {
  // The error code keeps remove from throwing.
  std::error_code ignored;
  std::filesystem::remove(PathOf(name), ignored);
}

int TempDataFolder::CountLines(DataFile file, std::string_view prefix) const {
  return CountLines(FileName(file), prefix);
}

int TempDataFolder::CountLines(std::string_view name,
                               std::string_view prefix) const {
  // A missing file reads as empty and so counts 0 lines.
  return CountLinesStartingWith(Read(name), prefix);
}

}  // namespace ondri::testing
