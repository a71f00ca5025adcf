/*
 * Run passes over the contents of the listed files, while Bytes only asks the file system for
 * their sizes.
 */
#include "bench/figures_floor.h"

#include <algorithm>

#include "knowledge/line_file.h"

namespace ondri::figures {

void Floor::Run() {
  std::size_t line_ends = 0;
  for (const std::filesystem::path& file : files_) {
    ReadWholeFile(file, buffer_);
    line_ends += static_cast<std::size_t>(
        std::count(buffer_.begin(), buffer_.end(), '\n'));
  }
  // Stored after the last file, so a repeated run replaces the count instead of adding to it.
  line_ends_ = line_ends;
}

std::size_t Floor::Bytes() const {
  std::size_t bytes = 0;
  for (const std::filesystem::path& file : files_) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A file whose size cannot be read counts as 0 bytes.
    if (!error) bytes += static_cast<std::size_t>(size);
  }
  return bytes;
}

}  // namespace ondri::figures
