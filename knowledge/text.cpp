#include "knowledge/text.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace ondri {
namespace {

// Code points below 0x800 are the ones that fit one or two UTF-8 bytes; the
// tables map each of them to its other case, or to itself.
constexpr std::size_t kTwoByteLimit = 0x800;
using CaseTable = std::array<std::uint16_t, kTwoByteLimit>;

// Sets `upper` <-> `lower` in both tables.
constexpr void Pair(CaseTable& to_upper, CaseTable& to_lower,
                    std::uint16_t upper, std::uint16_t lower) {
  to_upper[lower] = upper;
  to_lower[upper] = lower;
}

// Pairs runs where the upper-case letter is at an even or odd code point and
// its lower case right behind it, from `first` (an upper-case letter) to
// `last` (its lower case) inclusive.
constexpr void PairAlternating(CaseTable& to_upper, CaseTable& to_lower,
                               std::uint16_t first, std::uint16_t last) {
  for (std::uint16_t c = first; c < last; c += 2) {
    Pair(to_upper, to_lower, c, static_cast<std::uint16_t>(c + 1));
  }
}

// Pairs `count` letters from `upper_first` with `count` from `lower_first`.
constexpr void PairBlock(CaseTable& to_upper, CaseTable& to_lower,
                         std::uint16_t upper_first, std::uint16_t lower_first,
                         std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) {
    Pair(to_upper, to_lower, static_cast<std::uint16_t>(upper_first + i),
         static_cast<std::uint16_t>(lower_first + i));
  }
}

struct CaseTables {
  CaseTable to_upper;
  CaseTable to_lower;
};

// Only letters whose other case has the same UTF-8 length are paired, so
// mapping never changes the byte length of a text.
constexpr CaseTables MakeCaseTables() {
  CaseTables t{};
  for (std::size_t c = 0; c < kTwoByteLimit; ++c) {
    t.to_upper[c] = static_cast<std::uint16_t>(c);
    t.to_lower[c] = static_cast<std::uint16_t>(c);
  }
  CaseTable& u = t.to_upper;
  CaseTable& l = t.to_lower;
  PairBlock(u, l, 'A', 'a', 26);
  // Latin-1 Supplement; U+00D7 and U+00F7 are signs, U+00DF has no
  // two-byte upper case.
  PairBlock(u, l, 0x00C0, 0x00E0, 0x17);
  PairBlock(u, l, 0x00D8, 0x00F8, 0x07);
  Pair(u, l, 0x0178, 0x00FF);
  // Latin Extended-A, without U+0130, U+0131, U+0138, U+0149 and U+017F,
  // whose partners are ASCII or missing.
  PairAlternating(u, l, 0x0100, 0x012F);
  PairAlternating(u, l, 0x0132, 0x0137);
  PairAlternating(u, l, 0x0139, 0x0148);
  PairAlternating(u, l, 0x014A, 0x0177);
  PairAlternating(u, l, 0x0179, 0x017E);
  // Greek with tonos, the main alphabet, and final sigma (upper-casing only).
  Pair(u, l, 0x0386, 0x03AC);
  PairBlock(u, l, 0x0388, 0x03AD, 3);
  Pair(u, l, 0x038C, 0x03CC);
  PairBlock(u, l, 0x038E, 0x03CD, 2);
  PairBlock(u, l, 0x0391, 0x03B1, 17);
  PairBlock(u, l, 0x03A3, 0x03C3, 9);
  u[0x03C2] = 0x03A3;
  // Cyrillic: the basic block and the paired historic and extended letters.
  PairBlock(u, l, 0x0400, 0x0450, 16);
  PairBlock(u, l, 0x0410, 0x0430, 32);
  PairAlternating(u, l, 0x0460, 0x0481);
  PairAlternating(u, l, 0x048A, 0x04BF);
  Pair(u, l, 0x04C0, 0x04CF);
  PairAlternating(u, l, 0x04C1, 0x04CE);
  PairAlternating(u, l, 0x04D0, 0x04FF);
  return t;
}

constexpr CaseTables kCaseTables = MakeCaseTables();

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Maps `text` through `table` into `out`, which has the same length. Only
// ASCII and well-formed two-byte sequences (lead 0xC2..0xDF) are looked up;
// every other byte is copied.
void MapInto(std::string_view text, const CaseTable& table, std::string& out) {
  out.assign(text.data(), text.size());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out[i] = static_cast<char>(table[byte]);
    } else if (byte >= 0xC2 && byte <= 0xDF && i + 1 < size &&
               IsContinuation(static_cast<unsigned char>(text[i + 1]))) {
      const unsigned code = ((byte & 0x1Fu) << 6) |
                            (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      const unsigned mapped = table[code];
      out[i] = static_cast<char>(0xC0 | (mapped >> 6));
      out[i + 1] = static_cast<char>(0x80 | (mapped & 0x3F));
      ++i;
    }
  }
}

// The byte length of the UTF-8 sequence that starts `text` (at least 1 for
// a non-empty text); a malformed sequence counts as one byte.
std::size_t FirstCharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 1;
  }
  return length;
}

}  // namespace

std::string ToUpper(std::string_view text) {
  std::string out;
  ToUpperInto(text, out);
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out;
  MapInto(text, kCaseTables.to_lower, out);
  return out;
}

void ToUpperInto(std::string_view text, std::string& out) {
  MapInto(text, kCaseTables.to_upper, out);
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string TitleCase(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::string cased;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (start != 0) result += ' ';
    const std::size_t head = FirstCharLength(word);
    ToUpperInto(word.substr(0, head), cased);
    result += cased;
    MapInto(word.substr(head), kCaseTables.to_lower, cased);
    result += cased;
    start = end + 1;
  }
  return std::string(TrimSpaces(result));
}

std::string ReplaceLineBreaks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

}  // namespace ondri
