#include "knowledge/text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "knowledge/case_table.h"

namespace ondri {
namespace {

// Which mapping MapInto applies.
enum class Case { kUpper, kLower, kTitle };

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Flips bit 0x20 of the bytes kFirst..kFirst + 25 among eight ASCII bytes.
// Adding 0x80 - b to a byte below 0x80 sets its high bit exactly when the
// byte is at least b, and never carries into the next byte.
template <unsigned char kFirst>
std::uint64_t FlipAsciiLetters(std::uint64_t word) {
  const std::uint64_t from_first = word + kEveryByte * (0x80 - kFirst);
  const std::uint64_t past_last = word + kEveryByte * (0x80 - kFirst - 26);
  return word ^ ((from_first & ~past_last & kHighBits) >> 2);
}

// Maps `text` into `out`, which gets the same length. Eight bytes that are
// all ASCII are mapped at once; otherwise the characters that start in them
// one by one, where a well-formed two-byte sequence (lead 0xC2..0xDF and a
// continuation byte) is looked up and any other byte above 0x7F is copied.
template <Case kCase>
void MapInto(std::string_view text, std::string& out) {
  // The ASCII letters that change; all of them change by flipping bit 0x20.
  constexpr unsigned char kFirst = kCase == Case::kLower ? 'A' : 'a';
  const TwoByteCaseTable& table = kCase == Case::kUpper   ? kTwoByteToUpper
                                  : kCase == Case::kLower ? kTwoByteToLower
                                                          : kTwoByteToTitle;
  const std::size_t size = text.size();
  out.resize(size);
  const char* const in = text.data();
  char* const to = out.data();
  std::size_t i = 0;
  while (i < size) {
    std::size_t end = size;
    if (size - i >= sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, in + i, sizeof word);
      if ((word & kHighBits) == 0) {
        word = FlipAsciiLetters<kFirst>(word);
        std::memcpy(to + i, &word, sizeof word);
        i += sizeof word;
        continue;
      }
      end = i + sizeof word;  // the last character may end past it
    }
    do {
      const auto byte = static_cast<unsigned char>(in[i]);
      if (byte < 0x80) {
        const bool letter = static_cast<unsigned char>(byte - kFirst) < 26;
        to[i] = static_cast<char>(letter ? byte ^ 0x20 : byte);
        i += 1;
      } else if (byte >= kFirstTwoByteLead && byte <= kLastTwoByteLead &&
                 i + 1 < size &&
                 IsContinuation(static_cast<unsigned char>(in[i + 1]))) {
        const std::uint16_t mapped =
            table[TwoByteIndex(byte, static_cast<unsigned char>(in[i + 1]))];
        to[i] = static_cast<char>(mapped >> 8);
        to[i + 1] = static_cast<char>(mapped & 0xFF);
        i += 2;
      } else {
        to[i] = static_cast<char>(byte);
        i += 1;
      }
    } while (i < end);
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
  MapInto<Case::kLower>(text, out);
  return out;
}

void ToUpperInto(std::string_view text, std::string& out) {
  MapInto<Case::kUpper>(text, out);
}

std::string_view CutAtCharacter(std::string_view text, std::size_t size) {
  if (text.size() <= size) return text;
  std::size_t end = size;
  const auto continues = [&](std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  while (end > 0 && size - end < 3 && continues(end)) --end;
  return text.substr(0, continues(end) ? size : end);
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
    MapInto<Case::kTitle>(word.substr(0, head), cased);
    result += cased;
    MapInto<Case::kLower>(word.substr(head), cased);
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
