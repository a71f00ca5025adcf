#include "knowledge/phrase_table.h"

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

std::string Padded(std::string_view text) {
  std::string padded;
  padded.reserve(text.size() + 2);
  padded += ' ';
  padded += text;
  padded += ' ';
  return padded;
}

std::string Wrapped(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 2);
  wrapped += '|';
  wrapped += text;
  wrapped += '|';
  return wrapped;
}

// How far one pass over a table may grow the text it was given. An entry
// whose replacement brings its own phrase back is stopped by the step bound
// of one replacement; a chain of entries that each multiply the text (|a|>|b
// b b|, |b|>|c c c|, ...) is stopped here, since every entry on its own is
// harmless.
std::size_t PassLimit(std::string_view text) { return 8 * text.size() + 1024; }

// Replaces the phrase as ReplacePhrase does, into `out`. False, with `out`
// undefined, when the step bound trips or the text would outgrow `limit`.
bool ReplaceBounded(std::string_view phrase, std::string_view text,
                    std::string_view replacement, std::size_t limit,
                    std::string& out) {
  const std::string padded_phrase = ToUpper(Padded(phrase));
  const std::string padded_replacement = Padded(replacement);
  std::string t = Padded(text);
  std::string upper_t;
  ToUpperInto(t, upper_t);
  // Replacing every occurrence takes one step each; a replacement that
  // brings its phrase back would otherwise grow the text forever.
  const std::size_t max_steps = 2 * t.size() + 64;
  std::size_t steps = 0;
  std::string next;
  for (std::size_t at = upper_t.find(padded_phrase); at != std::string::npos;
       at = upper_t.find(padded_phrase)) {
    if (++steps > max_steps) return false;
    next.assign(t, 0, at);
    next += padded_replacement;
    next.append(t, at + padded_phrase.size());
    if (next == t) break;
    if (next.size() > limit) return false;
    t.swap(next);
    ToUpperInto(t, upper_t);
  }
  out = TrimSpaces(t);
  return true;
}

// Repeats the replacement of one entry until it changes nothing. When a
// bound trips the entry is dropped and the text stays as it stood.
void ApplyEntry(std::string_view phrase, std::string_view replacement,
                std::size_t limit, std::string& text) {
  std::string next;
  while (ReplaceBounded(phrase, text, replacement, limit, next) &&
         next != text) {
    text.swap(next);
  }
}

// First swap pass: each phrase becomes its replacement wrapped in bars, so
// that later entries cannot take back the words just swapped.
std::string WrapPass(std::span<const PhraseEntry> entries,
                     std::string_view text) {
  const std::size_t limit = PassLimit(text);
  std::string s(text);
  for (const PhraseEntry& entry : entries) {
    ApplyEntry(entry.phrase, Wrapped(entry.replacement), limit, s);
  }
  return std::string(TrimSpaces(s));
}

// Second swap pass: every wrapped replacement loses its bars.
std::string UnwrapPass(std::span<const PhraseEntry> entries,
                       std::string_view text) {
  const std::size_t limit = PassLimit(text);
  std::string s(text);
  for (const PhraseEntry& entry : entries) {
    ApplyEntry(Wrapped(entry.replacement), entry.replacement, limit, s);
  }
  return std::string(TrimSpaces(s));
}

std::filesystem::path SwapTablePath(const DataFolder& folder, SwapTable table) {
  switch (table) {
    case SwapTable::kP1:
      return folder.PathOf(DataFile::kSwap1);
    case SwapTable::kP2:
      return folder.PathOf(DataFile::kSwap2);
    case SwapTable::kPF:
      return folder.PathOf(DataFile::kSwapF);
  }
  return folder.PathOf(DataFile::kSwap1);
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

std::string ReplacePhrase(std::string_view phrase, std::string_view text,
                          std::string_view replacement) {
  std::string out;
  if (!ReplaceBounded(phrase, text, replacement, std::string::npos, out)) {
    return std::string(TrimSpaces(text));
  }
  return out;
}

std::string ApplyOnePass(std::span<const PhraseEntry> entries,
                         std::string_view text) {
  const std::size_t limit = PassLimit(text);
  std::string s(text);
  for (const PhraseEntry& entry : entries) {
    ApplyEntry(entry.phrase, entry.replacement, limit, s);
  }
  return std::string(TrimSpaces(s));
}

std::string ApplyTwoPasses(std::span<const PhraseEntry> entries,
                           std::string_view text) {
  return UnwrapPass(entries, WrapPass(entries, text));
}

std::string ApplyConversions(const DataFolder& folder, std::string_view text) {
  return ApplyOnePass(LoadPhraseTable(folder.PathOf(DataFile::kConversions)),
                      text);
}

std::string ApplyCaseFixes(const DataFolder& folder, std::string_view text) {
  return ApplyOnePass(LoadPhraseTable(folder.PathOf(DataFile::kCaseFixes)),
                      text);
}

std::string ApplySwapTable(const DataFolder& folder, SwapTable table,
                           std::string_view text) {
  const std::filesystem::path path = SwapTablePath(folder, table);
  const std::string first = WrapPass(LoadPhraseTable(path), text);
  return UnwrapPass(LoadPhraseTable(path), first);
}

std::string StripPunctuation(std::string_view text) {
  const std::size_t keep = text.find_last_not_of(".?!");
  text = text.substr(0, keep == std::string_view::npos ? 0 : keep + 1);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ',' && c != ':' && c != ';') out += c;
  }
  return out;
}

}  // namespace ondri
