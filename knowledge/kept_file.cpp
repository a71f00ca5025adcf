#include "knowledge/kept_file.h"

#include <cstring>

namespace ondri {

KeptFile::Refreshed KeptFile::Refresh(const std::filesystem::path& path,
                                      std::span<char> block) {
  if (!valid_) bytes_.clear();
  bool same = valid_;
  std::size_t at = 0;
  std::string error;
  const ReadOutcome outcome = ReadInBlocks(
      path, block,
      [&](std::string_view piece) {
        if (same && piece.size() <= bytes_.size() - at &&
            std::memcmp(bytes_.data() + at, piece.data(), piece.size()) == 0) {
          at += piece.size();
          return;
        }
        if (same || at == 0) {
          bytes_.resize(at);
          same = false;
          // Room for the whole file at once: grown piece by piece, the
          // bytes would be copied to ever larger buffers, each move holding
          // two copies.
          std::error_code failed;
          const std::uintmax_t size = std::filesystem::file_size(path, failed);
          if (!failed && size <= kMaxFileBytes) {
            bytes_.reserve(static_cast<std::size_t>(size));
          }
        }
        bytes_.append(piece);
        at += piece.size();
      },
      error);
  if (outcome == ReadOutcome::kFailed) {
    valid_ = false;
    bytes_.clear();
    return {outcome, true};
  }
  valid_ = true;
  if (same && at == bytes_.size()) return {outcome, false};
  bytes_.resize(at);  // the file may have shrunk
  return {outcome, true};
}

bool KeptFile::Assign(std::string_view bytes) {
  if (valid_ && bytes == bytes_) return false;
  bytes_.assign(bytes);
  valid_ = true;
  return true;
}

}  // namespace ondri
