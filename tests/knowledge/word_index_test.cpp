// The word index that lets a phrase pass skip entries: it must know every
// word and every pair of neighbouring words of a text, wherever they fall
// (the index walks the text 64 bytes at a time), or a pass would skip an
// entry that does occur.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "knowledge/phrase_replacer.h"

namespace ondri {
namespace {

// Words of distinct letters and lengths 1 to 20, joined by 1 to 3 spaces,
// sometimes with spaces at the ends, so that words and gaps fall on every
// side of the 64-byte marks.
struct Text {
  std::string upper;
  std::vector<std::string> words;
};

Text MakeText(std::mt19937& random, int words) {
  Text t;
  if (random() % 3 == 0) t.upper.append(1 + random() % 3, ' ');
  for (int i = 0; i < words; ++i) {
    if (i > 0) t.upper.append(1 + random() % 3, ' ');
    std::string word = "W" + std::to_string(i);
    word.append(random() % 18, static_cast<char>('A' + i % 26));
    t.words.push_back(word);
    t.upper += word;
  }
  if (random() % 3 == 0) t.upper.append(1 + random() % 3, ' ');
  return t;
}

TEST(WordIndex, KnowsEveryWordAndNeighbourPairWhereverItFalls) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 200; ++round) {
    const Text t = MakeText(random, static_cast<int>(random() % 40));
    WordIndex index;
    index.AddWords(t.upper);
    SCOPED_TRACE(t.upper);
    for (std::size_t i = 0; i < t.words.size(); ++i) {
      EXPECT_TRUE(index.MayHold(PrepareEntry(t.words[i], "x"))) << t.words[i];
      if (i + 1 < t.words.size()) {
        const std::string pair = t.words[i] + " " + t.words[i + 1];
        EXPECT_TRUE(index.MayHold(PrepareEntry(pair, "x"))) << pair;
      }
    }
    // Words it never saw, and words of the text in an order it never had.
    EXPECT_FALSE(index.MayHold(PrepareEntry("NOWHERE", "x")));
    if (t.words.size() >= 2) {
      const std::string backwards = t.words[1] + " " + t.words[0];
      EXPECT_FALSE(index.MayHold(PrepareEntry(backwards, "x"))) << backwards;
    }
  }
}

TEST(WordIndex, AReplacementMayPairWithAnyNeighbour) {
  WordIndex index;
  index.AddWords("A X B");
  EXPECT_FALSE(index.MayHold(PrepareEntry("a do", "x")));
  index.AddReplacement("DO NOT");  // "A X B" may now read "A DO NOT B"
  for (const char* phrase : {"a do", "x do", "do not", "not b"}) {
    EXPECT_TRUE(index.MayHold(PrepareEntry(phrase, "x"))) << phrase;
  }
  EXPECT_FALSE(index.MayHold(PrepareEntry("b a", "x")));
}

}  // namespace
}  // namespace ondri
