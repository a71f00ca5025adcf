// The pattern matcher: scores one brain pattern against a sentence and cuts
// out what its wildcards stand for.
//
// A pattern is pieces between bars; the piece "*" is a wildcard, every other
// inner piece literal text. Scores: -1 exact match, 0 no match, 1 the lone
// wildcard, otherwise the number of literal characters.
//   MatchPattern("MY NAME IS BOB", "|MY NAME IS |*|", "my name is Bob", c)
//       == 11, c == {"Bob", "Bob"}
#ifndef ONDRI_ENGINE_PATTERN_H_
#define ONDRI_ENGINE_PATTERN_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/captures.h"
#include "engine/pattern_parts.h"

namespace ondri {

// Wide enough that no pattern a file can hold overflows into "exact".
using Score = std::int64_t;
inline constexpr Score kExact = -1;

// Scores patterns and keeps the captures of the last call as views into the
// cased sentence, so a brain scan scores every line without allocating and
// copies captures only for lines it takes. Reuse one Matcher for a scan.
class Matcher {
 public:
  // s: the normalised sentence (trimmed, upper-cased); p: the pattern
  // (trimmed, upper-cased); c: the cased sentence, which may carry spaces at
  // its ends (they are removed before any capture is cut). The views of the
  // captures stay valid while `c` does.
  Score Match(std::string_view s, std::string_view p, std::string_view c);

  // The general walk alone, whatever the pattern's segments; `c` must
  // already be trimmed.
  Score General(std::string_view s, std::string_view p, std::string_view c);

  // True when the last call re-created the captures (the pattern had at
  // least two bars).
  bool touched() const { return touched_; }
  // The captures of the last call that touched them.
  void CopyCaptures(Captures& out) const;

 private:
  bool SplitInner(std::string_view p);
  // The text of a run of inner pieces: the piece itself, or the pieces
  // joined into `buffer`.
  std::string_view RunText(PieceRun run, std::string& buffer) const;
  Score MatchGeneralForm(std::string_view s, std::string_view c);

  std::vector<std::string_view> inner_;  // the inner pieces of the pattern
  std::string head_;  // joined text of a literal run of several pieces
  std::string tail_;

  // Captures of the last touching call: entry 0 is `whole_` for the lone
  // wildcard and the join of `entries_` otherwise.
  std::vector<std::string_view> entries_;
  bool lone_ = false;
  bool touched_ = false;
  std::string_view whole_;
};

// Scores one pattern and rewrites `captures` as the matcher leaves them; a
// pattern with fewer than two bars scores 0 and leaves `captures` alone.
Score MatchPattern(std::string_view s, std::string_view p, std::string_view c,
                   Captures& captures);

// The general walk for patterns the short forms do not settle; exposed for
// tests. `c` must already be trimmed.
Score MatchGeneral(std::string_view s, std::string_view p, std::string_view c,
                   Captures& captures);

}  // namespace ondri

#endif  // ONDRI_ENGINE_PATTERN_H_
