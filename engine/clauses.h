// The clause that matters, when the knowledge asks for it with a CLAUSES
// record: a sentence that holds several sentences (or clauses) is answered
// from one part, and echoes and stored values come from that part alone.
//
//   |CLAUSES|>|sentences|
//
// The value names where a sentence is cut: "sentences" after ".", "!" or
// "?" and a space, "commas" after "," or ";" and a space, "but" and "and"
// before those words (which stay with the part they start). The whole
// sentence and each part are matched. The whole answers when a line fits
// it better than any part (see MatchStrength); otherwise the last part
// that a telling line fits (of strength kTellingStrength or more: the user
// says last what they want answered, and "ok." or a catch-all line tells
// nothing); the whole again when no part has one.
#ifndef ONDRI_ENGINE_CLAUSES_H_
#define ONDRI_ENGINE_CLAUSES_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/pattern.h"

namespace ondri {

inline constexpr std::string_view kClausesSpecial = "CLAUSES";

struct ClauseRule {
  bool sentences = false;
  bool commas = false;
  bool but = false;
  bool and_word = false;

  bool on() const { return sentences || commas || but || and_word; }
  bool operator==(const ClauseRule&) const = default;
};

// The rule of CLAUSES' value: words among "sentences", "commas", "but" and
// "and", in any case, between spaces or commas. An empty value is the rule
// that cuts nothing; nullopt for a value with any other word, which leaves
// the rule off too.
std::optional<ClauseRule> ParseClauseRule(std::string_view value);

// The parts of a sentence as typed, cut by the rule, without spaces at
// their ends and without those of marks alone; the whole sentence alone
// when that leaves fewer than two.
//   CutClauses("thanks. my son is busy", {.sentences = true})
//       == {"thanks.", "my son is busy"}
std::vector<std::string_view> CutClauses(std::string_view sentence,
                                         const ClauseRule& rule);

// The scan of the whole sentence or of one of its parts.
struct PartMatch {
  BrainChoice choice;
  Captures captures;
  std::vector<EqualLine> equals;
  std::string_view normalised;
};

inline constexpr std::size_t kTellingStrength = 4;

// Which of the scans answers: `parts` holds the whole sentence's first,
// then each part's in order.
std::size_t AnsweringPart(std::span<const PartMatch> parts);

// How strongly a scan answered `normalised`, to compare the parts of one
// sentence: an exact match counts the length of what it matched plus one,
// a partial match its score, no match 0. So a short part matched exactly
// ("thank you") does not outweigh a longer literal found in another.
std::size_t MatchStrength(const BrainChoice& choice,
                          std::string_view normalised);

}  // namespace ondri

#endif  // ONDRI_ENGINE_CLAUSES_H_
