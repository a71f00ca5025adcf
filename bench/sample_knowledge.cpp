#include "bench/sample_knowledge.h"

#include <iterator>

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

// The words of a normalised sentence (single spaces between them).
std::vector<std::string_view> WordsOf(std::string_view sentence) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at <= sentence.size();) {
    std::size_t end = sentence.find(' ', at);
    if (end == std::string_view::npos) end = sentence.size();
    words.push_back(sentence.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The pattern of form i % 6 that scores against `sentence`, which has at
// least six words.
std::string HitPattern(std::size_t i, std::string_view sentence) {
  const std::vector<std::string_view> w = WordsOf(sentence);
  const std::size_t n = w.size();
  std::string p = "|";
  switch (i % 6) {
    case 0:  // exact
      p.append(sentence).append("|");
      break;
    case 1:  // prefix: the first three words
      p.append(w[0]).append(" ").append(w[1]).append(" ").append(w[2]);
      p.append(" |*|");
      break;
    case 2:  // suffix: the last two words
      p.append("*| ").append(w[n - 2]).append(" ").append(w[n - 1]);
      p.append("|");
      break;
    case 3:  // infix: the third word from the end
      p.append("*| ").append(w[n - 3]).append(" |*|");
      break;
    case 4:  // bracket: the first and the last word
      p.append(w[0]).append(" |*| ").append(w[n - 1]).append("|");
      break;
    default:  // general: three words between wildcards
      p.append("*| ").append(w[n - 5]).append(" |*| ").append(w[n - 3]);
      p.append(" |*| ").append(w[n - 1]).append("|");
      break;
  }
  return p;
}

// The pattern of form i % 6 that no sentence of ours scores against.
std::string MissPattern(std::size_t i) {
  const std::string w = Word(i);
  switch (i % 6) {
    case 0:  // exact
      return "|WHAT DO YOU KNOW ABOUT " + w + "|";
    case 1:  // prefix
      return "|TELL ME ABOUT " + w + " |*|";
    case 2:  // suffix
      return "|*| IS MY FAVOURITE " + w + "|";
    case 3:  // infix
      return "|*| " + w + " |*|";
    case 4:  // bracket
      return "|I HAVE A " + w + " |*| AT HOME|";
    default:  // general: several literals between wildcards
      return "|*| " + w + " |*| AND |*| TOO|";
  }
}

// A reply of line i of the conversation mix: captures through the swap and
// case modifiers, and a special.
std::string ConversationReply(std::size_t i) {
  const std::string n = std::to_string(i);
  switch (i % 7) {
    case 0:
      return "|Line " + n + " says |*:P1|.|";
    case 1:
      return "|So |*_2:HF|? Tell me more, |SPC:USER_NAME|.|";
    case 2:
      return "|You said |*:P1:L|, line " + n + " heard it.|";
    case 3:
      return "|Really, |*:C|!|";
    case 4:
      return "|Line " + n + ": |*_1:P2| and |*_2:PF|.|";
    case 5:
      return "|Hmm. |*:P1:HFC|?|";
    default:
      return "|I see, |SPC:USER_NAME|. Line " + n + " has nothing to add.|";
  }
}

// Line i: `pattern`, a reply, and on every fifth line a follow-up topic.
std::string Line(std::size_t i, const std::string& pattern, BrainMix mix) {
  std::string line = pattern;
  line += ">";
  line += mix == BrainMix::kConversation
              ? ConversationReply(i)
              : "|Line " + std::to_string(i) + " says |*:P1|.|";
  // Every fifth line waits for an answer.
  if (i % 5 == 0) line += ">|" + Word(i) + "|";
  line += "\r\n";
  return line;
}

}  // namespace

std::string MakeBrain(std::size_t lines, BrainMix mix, std::size_t topics) {
  std::string brain;
  brain.reserve(lines * 64);
  const bool scoring = mix != BrainMix::kNoMatch;
  std::size_t hits = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    if (topics > 0) {
      brain += 'T';
      brain += std::to_string(i % topics);
    }
    if (scoring && i + 1 == lines) {
      brain += "|*|>|I see. Tell me more.|\r\n";
      break;
    }
    // About one line in twenty-five scores against a sentence, in every
    // form in turn.
    if (scoring && (i % 50 == 7 || i % 50 == 30)) {
      const std::string_view sentence =
          mix == BrainMix::kTypical
              ? kTypicalNormalised
              : kConversationSentences[hits % std::size(kConversationSentences)]
                    .normalised;
      ++hits;
      brain += Line(i, HitPattern(i, sentence), mix);
    } else {
      brain += Line(i, MissPattern(i), mix);
    }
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
