// Phrase tables and the input clean-up: whole-word, case-blind phrase
// replacement; the one-pass tables (conversions, case fixes); the two-pass
// swap tables; punctuation stripping.
//
// A table line is |phrase|>|replacement|. Lines without a second field, or
// whose first field holds no "|", are passed over.
//   ReplacePhrase("dont", "dont do it, dont", "do not")
//       == "do not do it, do not"
#ifndef ONDRI_KNOWLEDGE_PHRASE_TABLE_H_
#define ONDRI_KNOWLEDGE_PHRASE_TABLE_H_

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "knowledge/phrase_replacer.h"

namespace ondri {

struct PhraseEntry {
  std::string phrase;
  std::string replacement;

  bool operator==(const PhraseEntry&) const = default;
};

// The entries of a table file's contents, in file order.
std::vector<PhraseEntry> ParsePhraseTable(std::string_view buffer);
// The same read from a file; a missing file gives no entries.
std::vector<PhraseEntry> LoadPhraseTable(const std::filesystem::path& path);

// Replaces the phrase, as a whole space-bounded word run and without regard
// to case, by the replacement, repeating from the start of the text until the
// phrase no longer occurs or a replacement changes nothing. The result has
// its spaces removed at both ends. An entry whose replacement keeps bringing
// its phrase back (|you|>|thank you|) would never end: the text is then
// returned as it was given (trimmed), as it is when the repetition takes
// more steps than ReplaceAllBounded allows.
std::string ReplacePhrase(std::string_view phrase, std::string_view text,
                          std::string_view replacement);

// One pass: each entry in order, repeated until it changes nothing; trimmed.
std::string ApplyOnePass(std::span<const PhraseEntry> entries,
                         std::string_view text);

// Two passes: first every phrase becomes its replacement wrapped in bars,
// then every wrapped replacement loses its bars; trimmed after each pass.
std::string ApplyTwoPasses(std::span<const PhraseEntry> entries,
                           std::string_view text);

// The entries of a one-pass table, prepared.
std::vector<PreparedEntry> PrepareOnePass(std::span<const PhraseEntry> entries);

// The two passes of a swap table, prepared: phrase -> |replacement|, then
// |replacement| -> replacement.
struct PreparedSwapTable {
  std::vector<PreparedEntry> wrap;
  std::vector<PreparedEntry> unwrap;
};
PreparedSwapTable PrepareTwoPasses(std::span<const PhraseEntry> entries);

// How far one pass may grow the text: an entry that would take it beyond
// twice its size at the start of the pass plus 32 MiB, far past any real
// sentence, is dropped. Only chains of entries that each multiply the text
// get there (|a|>|b b b|, |b|>|c c c|, ...); an entry whose replacement brings
// its own phrase back never applies at all.
inline constexpr std::size_t kPassHeadroom = std::size_t{32} << 20;
std::size_t PassLimit(std::string_view text);

// One pass of prepared entries over the text, as ApplyOnePass.
std::string RunPass(std::span<const PreparedEntry> entries,
                    std::string_view text);

// The entries of a pass with an index by their phrases' first words: a run
// gives RunPass's result but looks only at the entries whose first word the
// text holds (or comes to hold through an earlier entry), and those whose
// phrase starts with no word; its cost follows what occurs in the text, not
// the size of the table.
class IndexedPass {
 public:
  IndexedPass() = default;
  explicit IndexedPass(std::vector<PreparedEntry> entries);

  std::span<const PreparedEntry> entries() const { return entries_; }
  std::string Run(std::string_view text) const;

 private:
  std::vector<PreparedEntry> entries_;
  // Entry numbers by the hash of the first word, ascending.
  std::unordered_map<std::size_t, std::vector<std::uint32_t>> by_first_word_;
  std::vector<std::uint32_t> wordless_;  // phrases without a first word
};

// Removes every trailing ".", "?" and "!", then every ",", ":" and ";".
// Nothing is trimmed.
std::string StripPunctuation(std::string_view text);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_PHRASE_TABLE_H_
