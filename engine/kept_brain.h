// A brain file kept parsed while its bytes stay the same. Every use reads
// the file whole and compares it with the bytes of the last parse, so an
// edit counts from the next sentence whatever its size or time stamp; only
// when they differ are the lines indexed again. A scan then matches only
// the lines the index gives for the sentence, with the plain scan's result.
//
//   KeptBrain brain;
//   if (brain.Refresh(path) != ReadOutcome::kFailed) {
//     BrainChoice choice = brain.Scan(normalised, cased, mode, expected,
//                                     random, captures);
//   }
#ifndef ONDRI_ENGINE_KEPT_BRAIN_H_
#define ONDRI_ENGINE_KEPT_BRAIN_H_

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/brain_index.h"
#include "knowledge/kept_file.h"
#include "knowledge/line_file.h"

namespace ondri {

class KeptBrain {
 public:
  // Reads the file (a missing one is empty) and brings the kept form up to
  // date. On kFailed the kept form is dropped and Scan sees an empty brain.
  ReadOutcome Refresh(const std::filesystem::path& path);
  // The same for bytes given as they are.
  void Use(std::string_view bytes);

  // ScanBrain on the kept bytes.
  BrainChoice Scan(std::string_view normalised, std::string_view cased,
                   FollowUpMode mode, std::span<const std::string> expected,
                   RandomSource& random, Captures& captures,
                   std::vector<EqualLine>* equals = nullptr);

  std::string_view bytes() const { return file_.bytes(); }
  // How many times the bytes were parsed since this object was made.
  std::size_t parses() const { return parses_; }
  // Bytes the kept form holds beyond the file's own bytes, for the figures.
  std::size_t IndexMemory() const { return index_.MemoryUsed(); }

 private:
  void Parse();
  // The lines the scan sees: the file's bytes, or a copy in which a line
  // longer than kMaxLineBytes is left empty (so it is passed over, as every
  // reader of knowledge files passes it over, and line numbers stay).
  std::string_view lines() const {
    return has_long_lines_ ? std::string_view(shortened_) : file_.bytes();
  }

  KeptFile file_;  // the bytes as last parsed
  bool has_long_lines_ = false;
  std::string shortened_;
  BrainIndex index_;
  std::size_t parses_ = 0;
  std::vector<char> block_;  // the latest block read, reused
  std::vector<BrainLineRef> candidates_;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_KEPT_BRAIN_H_
