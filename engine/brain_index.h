// An index of a brain's lines by the literal text each needs in a sentence
// before it can score: a line that must start the sentence with "HOW ARE" is
// filed under that start, one that must hold "CAT" somewhere under that
// text. Looking a sentence up gives, in file order, every line that can
// score against it (and some that cannot); the scan matches only those.
//
//   BrainIndex index(brain);
//   std::vector<BrainLineRef> lines;
//   if (index.Candidates("HOW ARE YOU", lines)) ... ScanBrainLines(...)
#ifndef ONDRI_ENGINE_BRAIN_INDEX_H_
#define ONDRI_ENGINE_BRAIN_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/brain.h"

namespace ondri {

class BrainIndex {
 public:
  BrainIndex() = default;
  // Indexes the lines of `brain`, which must stay as it is while the index
  // is used. A buffer of 4 GiB or more is not indexed (see usable()).
  explicit BrainIndex(std::string_view brain);

  // False when the index cannot stand for the buffer and every line must be
  // scanned.
  bool usable() const { return usable_; }

  // Sentences longer than this are not looked up: they hold so many pieces
  // of text that a scan of every line costs less.
  static constexpr std::size_t kLongestLookedUp = 1024;

  // Replaces `out` with the lines that can score against the normalised
  // sentence, in file order, each once. False, with `out` empty, when the
  // index is not usable or the sentence is too long to look up: then every
  // line must be scanned.
  bool Candidates(std::string_view normalised, std::vector<BrainLineRef>& out);

  // Bytes the index holds, for the figures.
  std::size_t MemoryUsed() const;

 private:
  struct Range {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };
  void Add(std::uint64_t key);

  bool usable_ = false;
  // Lines that can score, by id: where each starts and its line number.
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint32_t> numbers_;
  // Line ids grouped by key, ascending within a key.
  std::vector<std::uint32_t> postings_;
  std::unordered_map<std::uint64_t, Range> keys_;
  std::vector<std::uint32_t> always_;  // lines that score on any sentence
  // Bit n set when some key of that kind has a gram of n bytes.
  unsigned lengths_[4] = {};
  std::vector<std::uint32_t> ids_;  // a lookup's ids, reused
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_BRAIN_INDEX_H_
