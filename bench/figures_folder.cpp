/*
 * Copies the shipped knowledge into a temporary folder, where a case can replace files without
 * touching the source tree. Both kinds of write go through one helper that turns a failure into an
 * exception, so a case stops there instead of timing the wrong contents.
 */
#include "bench/figures_folder.h"

#include <stdexcept>
#include <string>

#include "tests/support/whole_file.h"

namespace ondri::figures {
namespace {

void WriteOrThrow(const std::filesystem::path& path,
                  std::string_view contents) {
  if (!testing::WriteFile(path, contents)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

std::filesystem::path ShippedDataDir() { return ONDRI_SHIPPED_DATA; }

// The class declares root_ before dir_, so the temporary folder exists by the time the copy is
// made in it.
FiguresFolder::FiguresFolder() : dir_(root_.Copy(ShippedDataDir(), "DATA")) {}

void FiguresFolder::Write(DataFile file, std::string_view contents) const {
  WriteOrThrow(PathOf(file), contents);
}

std::filesystem::path FiguresFolder::WriteBeside(
    std::string_view name, std::string_view contents) const {
  const std::filesystem::path path = root_ / name;
  WriteOrThrow(path, contents);
  return path;
}

std::vector<std::filesystem::path> FiguresFolder::ReplyFiles(
    DataFile brain) const {
  // Seven paths: the brain the caller names, then six that are the same whichever brain is
  // scanned.
  std::vector<std::filesystem::path> files = {PathOf(brain)};
  for (DataFile table :
       {DataFile::kConversions, DataFile::kCaseFixes, DataFile::kSwap1,
        DataFile::kSwap2, DataFile::kSwapF, DataFile::kSpecials}) {
    files.push_back(PathOf(table));
  }
  return files;
}

}  // namespace ondri::figures
