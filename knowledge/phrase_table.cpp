#include "knowledge/phrase_table.h"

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
    const std::string wrapped = Wrapped(entry.replacement);
    prepared.wrap.push_back(PrepareEntry(entry.phrase, wrapped));
    prepared.unwrap.push_back(PrepareEntry(wrapped, entry.replacement));
  }
  return prepared;
}

std::size_t PassLimit(std::string_view text) {
  return 2 * text.size() + kPassHeadroom;
}

std::string RunPass(std::span<const PreparedEntry> entries,
                    std::string_view text) {
  const std::size_t limit = PassLimit(text);
  // The text is kept padded with a space at each end, as the replacement
  // searches it, and trimmed within the pads after every entry.
  CasedText s;
  s.text.reserve(text.size() + 2);
  s.text.append(1, ' ').append(text).append(1, ' ');
  s.upper = ToUpper(s.text);
  WordIndex words;
  words.AddWords(s.upper);
  CasedText next;
  for (const PreparedEntry& entry : entries) {
    // An entry whose phrase cannot occur would only trim the text.
    if (!words.MayHold(entry) ||
        !PhraseMayOccur(
            entry, std::string_view(s.upper).substr(1, s.upper.size() - 2))) {
      NormalizePadded(s);
      continue;
    }
    // Repeated until it changes nothing; an entry that trips a bound is
    // dropped and the text stays as it stood.
    bool replaced = false;
    while (ReplaceAllPadded(entry, s, limit, next) && next.text != s.text) {
      std::swap(s, next);
      replaced = true;
    }
    if (replaced) words.AddReplacement(entry.upper_replacement);
  }
  TrimInPlace(s);
  return std::move(s.text);
}

std::string ReplacePhrase(std::string_view phrase, std::string_view text,
                          std::string_view replacement) {
  std::string out;
  if (!ReplaceAllBounded(PrepareEntry(phrase, replacement), text, kNoLimit,
                         out)) {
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
