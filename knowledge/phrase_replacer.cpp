#include "knowledge/phrase_replacer.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>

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

// The first occurrence of `needle` in `haystack` (memmem's two-way search:
// linear, and fast on needles that begin with a space).
std::size_t Find(std::string_view haystack, std::string_view needle) {
  const void* at =
      ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size());
  if (at == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(static_cast<const char*>(at) -
                                  haystack.data());
}

// A quick hash of a word, eight bytes at a time, the last ones zero-padded;
// a collision only makes the index rule out less. `readable` is how many
// bytes may be read from the word's start: with eight or more, a short
// word is loaded whole and masked, giving the same hash.
// The last 0 to 7 bytes of a word as a number, zero-padded; `readable` as
// for HashWordAt.
std::uint64_t TailBytes(const char* bytes, std::size_t rest,
                        std::size_t readable) {
  std::uint64_t tail = 0;
  if (readable >= 8) {
    std::memcpy(&tail, bytes, 8);
    // Little-endian: the word's bytes are the low ones.
    return rest == 0 ? 0 : tail & (~std::uint64_t{0} >> (64 - 8 * rest));
  }
  for (std::size_t i = 0; i < rest; ++i) {
    tail |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  return tail;
}

std::size_t MixTail(std::uint64_t hash, std::uint64_t tail) {
  hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53;
  hash ^= hash >> 29;
  return static_cast<std::size_t>(hash);
}

constexpr std::uint64_t kWordSeed = 0x9e3779b97f4a7c15;

std::size_t HashWordAt(const char* word, std::size_t size,
                       std::size_t readable) {
  std::uint64_t hash = kWordSeed ^ size;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, word + at, 8);
    hash = (hash ^ chunk) * 0xff51afd7ed558ccd;
    hash ^= hash >> 32;
  }
  return MixTail(hash, TailBytes(word + at, size - at, readable - at));
}

// The text being rewritten, cut at the point of the search: what lies
// before it (`left`) and what lies after it, stored back to front (`right`,
// so the next byte is right.back()), each with its upper-cased shadow.
// Every cut falls next to a space, and upper-casing never looks across a
// space, so the shadows stay true to the whole text however it is spliced.
class SplitText {
 public:
  SplitText(std::string_view text, std::string_view upper, std::size_t at) {
    left_.assign(text.substr(0, at));
    upper_left_.assign(upper.substr(0, at));
    right_.assign(text.rbegin(), text.rend() - static_cast<long>(at));
    upper_right_.assign(upper.rbegin(), upper.rend() - static_cast<long>(at));
  }

  std::size_t size() const { return left_.size() + right_.size(); }
  std::size_t ahead() const { return right_.size(); }

  // Whether the upper-cased text continues with `phrase` here.
  bool AtPhrase(std::string_view phrase) const {
    if (right_.size() < phrase.size()) return false;
    const char* next = upper_right_.data() + upper_right_.size() - 1;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
      if (next[-static_cast<long>(i)] != phrase[i]) return false;
    }
    return true;
  }

  // Whether the bytes ahead begin with exactly `text`.
  bool AheadEquals(std::string_view text) const {
    if (right_.size() < text.size()) return false;
    const char* next = right_.data() + right_.size() - 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (next[-static_cast<long>(i)] != text[i]) return false;
    }
    return true;
  }

  void Advance() {
    left_.push_back(right_.back());
    upper_left_.push_back(upper_right_.back());
    right_.pop_back();
    upper_right_.pop_back();
  }

  // Puts `text` (with its shadow) in place of the next `length` bytes.
  void Splice(std::size_t length, std::string_view text,
              std::string_view upper) {
    right_.resize(right_.size() - length);
    upper_right_.resize(upper_right_.size() - length);
    right_.append(text.rbegin(), text.rend());
    upper_right_.append(upper.rbegin(), upper.rend());
  }

  // Moves the search point `count` bytes back (at most to the start).
  void StepBack(std::size_t count) {
    count = std::min(count, left_.size());
    for (std::size_t i = 0; i < count; ++i) {
      right_.push_back(left_.back());
      upper_right_.push_back(upper_left_.back());
      left_.pop_back();
      upper_left_.pop_back();
    }
  }

  std::string Joined(std::string& upper) && {
    left_.append(right_.rbegin(), right_.rend());
    upper_left_.append(upper_right_.rbegin(), upper_right_.rend());
    upper = std::move(upper_left_);
    return std::move(left_);
  }

 private:
  std::string left_, upper_left_;
  std::string right_, upper_right_;
};

// Whether a replacement could make an occurrence of the phrase other than
// one that starts at its last space: the replacement inside the phrase, a
// start of it (two bytes or more) ending the phrase, or an end of it (two
// bytes or more, short of the whole) beginning the phrase. Both padded and
// upper-cased.
bool Overlaps(std::string_view phrase, std::string_view replacement) {
  if (replacement.size() < phrase.size() &&
      phrase.find(replacement) != std::string_view::npos) {
    return true;
  }
  for (std::size_t m = 2; m <= std::min(replacement.size(), phrase.size());
       ++m) {
    if (phrase.ends_with(replacement.substr(0, m))) return true;
  }
  for (std::size_t m = 2; m < replacement.size() && m <= phrase.size(); ++m) {
    if (phrase.starts_with(replacement.substr(replacement.size() - m))) {
      return true;
    }
  }
  return false;
}

// The repetition for an entry whose replacements bring no new occurrence
// but one at their last space: each occurrence in turn, left to right, as
// the search from the start would find them.
bool ReplaceForward(const PreparedEntry& entry, const std::string& padded,
                    const std::string& upper, std::size_t first,
                    std::size_t limit, CasedText& out) {
  const std::string_view phrase = entry.phrase;
  const std::size_t max_steps = 2 * padded.size() + 64;
  std::size_t steps = 0;
  // Built in `out` itself, whose buffers a pass reuses entry after entry.
  std::string& text = out.text;
  std::string& text_upper = out.upper;
  text.clear();
  text_upper.clear();
  text.reserve(padded.size());
  text_upper.reserve(padded.size());
  std::size_t copied = 0;  // padded[0, copied) is in `text`, replaced
  std::size_t at = first;
  while (at != std::string::npos) {
    if (++steps > max_steps) return false;
    // A replacement that leaves the text as it was ends the repetition.
    if (entry.replacement.size() == phrase.size() &&
        padded.compare(at, phrase.size(), entry.replacement) == 0) {
      break;
    }
    if (at < copied) {
      // It begins at the last space of the replacement just made.
      text.pop_back();
      text_upper.pop_back();
    } else {
      text.append(padded, copied, at - copied);
      text_upper.append(upper, copied, at - copied);
    }
    text += entry.replacement;
    text_upper += entry.upper_replacement;
    copied = at + phrase.size();
    if (text.size() + (padded.size() - copied) > limit) return false;
    // The next occurrence may share the space that ends this one; in a run
    // of the same word it starts right there.
    const std::size_t from = copied - 1;
    if (upper.compare(from, phrase.size(), phrase) == 0) {
      at = from;
      continue;
    }
    const std::size_t next = Find(std::string_view(upper).substr(from), phrase);
    at = next == std::string::npos ? next : from + next;
  }
  text.append(padded, copied);
  text_upper.append(upper, copied);
  NormalizePadded(out);
  return true;
}

}  // namespace

PreparedEntry PrepareEntry(std::string_view phrase,
                           std::string_view replacement) {
  PreparedEntry entry;
  entry.phrase = ToUpper(Padded(phrase));
  entry.replacement = Padded(replacement);
  entry.upper_replacement = ToUpper(entry.replacement);
  entry.never_ends =
      entry.upper_replacement.size() > entry.phrase.size() &&
      entry.upper_replacement.find(entry.phrase) != std::string::npos;
  entry.case_fix = entry.upper_replacement == entry.phrase;
  entry.forward = !entry.never_ends && !entry.case_fix &&
                  !Overlaps(entry.phrase, entry.upper_replacement);
  const std::string_view upper_phrase =
      std::string_view(entry.phrase).substr(1, phrase.size());
  if (!upper_phrase.empty() && upper_phrase.front() != ' ') {
    const std::size_t space = upper_phrase.find(' ');
    entry.first_word = HashWord(upper_phrase.substr(0, space));
    if (space != std::string_view::npos && space + 1 < upper_phrase.size() &&
        upper_phrase[space + 1] != ' ') {
      const std::string_view rest = upper_phrase.substr(space + 1);
      entry.second_word = HashWord(rest.substr(0, rest.find(' ')));
    }
  }
  return entry;
}

bool ReplaceAllBounded(const PreparedEntry& entry, std::string_view text,
                       std::size_t limit, std::string& out) {
  CasedText cased{std::string(text), ToUpper(text)};
  CasedText result;
  if (!ReplaceAllBounded(entry, cased, limit, result)) return false;
  out = std::move(result.text);
  return true;
}

bool ReplaceAllBounded(const PreparedEntry& entry, const CasedText& text,
                       std::size_t limit, CasedText& out) {
  const CasedText padded{Padded(text.text), Padded(text.upper)};
  if (!ReplaceAllPadded(entry, padded, limit, out)) return false;
  out.text.erase(out.text.size() - 1).erase(0, 1);
  out.upper.erase(out.upper.size() - 1).erase(0, 1);
  return true;
}

bool ReplaceAllPadded(const PreparedEntry& entry, const CasedText& text,
                      std::size_t limit, CasedText& out) {
  const std::string& padded = text.text;
  const std::string& upper = text.upper;
  const std::size_t first = Find(upper, entry.phrase);
  if (first == std::string::npos) {
    out = text;
    NormalizePadded(out);
    return true;
  }
  if (entry.never_ends) return false;
  if (entry.case_fix) {
    // The upper-cased text stays as it is, so the first occurrence stays the
    // first: it is fixed once, and the next step finds it unchanged.
    out = text;
    out.text.replace(first, entry.replacement.size(), entry.replacement);
    NormalizePadded(out);
    return true;
  }
  if (entry.forward) {
    return ReplaceForward(entry, padded, upper, first, limit, out);
  }

  // Replacing the first occurrence changes nothing before it, so the next
  // first occurrence cannot start earlier than one phrase length before the
  // change: the search goes on from there, never from the start.
  const std::string_view phrase = entry.phrase;
  const std::size_t max_steps = 2 * padded.size() + 64;
  std::size_t steps = 0;
  SplitText t(padded, upper, first);
  while (t.ahead() >= phrase.size()) {
    if (!t.AtPhrase(phrase)) {
      t.Advance();
      continue;
    }
    if (++steps > max_steps) return false;
    // A replacement that leaves the text as it was ends the repetition.
    if (entry.replacement.size() == phrase.size() &&
        t.AheadEquals(entry.replacement)) {
      break;
    }
    t.Splice(phrase.size(), entry.replacement, entry.upper_replacement);
    if (t.size() > limit) return false;
    t.StepBack(phrase.size() - 1);
  }
  out.text = std::move(t).Joined(out.upper);
  NormalizePadded(out);
  return true;
}

void NormalizePadded(CasedText& s) {
  const std::size_t last = s.text.find_last_not_of(' ');
  if (last == std::string::npos) {
    s.text.assign(2, ' ');
    s.upper.assign(2, ' ');
    return;
  }
  const std::size_t first = s.text.find_first_not_of(' ');
  // A padded text, and every replacement, begins and ends with a space: one
  // is there to keep on each side.
  const std::size_t end = std::min(last + 2, s.text.size());
  const std::size_t start = first == 0 ? 0 : first - 1;
  s.text.erase(end).erase(0, start);
  s.upper.erase(end).erase(0, start);
}

void TrimInPlace(CasedText& s) {
  const std::size_t last = s.text.find_last_not_of(' ');
  if (last == std::string::npos) {
    s.text.clear();
    s.upper.clear();
    return;
  }
  const std::size_t first = s.text.find_first_not_of(' ');
  s.text.erase(last + 1).erase(0, first);
  s.upper.erase(last + 1).erase(0, first);
}

bool PhraseMayOccur(const PreparedEntry& entry, std::string_view upper_text) {
  const std::string_view phrase = entry.phrase;
  if (phrase.size() <= 2) return true;
  return Find(upper_text, phrase.substr(1, phrase.size() - 2)) !=
         std::string_view::npos;
}

namespace {

std::size_t HashPair(std::size_t first, std::size_t second) {
  return first ^ (second + 0x9e3779b97f4a7c15 + (first << 6) + (first >> 2));
}

// Inserts the hash unless the slot of the recent ones shows it was.
// True when the set did not hold it.
bool InsertOnce(std::unordered_set<std::size_t>& set, std::size_t* recent,
                std::size_t hash) {
  std::size_t& slot = recent[hash % 256];
  if (slot == hash) return false;
  slot = hash;
  return set.insert(hash).second;
}

// Bit i set when byte i of the 64 at `bytes` is a space; bytes past
// `count` count as spaces.
std::uint64_t SpaceMask(const char* bytes, std::size_t count) {
  char padded[64];
  if (count < 64) {
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, bytes, count);
    bytes = padded;
  }
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i block =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
    const auto bits = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(block, space)));
    mask |= std::uint64_t{bits & 0xFFFF} << (16 * i);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    mask |= std::uint64_t{bytes[i] == ' '} << i;
  }
  return mask;
#endif
}

// Calls on_word(start, length) for every run of bytes other than spaces, in
// order, finding the runs' ends 64 bytes at a time.
template <typename OnWord>
void ForEachWord(std::string_view text, OnWord&& on_word) {
  std::size_t start = 0;
  bool in_word = false;  // a word goes on from the block before
  for (std::size_t base = 0; base < text.size(); base += 64) {
    const std::size_t count = std::min<std::size_t>(64, text.size() - base);
    const std::uint64_t spaces = SpaceMask(text.data() + base, count);
    // Bit i of `before`: byte i - 1 is a space (or the text starts there).
    const std::uint64_t before = (spaces << 1) | (in_word ? 0 : 1);
    const std::uint64_t starts = ~spaces & before;
    const std::uint64_t ends = spaces & ~before;
    for (std::uint64_t events = starts | ends; events != 0;
         events &= events - 1) {
      const auto bit = static_cast<std::size_t>(std::countr_zero(events));
      if ((starts >> bit) & 1) {
        start = base + bit;
      } else {
        on_word(start, base + bit - start);
      }
    }
    in_word = ((spaces >> 63) & 1) == 0;
  }
  // A word that runs to the end of a text of whole blocks.
  if (in_word && !text.empty()) on_word(start, text.size() - start);
}

}  // namespace

std::size_t HashWord(std::string_view word) {
  return HashWordAt(word.data(), word.size(), word.size());
}

WordIndex::WordIndex() {
  // A free slot holds a value that no hash of its slot can have.
  for (std::size_t i = 0; i < std::size(recent_); ++i) {
    recent_[i] = i + 1;
    recent_pairs_[i] = i + 1;
  }
}

bool WordIndex::Add(std::string_view upper_text, std::size_t& first,
                    std::size_t& last) {
  const char* text = upper_text.data();
  const std::size_t size = upper_text.size();
  bool any = false;
  std::size_t last_start = 0;
  std::size_t last_size = 0;
  std::uint64_t last_bytes = 0;  // of the last word, when it is short
  ForEachWord(upper_text, [&](std::size_t start, std::size_t length) {
    // A word said again at once has the hash it had; a short one is
    // compared as the number its bytes make.
    bool again;
    std::size_t hash;
    if (length < 8) {
      const std::uint64_t bytes = TailBytes(text + start, length, size - start);
      again = any && length == last_size && bytes == last_bytes;
      hash = again ? last : MixTail(kWordSeed ^ length, bytes);
      last_bytes = bytes;
    } else {
      again = any && length == last_size &&
              std::memcmp(text + start, text + last_start, length) == 0;
      hash = again ? last : HashWordAt(text + start, length, size - start);
    }
    if (!again && InsertOnce(words_, recent_, hash) && new_words_ != nullptr) {
      new_words_->push_back(hash);
    }
    if (any) {
      InsertOnce(pairs_, recent_pairs_, HashPair(last, hash));
    } else {
      first = hash;
      any = true;
    }
    last = hash;
    last_start = start;
    last_size = length;
  });
  return any;
}

void WordIndex::AddWords(std::string_view upper_text) {
  std::size_t first = 0;
  std::size_t last = 0;
  Add(upper_text, first, last);
}

void WordIndex::AddReplacement(std::string_view upper_replacement) {
  std::size_t first = 0;
  std::size_t last = 0;
  if (!Add(upper_replacement, first, last)) {
    any_pair_ = true;
    return;
  }
  starts_.insert(first);
  ends_.insert(last);
}

bool WordIndex::MayHold(const PreparedEntry& entry) const {
  if (!entry.first_word) return true;
  const std::size_t first = *entry.first_word;
  if (!words_.contains(first)) return false;
  if (!entry.second_word || any_pair_) return true;
  const std::size_t second = *entry.second_word;
  return pairs_.contains(HashPair(first, second)) || starts_.contains(second) ||
         ends_.contains(first);
}

}  // namespace ondri
