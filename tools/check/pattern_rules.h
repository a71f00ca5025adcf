// The rules for one brain pattern: its bars, its pieces, the punctuation
// and the words that the clean-up of a sentence never lets through, and
// whether the matcher can match it at all.
#ifndef ONDRI_TOOLS_CHECK_PATTERN_RULES_H_
#define ONDRI_TOOLS_CHECK_PATTERN_RULES_H_

#include <cstddef>
#include <vector>

#include "knowledge/phrase_replacer.h"
#include "tools/check/knowledge.h"
#include "tools/check/report.h"

namespace ondri::check {

// What the matcher makes of a pattern.
struct PatternShape {
  bool matches = false;          // some sentence can match it
  std::size_t last_capture = 0;  // the highest capture index it fills
};

class PatternChecker {
 public:
  // Prepares the entries of CNV.data and CAS.data once.
  explicit PatternChecker(const Knowledge& knowledge);

  PatternShape Check(const KnowledgeFile& file, const BrainEntry& entry,
                     Report& report) const;

 private:
  // An entry that rewrites the words it finds before any matching.
  struct Rewrite {
    DataFile file;
    std::size_t line;
    const PhraseEntry* entry;
    PreparedEntry prepared;
  };

  // Reports the first entry that rewrites a literal piece; true if any.
  bool CheckRewrites(const KnowledgeFile& file, const BrainEntry& entry,
                     Report& report) const;

  std::vector<Rewrite> rewrites_;
};

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_PATTERN_RULES_H_
