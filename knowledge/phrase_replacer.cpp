#include "knowledge/phrase_replacer.h"

#include <string.h>

#include <algorithm>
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

// Both forms with the spaces at their ends removed (spaces stay spaces when
// upper-cased, so the two cut at the same places).
void AssignTrimmed(std::string_view text, std::string_view upper,
                   CasedText& out) {
  const std::string_view trimmed = TrimSpaces(text);
  const std::size_t start =
      trimmed.empty() ? 0
                      : static_cast<std::size_t>(trimmed.data() - text.data());
  out.text.assign(trimmed);
  out.upper.assign(upper.substr(start, trimmed.size()));
}

std::size_t HashWord(std::string_view word) {
  return std::hash<std::string_view>{}(word);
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
  std::string text;
  std::string text_upper;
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
    // The next occurrence may share the space that ends this one.
    const std::size_t from = copied - 1;
    const std::size_t next = Find(std::string_view(upper).substr(from), phrase);
    at = next == std::string::npos ? next : from + next;
  }
  text.append(padded, copied);
  text_upper.append(upper, copied);
  AssignTrimmed(text, text_upper, out);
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
    entry.first_word = HashWord(upper_phrase.substr(0, upper_phrase.find(' ')));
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
  const std::string padded = Padded(text.text);
  const std::string upper = Padded(text.upper);
  const std::size_t first = Find(upper, entry.phrase);
  if (first == std::string::npos) {
    AssignTrimmed(padded, upper, out);
    return true;
  }
  if (entry.never_ends) return false;
  if (entry.case_fix) {
    // The upper-cased text stays as it is, so the first occurrence stays the
    // first: it is fixed once, and the next step finds it unchanged.
    std::string fixed = padded;
    fixed.replace(first, entry.replacement.size(), entry.replacement);
    AssignTrimmed(fixed, upper, out);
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
  std::string joined_upper;
  std::string joined = std::move(t).Joined(joined_upper);
  AssignTrimmed(joined, joined_upper, out);
  return true;
}

void WordIndex::AddWords(std::string_view upper_text) {
  std::size_t at = 0;
  while (at < upper_text.size()) {
    const std::size_t start = upper_text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) return;
    std::size_t end = upper_text.find(' ', start);
    if (end == std::string_view::npos) end = upper_text.size();
    words_.insert(HashWord(upper_text.substr(start, end - start)));
    at = end;
  }
}

bool WordIndex::MayHold(const PreparedEntry& entry) const {
  return !entry.first_word || words_.contains(*entry.first_word);
}

}  // namespace ondri
