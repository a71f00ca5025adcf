/*
 * Turns a hash into text; 16 hex digits fit any 64-bit value.
 */
#include "knowledge/fingerprint.h"

#include <charconv>

namespace ondri {

std::string Hex(std::uint64_t value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
  return std::string(digits, result.ptr);
}

}  // namespace ondri
