// The phrase replacement at the heart of every phrase table, made fast:
// one table entry prepared once (padded, upper-cased), a replacement that
// resumes its search just before the last change instead of starting over,
// and an index of the words of a text that rules out most entries at once.
//
//   const PreparedEntry entry = PrepareEntry("dont", "do not");
//   std::string out;
//   ReplaceAllBounded(entry, "dont do it, dont", kNoLimit, out);
//   // out == "do not do it, do not"
#ifndef ONDRI_KNOWLEDGE_PHRASE_REPLACER_H_
#define ONDRI_KNOWLEDGE_PHRASE_REPLACER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace ondri {

struct PreparedEntry {
  std::string phrase;             // " " + phrase + " ", upper-cased
  std::string replacement;        // " " + replacement + " "
  std::string upper_replacement;  // the same, upper-cased
  // The upper-cased replacement holds the phrase and is longer: every step
  // brings the phrase back, so the repetition would never end.
  bool never_ends = false;
  // The replacement differs from the phrase in letter case only: at most
  // the first occurrence changes.
  bool case_fix = false;
  // No replacement can bring a new occurrence into the text other than one
  // that begins at its last space: the occurrences can be replaced in one
  // pass from left to right.
  bool forward = false;
  // The hash of the phrase's first word, when the phrase starts with one:
  // a text without that word cannot hold the phrase.
  std::optional<std::size_t> first_word;
};

PreparedEntry PrepareEntry(std::string_view phrase,
                           std::string_view replacement);

inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// A text with its upper-cased form beside it (the same length, since the
// case mapping keeps byte lengths).
struct CasedText {
  std::string text;
  std::string upper;
};

// Replaces the entry's phrase in `text` as a whole space-bounded word run,
// without regard to case, repeating from the first occurrence until the
// phrase no longer occurs or a replacement changes nothing; the result goes
// to `out` with its spaces removed at both ends. False, with `out`
// undefined, when the repetition would never end, when it takes more than
// 2 x (text + 2) + 64 steps, or when the text would outgrow `limit` bytes.
bool ReplaceAllBounded(const PreparedEntry& entry, std::string_view text,
                       std::size_t limit, std::string& out);
// The same on a text whose upper-cased form is known, giving both forms.
bool ReplaceAllBounded(const PreparedEntry& entry, const CasedText& text,
                       std::size_t limit, CasedText& out);

// The words (runs without spaces) of texts, upper-cased, as hashes. It only
// grows, so it may hold words a text has since lost: it can rule an entry
// out, never in.
class WordIndex {
 public:
  // Adds the words of an upper-cased text.
  void AddWords(std::string_view upper_text);
  // False only when the text cannot hold the entry's phrase.
  bool MayHold(const PreparedEntry& entry) const;

 private:
  std::unordered_set<std::size_t> words_;
};

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_PHRASE_REPLACER_H_
