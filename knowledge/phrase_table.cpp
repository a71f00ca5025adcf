#include "knowledge/phrase_table.h"

#include <algorithm>
#include <bit>

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

std::string Wrapped(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 2);
  wrapped += '|';
  wrapped += text;
  wrapped += '|';
  return wrapped;
}

}  // namespace

std::vector<PhraseEntry> ParsePhraseTable(std::string_view buffer) {
  std::vector<PhraseEntry> entries;
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) {
    if (CountPieces(line, '>') < 2) continue;
    const std::string_view phrase_field = PieceAt(line, '>', 0);
    const std::string_view replacement_field = PieceAt(line, '>', 1);
    // Both fields need a bar, since PhraseOf gives an empty string for one without. Empty text
    // between bars is accepted, so |um|>|| is kept with an empty replacement.
    if (phrase_field.find('|') == std::string_view::npos ||
        replacement_field.find('|') == std::string_view::npos) {
      continue;
    }
    entries.push_back({std::string(PhraseOf(phrase_field)),
                       std::string(PhraseOf(replacement_field))});
  }
  return entries;
}

std::vector<PhraseEntry> LoadPhraseTable(const std::filesystem::path& path) {
  std::string buffer;
  // The result can go unchecked: a failed read leaves the buffer empty, which parses to no
  // entries.
  ReadWholeFile(path, buffer);
  return ParsePhraseTable(buffer);
}

std::vector<PreparedEntry> PrepareOnePass(
    std::span<const PhraseEntry> entries) {
  std::vector<PreparedEntry> prepared;
  prepared.reserve(entries.size());
  for (const PhraseEntry& entry : entries) {
    prepared.push_back(PrepareEntry(entry.phrase, entry.replacement));
  }
  return prepared;
}

PreparedSwapTable PrepareTwoPasses(std::span<const PhraseEntry> entries) {
  PreparedSwapTable prepared;
  prepared.wrap.reserve(entries.size());
  prepared.unwrap.reserve(entries.size());
  for (const PhraseEntry& entry : entries) {
    // The bars shield a finished swap from later entries. With i to you and you to i, "i see you"
    // becomes "|you| see you", then "|you| see |i|"; the second pass gives "you see i".
    const std::string wrapped = Wrapped(entry.replacement);
    prepared.wrap.push_back(PrepareEntry(entry.phrase, wrapped));
    prepared.unwrap.push_back(PrepareEntry(wrapped, entry.replacement));
  }
  return prepared;
}

std::size_t PassLimit(std::string_view text) {
  return 2 * text.size() + kPassHeadroom;
}

namespace {

// A pass's text, kept padded with a space at each end as the replacement
// searches it, and trimmed within the pads after every entry.
CasedText Padded(std::string_view text) {
  CasedText s;
  s.text.reserve(text.size() + 2);
  s.text.append(1, ' ').append(text).append(1, ' ');
  s.upper = ToUpper(s.text);
  return s;
}

// One entry of a pass on `s`; true when it replaced something.
bool ApplyEntry(const PreparedEntry& entry, const WordIndex& words,
                std::size_t limit, CasedText& s, CasedText& next) {
  // An entry whose phrase cannot occur would only trim the text.
  if (!words.MayHold(entry) ||
      !PhraseMayOccur(
          entry, std::string_view(s.upper).substr(1, s.upper.size() - 2))) {
    NormalizePadded(s);
    return false;
  }
  // Repeated until it changes nothing; an entry that trips a bound is
  // dropped and the text stays as it stood.
  bool replaced = false;
  while (ReplaceAllPadded(entry, s, limit, next) && next.text != s.text) {
    std::swap(s, next);
    replaced = true;
  }
  return replaced;
}

}  // namespace

std::string RunPass(std::span<const PreparedEntry> entries,
                    std::string_view text) {
  const std::size_t limit = PassLimit(text);
  CasedText s = Padded(text);
  WordIndex words;
  words.AddWords(s.upper);
  CasedText next;
  for (const PreparedEntry& entry : entries) {
    if (ApplyEntry(entry, words, limit, s, next)) {
      words.AddReplacement(entry.upper_replacement);
    }
  }
  TrimInPlace(s);
  return std::move(s.text);
}

IndexedPass::IndexedPass(std::vector<PreparedEntry> entries)
    : entries_(std::move(entries)) {
  for (std::uint32_t id = 0; id < entries_.size(); ++id) {
    const std::optional<std::size_t>& word = entries_[id].first_word;
    if (word) {
      by_first_word_[*word].push_back(id);
    } else {
      wordless_.push_back(id);
    }
  }
}

std::string IndexedPass::Run(std::string_view text) const {
  const std::size_t limit = PassLimit(text);
  CasedText s = Padded(text);
  // Bit n: entry n is to be looked at. An entry is marked when the index of
  // the text's words comes to hold its first word; any other one would be
  // ruled out by that index (and only trim the text).
  std::vector<std::uint64_t> marks((entries_.size() + 63) / 64);
  auto mark = [&](std::uint32_t id) {
    marks[id / 64] |= std::uint64_t{1} << (id % 64);
  };
  std::vector<std::size_t> new_words;
  auto mark_after = [&](std::size_t passed) {
    for (const std::size_t word : new_words) {
      const auto found = by_first_word_.find(word);
      if (found == by_first_word_.end()) continue;
      const std::vector<std::uint32_t>& ids = found->second;
      for (auto at = std::upper_bound(ids.begin(), ids.end(), passed);
           at != ids.end(); ++at) {
        mark(*at);
      }
    }
    new_words.clear();
  };
  for (const std::uint32_t id : wordless_) mark(id);
  WordIndex words;
  words.ReportNewWords(&new_words);
  words.AddWords(s.upper);
  for (const std::size_t word : new_words) {
    const auto found = by_first_word_.find(word);
    if (found == by_first_word_.end()) continue;
    for (const std::uint32_t id : found->second) mark(id);
  }
  new_words.clear();

  CasedText next;
  std::size_t unseen = 0;  // the first entry neither looked at nor passed
  for (std::size_t w = 0; w < marks.size(); ++w) {
    while (marks[w] != 0) {
      const auto id = static_cast<std::uint32_t>(
          64 * w + static_cast<std::size_t>(std::countr_zero(marks[w])));
      marks[w] &= marks[w] - 1;
      // The entries passed over would each have trimmed the text.
      if (id > unseen) NormalizePadded(s);
      unseen = id + 1;
      const PreparedEntry& entry = entries_[id];
      if (ApplyEntry(entry, words, limit, s, next)) {
        words.AddReplacement(entry.upper_replacement);
        mark_after(id);
      }
    }
  }
  if (unseen < entries_.size()) NormalizePadded(s);
  TrimInPlace(s);
  return std::move(s.text);
}

std::string ReplacePhrase(std::string_view phrase, std::string_view text,
                          std::string_view replacement) {
  std::string out;
  if (!ReplaceAllBounded(PrepareEntry(phrase, replacement), text, kNoLimit,
                         out)) {
    // A failed call leaves `out` undefined, so the answer comes from the text itself.
    return std::string(TrimSpaces(text));
  }
  return out;
}

std::string ApplyOnePass(std::span<const PhraseEntry> entries,
                         std::string_view text) {
  return RunPass(PrepareOnePass(entries), text);
}

std::string ApplyTwoPasses(std::span<const PhraseEntry> entries,
                           std::string_view text) {
  const PreparedSwapTable prepared = PrepareTwoPasses(entries);
  return RunPass(prepared.unwrap, RunPass(prepared.wrap, text));
}

std::string StripPunctuation(std::string_view text) {
  // Only the run at the very end goes, and before the commas do: "Well, yes?!" gives "Well yes",
  // but "ok.," keeps its full stop.
  const std::size_t keep = text.find_last_not_of(".?!");
  text = text.substr(0, keep == std::string_view::npos ? 0 : keep + 1);
  // Every byte is written and the kept ones advance: no branch a byte.
  std::string out(text.size(), '\0');
  char* end = out.data();
  for (char c : text) {
    *end = c;
    end += c != ',' && c != ':' && c != ';';
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

}  // namespace ondri
