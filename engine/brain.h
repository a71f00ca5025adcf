// The brain scan: scores every eligible line of a brain file against the
// sentence and keeps the best, choosing at random among equals.
//
// A brain line is pattern>reply>follow-up. In follow-up mode only lines
// whose topic (the pattern before its first "|") is expected are eligible.
#ifndef ONDRI_ENGINE_BRAIN_H_
#define ONDRI_ENGINE_BRAIN_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversation_state.h"
#include "engine/pattern.h"
#include "engine/platform.h"

namespace ondri {

// One brain line cut into its fields; views into the line.
struct BrainLine {
  std::string_view pattern;    // trimmed (not yet upper-cased)
  std::string_view reply;      // trimmed
  std::string_view follow_up;  // trimmed; only with exactly two ">"
};

// Cuts a non-empty line; false for a line without ">" (it is passed over).
bool CutBrainLine(std::string_view line, BrainLine& out);

struct BrainChoice {
  bool chosen = false;
  std::string reply;
  std::string follow_up;

  // For tracing: the taken line's number in the file, its score, and the
  // tie counter at the end of the scan.
  std::size_t line_number = 0;
  Score score = 0;
  std::size_t ties = 1;
};

// A line that scored as high as the best, for a caller that chooses among
// the equal lines itself.
struct EqualLine {
  std::size_t line_number = 0;
  std::string reply;
  std::string follow_up;
  Captures captures;
};

// Scans a brain file's contents. `normalised` is the cleaned sentence trimmed
// and upper-cased, `cased` the cleaned sentence as it is. Leaves in
// `captures` the captures of the taken line, or nothing.
//
// With `equals`, the scan also hands back every line of the best score, in
// file order (the taken one among them); the draws are the same.
BrainChoice ScanBrain(std::string_view brain, std::string_view normalised,
                      std::string_view cased, FollowUpMode mode,
                      std::span<const std::string> expected,
                      RandomSource& random, Captures& captures,
                      std::vector<EqualLine>* equals = nullptr);

// Gives the next piece of a brain file's contents, false when there is
// none left. Every piece but the last ends at a line end.
using BrainPieces = std::function<bool(std::string_view& piece)>;

// As above, for a brain read in pieces (see LinePieceReader): the result
// is the same as for the pieces joined, line numbers included.
BrainChoice ScanBrain(const BrainPieces& next_piece,
                      std::string_view normalised, std::string_view cased,
                      FollowUpMode mode, std::span<const std::string> expected,
                      RandomSource& random, Captures& captures,
                      std::vector<EqualLine>* equals = nullptr);

// A line of a brain held whole: the offset of its first byte and its line
// number, as LineReader counts them.
struct BrainLineRef {
  std::size_t start = 0;
  std::size_t number = 0;
  bool lone = false;  // its pattern is the lone wildcard, which scores 1
};

// As ScanBrain on the whole of `brain`, matching only the given lines, which
// must come in file order: the result is the same whenever every line that
// can score is among them (see BrainIndex).
BrainChoice ScanBrainLines(std::string_view brain,
                           std::span<const BrainLineRef> lines,
                           std::string_view normalised, std::string_view cased,
                           FollowUpMode mode,
                           std::span<const std::string> expected,
                           RandomSource& random, Captures& captures,
                           std::vector<EqualLine>* equals = nullptr);

// The topics of a follow-up field: upper-cased, the text between its first
// and second "|" cut at ",", untrimmed. "|YES,NO|" gives YES and NO; "||"
// and a field without "|" give none.
std::vector<std::string> SetExpectations(std::string_view follow_up);

}  // namespace ondri

#endif  // ONDRI_ENGINE_BRAIN_H_
