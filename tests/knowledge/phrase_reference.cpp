/*
 * Replaces phrases by searching a padded, upper-cased copy of the text again after each step, and
 * runs this over a list of entries. Replace() returns false when a bound is passed and then leaves
 * its output unset, so ReplacePhrase() falls back to the trimmed text and Pass() keeps what it
 * had.
 */
#include "tests/knowledge/phrase_reference.h"

#include "knowledge/text.h"

namespace ondri::reference {
namespace {

// The added spaces make a phrase match whole words only, also at both ends of the text.
std::string Padded(std::string_view text) {
  std::string padded(1, ' ');
  padded.append(text).push_back(' ');
  return padded;
}

// One call of the replacement: false when it takes more than
// 2 x (padded text) + 64 steps or the text outgrows `limit`.
bool Replace(std::string_view phrase, std::string_view text,
             std::string_view replacement, std::size_t limit,
             std::string& out) {
  const std::string p = ToUpper(Padded(phrase));
  const std::string r = Padded(replacement);
  std::string t = Padded(text);
  const std::size_t max_steps = 2 * t.size() + 64;
  std::size_t steps = 0;
  // The position found in the upper-cased copy is used in the text itself, so ToUpper() must keep
  // byte positions.
  for (std::size_t at = ToUpper(t).find(p); at != std::string::npos;
       at = ToUpper(t).find(p)) {
    if (++steps > max_steps) return false;
    std::string next = t.substr(0, at);
    next.append(r).append(t, at + p.size());
    // Replacing "I" by "I" changes nothing, and without this exit it would use up all the steps
    // and fail.
    if (next == t) break;
    if (next.size() > limit) return false;
    t = next;
  }
  out = std::string(TrimSpaces(t));
  return true;
}

std::string Pass(std::span<const PhraseEntry> entries, std::string_view text,
                 bool wrap, bool unwrap) {
  const std::size_t limit = PassLimit(text);
  std::string s(text);
  for (const PhraseEntry& entry : entries) {
    std::string wrapped(1, '|');
    wrapped.append(entry.replacement).push_back('|');
    const std::string phrase = unwrap ? wrapped : entry.phrase;
    const std::string replacement = wrap ? wrapped : entry.replacement;
    std::string next;
    while (Replace(phrase, s, replacement, limit, next) && next != s) {
      s = next;
    }
  }
  return std::string(TrimSpaces(s));
}

}  // namespace

std::string ReplacePhrase(std::string_view phrase, std::string_view text,
                          std::string_view replacement) {
  std::string out;
  if (!Replace(phrase, text, replacement, static_cast<std::size_t>(-1), out)) {
    return std::string(TrimSpaces(text));
  }
  return out;
}

std::string ApplyOnePass(std::span<const PhraseEntry> entries,
                         std::string_view text) {
  return Pass(entries, text, false, false);
}

std::string ApplyTwoPasses(std::span<const PhraseEntry> entries,
                           std::string_view text) {
  // With i -> you and you -> i, "i love you" becomes "|you| love |i|" and then "you love i". The
  // bars keep the second entry from undoing the first.
  return Pass(entries, Pass(entries, text, true, false), false, true);
}

}  // namespace ondri::reference
