// Less repetition, when the knowledge asks for it with a VARIETY record:
// among the equal best lines of a scan, and among the starters, one chosen
// within the latest VARIETY choices is passed over while another is left.
// The usual draw stands when it fell on one not chosen lately; otherwise
// one is drawn uniformly among those left. When every one was chosen lately,
// the one chosen longest ago is taken without a draw.
//
//   |VARIETY|>|4|   remember the latest 4 replies and the latest 4 starters
#ifndef ONDRI_ENGINE_VARIETY_H_
#define ONDRI_ENGINE_VARIETY_H_

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/pattern.h"
#include "engine/platform.h"
#include "engine/starters.h"

namespace ondri {

inline constexpr std::string_view kVarietySpecial = "VARIETY";
inline constexpr std::size_t kMaxVariety = 100;

// How many choices VARIETY's value asks to remember: a whole number from 1
// to kMaxVariety, spaces at the ends aside. Anything else (no record, an
// empty value, 0, a word) is 0: variety is off.
std::size_t VarietyDepth(std::string_view value);

// The latest choices, the latest first.
class RecentChoices {
 public:
  // Remembers `key` as the latest choice and keeps the latest `depth`.
  void Remember(std::string_view key, std::size_t depth);
  // 1 when `key` is the latest choice, 2 the one before, and so on; 0 when
  // it is not among the latest `depth`.
  std::size_t Age(std::string_view key, std::size_t depth) const;

 private:
  std::deque<std::string> latest_;
};

// Which of several options to take, and which were passed over because
// they were chosen lately.
struct FreshChoice {
  std::size_t index = 0;
  std::vector<std::size_t> passed_over;  // indices, in order
  bool all_recent = false;  // no option was left: the oldest was taken
};

// Chooses among options known by their keys (not empty). One reseed and
// one draw when more than one option is left, none otherwise.
FreshChoice ChooseFresh(std::span<const std::string_view> keys,
                        const RecentChoices& recent, std::size_t depth,
                        RandomSource& random);

// What variety did to a scan's equal lines.
struct PassedOver {
  std::vector<std::size_t> lines;  // line numbers passed over, in order
  bool all_recent = false;  // every one was chosen lately, the taken one too
};

// The two memories of a conversation: reply templates and starters.
class Variety {
 public:
  // Keeps the scan's `choice` unless it was chosen lately; then takes
  // another of the equal best lines (`equals`, which holds the choice) into
  // `choice` and `captures`. Remembers the reply template taken.
  PassedOver TakeEqualLine(std::size_t depth, std::vector<EqualLine>& equals,
                           RandomSource& random, BrainChoice& choice,
                           Captures& captures);
  // Keeps starter `drawn` (1 to n of the list) unless it was chosen lately;
  // then draws among the others. Remembers the starter taken. As the first
  // draw is uniform, so is the outcome among the starters left.
  std::size_t KeepOrRedrawStarter(std::size_t depth,
                                  std::span<const StarterEntry> starters,
                                  std::size_t drawn, RandomSource& random);
  // Remembers a starter asked for by its number.
  void RememberStarter(std::string_view text, std::size_t depth) {
    starters_.Remember(text, depth);
  }

 private:
  RecentChoices replies_;
  RecentChoices starters_;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_VARIETY_H_
