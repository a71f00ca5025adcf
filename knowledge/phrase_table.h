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

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"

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
// its phrase back (|you|>|thank you|) is cut off after a bounded number of
// steps, and the text is then returned as it was given (trimmed).
std::string ReplacePhrase(std::string_view phrase, std::string_view text,
                          std::string_view replacement);

// One pass: each entry in order, repeated until it changes nothing; trimmed.
std::string ApplyOnePass(std::span<const PhraseEntry> entries,
                         std::string_view text);

// Two passes: first every phrase becomes its replacement wrapped in bars,
// then every wrapped replacement loses its bars; trimmed after each pass.
std::string ApplyTwoPasses(std::span<const PhraseEntry> entries,
                           std::string_view text);

// CNV.data in one pass.
std::string ApplyConversions(const DataFolder& folder, std::string_view text);
// CAS.data in one pass.
std::string ApplyCaseFixes(const DataFolder& folder, std::string_view text);

enum class SwapTable { kP1, kP2, kPF };  // PN1.data, PN2.data, PNF.data

// The swap table in two passes; the file is read once for each pass.
std::string ApplySwapTable(const DataFolder& folder, SwapTable table,
                           std::string_view text);

// Removes every trailing ".", "?" and "!", then every ",", ":" and ";".
// Nothing is trimmed.
std::string StripPunctuation(std::string_view text);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_PHRASE_TABLE_H_
