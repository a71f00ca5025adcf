#include "bench/sample_knowledge.h"

namespace ondri::bench {
namespace {

// Words that never occur in the typical sentence.
constexpr std::string_view kWords[] = {
    "WEATHER", "MUSIC",  "SCHOOL", "PIZZA",  "ROBOT",    "GARDEN",
    "TRAIN",   "WINTER", "CHESS",  "PLANET", "FOOTBALL", "COFFEE",
};

std::string Word(std::size_t i) {
  constexpr std::size_t kCount = sizeof kWords / sizeof kWords[0];
  return std::string(kWords[i % kCount]) + std::to_string(i / kCount);
}

// One line of the given form; `hit` makes it match the typical sentence.
std::string Line(std::size_t i, bool hit) {
  const std::string w = Word(i);
  const std::string reply = "|Line " + std::to_string(i) + " says |*:P1|.|";
  std::string pattern;
  switch (i % 6) {
    case 0:  // exact
      pattern = hit ? std::string("|").append(kTypicalNormalised) + "|"
                    : "|WHAT DO YOU KNOW ABOUT " + w + "|";
      break;
    case 1:  // prefix
      pattern = hit ? "|WELL I THINK |*|" : "|TELL ME ABOUT " + w + " |*|";
      break;
    case 2:  // suffix
      pattern = hit ? "|*| GREEN APPLES|" : "|*| IS MY FAVOURITE " + w + "|";
      break;
    case 3:  // infix
      pattern = hit ? "|*| LIKES |*|" : "|*| " + w + " |*|";
      break;
    case 4:  // bracket
      pattern = hit ? "|WELL |*| APPLES|" : "|I HAVE A " + w + " |*| AT HOME|";
      break;
    default:  // general: several literals between wildcards
      pattern = hit ? "|*| MY |*| LIKES |*| APPLES|"
                    : "|*| " + w + " |*| AND |*| TOO|";
      break;
  }
  std::string line = pattern;
  line += ">";
  line += reply;
  // Every fifth line waits for an answer.
  if (i % 5 == 0) line += ">|" + w + "|";
  line += "\r\n";
  return line;
}

}  // namespace

std::string MakeBrain(std::size_t lines, BrainMix mix, std::size_t topics) {
  std::string brain;
  brain.reserve(lines * 64);
  const bool typical = mix == BrainMix::kTypical;
  for (std::size_t i = 0; i < lines; ++i) {
    if (topics > 0) {
      brain += 'T';
      brain += std::to_string(i % topics);
    }
    if (typical && i + 1 == lines) {
      brain += "|*|>|I see. Tell me more.|\r\n";
      break;
    }
    // About one line in twenty-five scores against the typical sentence,
    // in every form in turn.
    brain += Line(i, typical && (i % 50 == 7 || i % 50 == 30));
  }
  return brain;
}

std::vector<PhraseEntry> MakePhraseTable(std::size_t entries) {
  constexpr std::string_view kContractions[][2] = {
      {"dont", "do not"},   {"cant", "cannot"},   {"im", "i am"},
      {"youre", "you are"}, {"isnt", "is not"},   {"wont", "will not"},
      {"ive", "i have"},    {"thats", "that is"}, {"u", "you"},
      {"r", "are"},
  };
  constexpr std::size_t kCount = sizeof kContractions / sizeof kContractions[0];
  std::vector<PhraseEntry> table;
  for (std::size_t i = 0; i < entries; ++i) {
    const auto& pair = kContractions[i % kCount];
    std::string suffix = i < kCount ? "" : std::to_string(i / kCount);
    table.push_back(
        {std::string(pair[0]) + suffix, std::string(pair[1]) + suffix});
  }
  return table;
}

std::string PhraseTableText(const std::vector<PhraseEntry>& entries) {
  std::string text;
  for (const PhraseEntry& entry : entries) {
    text += "|" + entry.phrase + "|>|" + entry.replacement + "|\r\n";
  }
  return text;
}

}  // namespace ondri::bench
