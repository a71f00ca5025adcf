#include "engine/kept_brain.h"

namespace ondri {

ReadOutcome KeptBrain::Refresh(const std::filesystem::path& path) {
  if (block_.empty()) block_.resize(KeptFile::kBlock);
  const KeptFile::Refreshed read = file_.Refresh(path, block_);
  if (read.outcome == ReadOutcome::kFailed) {
    index_ = BrainIndex();
  } else if (read.changed || parses_ == 0) {
    Parse();
  }
  return read.outcome;
}

void KeptBrain::Use(std::string_view bytes) {
  if (file_.Assign(bytes) || parses_ == 0) Parse();
}

void KeptBrain::Parse() {
  index_ = BrainIndex(file_.bytes());
  ++parses_;
}

BrainChoice KeptBrain::Scan(std::string_view normalised, std::string_view cased,
                            FollowUpMode mode,
                            std::span<const std::string> expected,
                            RandomSource& random, Captures& captures,
                            std::vector<EqualLine>* equals) {
  if (index_.Candidates(normalised, candidates_)) {
    return ScanBrainLines(file_.bytes(), candidates_, normalised, cased, mode,
                          expected, random, captures, equals);
  }
  return ScanBrain(file_.bytes(), normalised, cased, mode, expected, random,
                   captures, equals);
}

}  // namespace ondri
