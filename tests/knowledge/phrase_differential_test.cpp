// The fast phrase replacement against the plain reference, on random tables
// and texts built from a few words that collide in every way the rules care
// about: case, two-byte letters, bars, spaces, phrases inside replacements.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "knowledge/phrase_table.h"
#include "tests/knowledge/phrase_reference.h"

namespace ondri {
namespace {

class RandomPhrases {
 public:
  explicit RandomPhrases(unsigned seed) : random_(seed) {}

  // 0 to `max_words` words joined by one or two spaces, sometimes with
  // spaces at the ends.
  std::string Text(int max_words) {
    static const std::vector<std::string> kWords = {
        "a", "b", "A", "ab", "é", "É", "i", "I", "|a|", "|b|", "x", "a|"};
    std::string text = Chance(5) ? " " : "";
    const int words = Below(max_words + 1);
    for (int i = 0; i < words; ++i) {
      if (i > 0) text += Chance(5) ? "  " : " ";
      text += kWords[Below(static_cast<int>(kWords.size()))];
    }
    if (Chance(5)) text += " ";
    return text;
  }

  std::vector<PhraseEntry> Table(int most = 4) {
    std::vector<PhraseEntry> table(1 + Below(most));
    for (PhraseEntry& entry : table) {
      entry.phrase = Text(2);
      entry.replacement = Text(3);
    }
    return table;
  }

 private:
  int Below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random_);
  }
  bool Chance(int one_in) { return Below(one_in) == 0; }

  std::mt19937 random_;
};

std::string Describe(const std::vector<PhraseEntry>& table,
                     const std::string& text) {
  std::string out = "text \"" + text + "\", table";
  for (const PhraseEntry& e : table) {
    out += " |" + e.phrase + "|>|" + e.replacement + "|";
  }
  return out;
}

TEST(PhraseDifferential, FastAndPlainReplacementAgree) {
  RandomPhrases random(20261222);
  for (int i = 0; i < 4000; ++i) {
    const std::vector<PhraseEntry> table = random.Table();
    const std::string text = random.Text(12);
    SCOPED_TRACE(Describe(table, text));
    for (const PhraseEntry& e : table) {
      ASSERT_EQ(ReplacePhrase(e.phrase, text, e.replacement),
                reference::ReplacePhrase(e.phrase, text, e.replacement));
    }
    ASSERT_EQ(ApplyOnePass(table, text), reference::ApplyOnePass(table, text));
    ASSERT_EQ(ApplyTwoPasses(table, text),
              reference::ApplyTwoPasses(table, text));
  }
}

// The indexed pass looks at fewer entries; on tables long enough for
// entries to feed words to later ones it must still give the plain result.
TEST(PhraseDifferential, IndexedAndPlainPassesAgree) {
  RandomPhrases random(20270102);
  for (int i = 0; i < 3000; ++i) {
    const std::vector<PhraseEntry> table = random.Table(40);
    const std::string text = random.Text(12);
    SCOPED_TRACE(Describe(table, text));
    const std::string one_pass = reference::ApplyOnePass(table, text);
    ASSERT_EQ(IndexedPass(PrepareOnePass(table)).Run(text), one_pass);
    PreparedSwapTable swap = PrepareTwoPasses(table);
    const IndexedPass wrap(std::move(swap.wrap));
    const IndexedPass unwrap(std::move(swap.unwrap));
    ASSERT_EQ(unwrap.Run(wrap.Run(text)),
              reference::ApplyTwoPasses(table, text));
  }
}

}  // namespace
}  // namespace ondri
