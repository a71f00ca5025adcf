// Knowledge made up for benchmarks and allocation checks: brains of any size
// with a realistic mix of pattern forms, a phrase table, and a DATA folder in
// a temporary directory that holds them.
#ifndef ONDRI_BENCH_SAMPLE_KNOWLEDGE_H_
#define ONDRI_BENCH_SAMPLE_KNOWLEDGE_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "knowledge/phrase_table.h"

namespace ondri::bench {

// A sentence as a user types it, and what the engine scans it as.
inline constexpr std::string_view kTypicalSentence =
    "well i think that my dog likes green apples";
inline constexpr std::string_view kTypicalNormalised =
    "WELL I THINK THAT MY DOG LIKES GREEN APPLES";

// Sentences as users type them, each with what the brain scan sees after
// the shipped tables' clean-up (conversions, case fixes, punctuation, upper
// case). The cycle of a conversation in the reply figures.
struct TypedSentence {
  std::string_view typed;
  std::string_view normalised;
};
inline constexpr TypedSentence kConversationSentences[] = {
    // The shipped conversions mark words they know (animals, colours,
    // foods, places) for the brain's answer lines.
    {"well i think that my dog likes green apples",
     "WELL I THINK THAT MY A~DOG LIKES C~GREEN F~APPLES"},
    {"i dont know what to do with my old bike",
     "I DO NOT KNOW WHAT TO DO WITH MY OLD BIKE"},
    {"im going to visit my sister in london next week!",
     "I AM GOING TO VISIT MY SISTER IN P~LONDON NEXT WEEK"},
    {"can you tell me something funny about cats?",
     "CAN YOU TELL ME SOMETHING FUNNY ABOUT A~CATS"},
};

enum class BrainMix {
  // Exact, prefix, suffix, infix, bracket and general lines in turn; a few
  // of them match the typical sentence, and the last line is a lone
  // wildcard.
  kTypical,
  // The same forms, none of which can match the typical sentence.
  kNoMatch,
  // The same forms and rate of scoring lines, which score against each of
  // kConversationSentences in turn (only the second and the fourth get
  // exact lines, so the others are answered by a wildcard line); replies
  // echo captures through swap and case modifiers and insert USER_NAME.
  kConversation,
};

// A brain of `lines` lines, each ending with CR LF. With `topics` above 0
// every pattern starts with a follow-up topic, "T0" to "T<topics - 1>" in
// turn, as in JNT.data.
std::string MakeBrain(std::size_t lines, BrainMix mix, std::size_t topics = 0);

// `entries` conversion entries such as |dont|>|do not|.
std::vector<PhraseEntry> MakePhraseTable(std::size_t entries);
// The same table as the text of a file.
std::string PhraseTableText(const std::vector<PhraseEntry>& entries);

}  // namespace ondri::bench

#endif  // ONDRI_BENCH_SAMPLE_KNOWLEDGE_H_
