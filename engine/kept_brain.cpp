#include "engine/kept_brain.h"

#include <cstring>

namespace ondri {

ReadOutcome KeptBrain::Refresh(const std::filesystem::path& path) {
  // The file is read a block at a time and compared as it comes; from the
  // first byte that differs the kept bytes are rewritten in place, so
  // memory holds one copy of the file and a block.
  if (block_.empty()) block_.resize(kBlock);
  if (!valid_) bytes_.clear();
  bool same = valid_;
  std::size_t at = 0;
  std::string error;
  const ReadOutcome outcome = ReadInBlocks(
      path, block_,
      [&](std::string_view piece) {
        if (same && piece.size() <= bytes_.size() - at &&
            std::memcmp(bytes_.data() + at, piece.data(), piece.size()) == 0) {
          at += piece.size();
          return;
        }
        if (same) {
          bytes_.resize(at);
          same = false;
        }
        bytes_.append(piece);
        at += piece.size();
      },
      error);
  if (outcome == ReadOutcome::kFailed) {
    valid_ = false;
    bytes_.clear();
    index_ = BrainIndex();
    return outcome;
  }
  if (same && at == bytes_.size()) return outcome;
  bytes_.resize(at);  // the file may have shrunk
  Parse();
  return outcome;
}

void KeptBrain::Use(std::string_view bytes) {
  if (valid_ && bytes == bytes_) return;
  bytes_.assign(bytes);
  Parse();
}

void KeptBrain::Parse() {
  index_ = BrainIndex(bytes_);
  valid_ = true;
  ++parses_;
}

BrainChoice KeptBrain::Scan(std::string_view normalised, std::string_view cased,
                            FollowUpMode mode,
                            std::span<const std::string> expected,
                            RandomSource& random, Captures& captures,
                            std::vector<EqualLine>* equals) {
  if (index_.Candidates(normalised, candidates_)) {
    return ScanBrainLines(bytes_, candidates_, normalised, cased, mode,
                          expected, random, captures, equals);
  }
  return ScanBrain(bytes_, normalised, cased, mode, expected, random, captures,
                   equals);
}

}  // namespace ondri
