// Well-formed UTF-8, as Unicode defines it: no overlong forms, no
// surrogates, nothing past U+10FFFF, no sequence cut short.
#ifndef ONDRI_TOOLS_CHECK_UTF8_H_
#define ONDRI_TOOLS_CHECK_UTF8_H_

#include <cstddef>
#include <string_view>

namespace ondri::check {

// The offset of the first byte that starts no well-formed sequence, or
// std::string_view::npos when the whole text is well-formed.
std::size_t FindInvalidUtf8(std::string_view text);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_UTF8_H_
