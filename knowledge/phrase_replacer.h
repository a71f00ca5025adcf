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
#include <vector>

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
  // The hash of its second word, when one follows the first after a single
  // space: a text where the two never follow each other cannot hold it.
  std::optional<std::size_t> second_word;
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

// Removes the spaces at both ends of both forms (spaces stay spaces when
// upper-cased, so the two cut at the same places).
void TrimInPlace(CasedText& s);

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
// The same on a text kept padded: " " + text + " ", in both forms, giving
// the result padded (" " + result + " ", "  " when it is empty). A pass
// that keeps its text so copies it once, not once an entry. `out` must not
// be `text`.
bool ReplaceAllPadded(const PreparedEntry& entry, const CasedText& text,
                      std::size_t limit, CasedText& out);
// Cuts a padded text to its padded trimmed form, as ReplaceAllPadded's
// results are.
void NormalizePadded(CasedText& s);

// False only when the entry's phrase cannot occur in the upper-cased text
// padded with a space at each end: its bytes inside those spaces do not
// occur in the text. One search, no copy.
bool PhraseMayOccur(const PreparedEntry& entry, std::string_view upper_text);

// The words (runs without spaces) of a text, upper-cased, as hashes, and
// the pairs of words that follow each other in it. It only grows, so it may
// hold words a text has since lost: it can rule an entry out, never in.
class WordIndex {
 public:
  WordIndex();

  // Adds the words and pairs of an upper-cased text.
  void AddWords(std::string_view upper_text);
  // Adds what a replacement put into the text somewhere: its words and
  // pairs, and since its neighbours are not known, any pair that it may
  // have made with them.
  void AddReplacement(std::string_view upper_replacement);
  // False only when the text cannot hold the entry's phrase.
  bool MayHold(const PreparedEntry& entry) const;
  // From now on, appends to `sink` the hash of every word the index did not
  // hold before (HashWord of the upper-cased word); nullptr to stop.
  void ReportNewWords(std::vector<std::size_t>* sink) { new_words_ = sink; }

 private:
  // Adds the words and pairs; the first and last word's hashes, if any.
  bool Add(std::string_view upper_text, std::size_t& first, std::size_t& last);

  std::unordered_set<std::size_t> words_;
  std::unordered_set<std::size_t> pairs_;
  // First and last words of replacements: any word may stand before the
  // first or after the last.
  std::unordered_set<std::size_t> starts_;
  std::unordered_set<std::size_t> ends_;
  // A replacement without words joined two unknown neighbours.
  bool any_pair_ = false;
  // The words added lately, by the low bits of their hashes: a text says
  // its common words again and again, and each is looked up in the set
  // once. A free slot holds a value no hash of its slot can have.
  std::size_t recent_[256];
  std::size_t recent_pairs_[256];
  std::vector<std::size_t>* new_words_ = nullptr;
};

// The hash a PreparedEntry keeps of its phrase's first word.
std::size_t HashWord(std::string_view upper_word);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_PHRASE_REPLACER_H_
