/*
 * Encodes wide characters as UTF-8 one at a time, taking one to four bytes by the size of the code
 * point.
 */
#include "tools/chat/edit_line.h"

namespace ondri {

std::string EditLineText(std::wstring_view line) {
  std::string text;
  text.reserve(line.size());
  for (const wchar_t c : line) {
    char32_t code = static_cast<char32_t>(c);
    // Replaced before the length is chosen, since a surrogate would otherwise be encoded as three
    // bytes.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      // For U+00EB, 0xEB >> 6 is 3, giving 0xC3; the low six bits are 0x2B, giving 0xAB.
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

}  // namespace ondri
