// A file's bytes kept from its last read. Every refresh reads the file
// whole, a block at a time, and compares it with the kept bytes as it comes
// (so an edit counts however it keeps the size or the time stamp); from
// the first byte that differs the kept bytes are rewritten in place, so
// memory holds one copy of the file and a block.
//
//   KeptFile file;
//   std::vector<char> block(KeptFile::kBlock);
//   if (file.Refresh(path, block).changed) Parse(file.bytes());
#ifndef ONDRI_KNOWLEDGE_KEPT_FILE_H_
#define ONDRI_KNOWLEDGE_KEPT_FILE_H_

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "knowledge/line_file.h"

namespace ondri {

class KeptFile {
 public:
  // Small enough to stay in the processor's cache while it is compared.
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  struct Refreshed {
    ReadOutcome outcome = ReadOutcome::kRead;
    bool changed = false;  // the bytes differ from those of the last refresh
  };

  // Reads the file through `block` (any size but 0). A missing file has no
  // bytes; one that cannot be read leaves none kept, as kFailed, and counts
  // as changed.
  Refreshed Refresh(const std::filesystem::path& path, std::span<char> block);
  // Keeps `bytes` as if a file held them; true when they differ.
  bool Assign(std::string_view bytes);

  std::string_view bytes() const { return bytes_; }

 private:
  std::string bytes_;
  bool valid_ = false;  // bytes_ is what the last refresh read
};

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_KEPT_FILE_H_
