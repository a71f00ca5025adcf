// The text of libedit's edit line as Ondri keeps text: UTF-8 bytes.
//
// libedit holds the line as wide characters, one Unicode code point each
// (mbrtowc decodes the keyboard's UTF-8 in a UTF-8 locale). Reading the wide
// line and encoding it here gives the exact text, with no dependence on the
// locale's wctomb or on the line being NUL-terminated.
//
//   EditLineText(L"Zo\u00eb") == "Zo\xc3\xab"
#ifndef ONDRI_TOOLS_CHAT_EDIT_LINE_H_
#define ONDRI_TOOLS_CHAT_EDIT_LINE_H_

#include <string>
#include <string_view>

namespace ondri {

// Every code point as UTF-8; a value that is no code point (a surrogate or
// anything above U+10FFFF) becomes U+FFFD.
std::string EditLineText(std::wstring_view line);

}  // namespace ondri

#endif  // ONDRI_TOOLS_CHAT_EDIT_LINE_H_
