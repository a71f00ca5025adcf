/*
 * Keeps a brain's bytes beside an index of their lines and builds the index again only when the
 * bytes change. Refresh and Use hand bytes to file_ and then call Parse; Scan reads what Parse
 * left. Scan also fills candidates_, so one object cannot serve two scans at once.
 */
#include "engine/kept_brain.h"

#include <cstring>

namespace ondri {

ReadOutcome KeptBrain::Refresh(const std::filesystem::path& path) {
  if (block_.empty()) block_.resize(KeptFile::kBlock);
  const KeptFile::Refreshed read = file_.Refresh(path, block_);
  if (read.outcome == ReadOutcome::kFailed) {
    index_ = BrainIndex();
  } else if (read.changed || parses_ == 0) {
    // Reached without a change too while nothing has been parsed yet, so that index_ is built from
    // the bytes at least once.
    Parse();
  }
  return read.outcome;
}

void KeptBrain::Use(std::string_view bytes) {
  if (file_.Assign(bytes) || parses_ == 0) Parse();
}

namespace {

// The end of the line that starts at `start`: its first CR or LF, or the
// end of the text.
std::size_t LineEnd(std::string_view text, std::size_t start) {
  const std::size_t end = text.find_first_of("\r\n", start);
  return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

void KeptBrain::Parse() {
  const std::string_view bytes = file_.bytes();
  // Only a stretch of more than kMaxLineBytes without a LF can hold a line
  // that long (a CR only cuts it shorter); memchr finds the LFs quickly.
  bool may_have_long_lines = false;
  for (std::size_t start = 0; start < bytes.size();) {
    const void* lf =
        std::memchr(bytes.data() + start, '\n', bytes.size() - start);
    const std::size_t end =
        lf == nullptr ? bytes.size()
                      : static_cast<std::size_t>(static_cast<const char*>(lf) -
                                                 bytes.data());
    if (end - start > kMaxLineBytes) {
      may_have_long_lines = true;
      break;
    }
    start = end + 1;
  }
  has_long_lines_ = false;
  // A long stretch between LFs may still be several short lines cut by CRs, so the real line ends
  // decide: two lines of kMaxLineBytes joined by one CR raise may_have_long_lines but not
  // has_long_lines_.
  for (std::size_t start = 0; may_have_long_lines && start < bytes.size();) {
    const std::size_t end = LineEnd(bytes, start);
    if (end - start > kMaxLineBytes) has_long_lines_ = true;
    start = end + 1;
  }
  shortened_.clear();
  if (has_long_lines_) {
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = LineEnd(bytes, start);
      if (end - start <= kMaxLineBytes) {
        shortened_.append(bytes.substr(start, end - start));
      }
      // The line's own CR or LF is kept even when its text is dropped; a last line without one
      // gets none.
      if (end < bytes.size()) shortened_.push_back(bytes[end]);
      start = end + 1;
    }
  }
  // lines() picks its text by has_long_lines_, so the flag and shortened_ must be settled before
  // this.
  index_ = BrainIndex(lines());
  ++parses_;
}

BrainChoice KeptBrain::Scan(std::string_view normalised, std::string_view cased,
                            FollowUpMode mode,
                            std::span<const std::string> expected,
                            RandomSource& random, Captures& captures,
                            std::vector<EqualLine>* equals) {
  if (index_.Candidates(normalised, candidates_)) {
    return ScanBrainLines(lines(), candidates_, normalised, cased, mode,
                          expected, random, captures, equals);
  }
  return ScanBrain(lines(), normalised, cased, mode, expected, random, captures,
                   equals);
}

}  // namespace ondri
