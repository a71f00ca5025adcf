// Case tables of the two-byte UTF-8 characters, U+0080..U+07FF, generated
// into case_table.cpp by tools/gen_case_table.py from Python's unicodedata.
//
// A table has 64 entries for each lead byte 0xC2..0xDF, one per continuation
// byte: the entry of the sequence `lead` `continuation` is at
// TwoByteIndex(lead, continuation) and holds the two bytes of the character's
// simple upper-, lower- or title-case mapping, lead byte high. A character
// whose mapping is not a single two-byte character maps to itself, so the
// tables never change the byte length of a text.
#ifndef ONDRI_KNOWLEDGE_CASE_TABLE_H_
#define ONDRI_KNOWLEDGE_CASE_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace ondri {

inline constexpr unsigned char kFirstTwoByteLead = 0xC2;
inline constexpr unsigned char kLastTwoByteLead = 0xDF;

using TwoByteCaseTable =
    std::array<std::uint16_t, (kLastTwoByteLead - kFirstTwoByteLead + 1) * 64>;

// `lead` is in 0xC2..0xDF and `continuation` in 0x80..0xBF.
constexpr std::size_t TwoByteIndex(unsigned char lead,
                                   unsigned char continuation) {
  return static_cast<std::size_t>(lead - kFirstTwoByteLead) * 64 +
         (continuation & 0x3Fu);
}

extern const TwoByteCaseTable kTwoByteToUpper;
extern const TwoByteCaseTable kTwoByteToLower;
extern const TwoByteCaseTable kTwoByteToTitle;

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_CASE_TABLE_H_
