// Small helpers for the checker's messages, built by appends (GCC 12 at -O3
// warns falsely on chains of std::string operator+).
#ifndef ONDRI_TOOLS_CHECK_MESSAGE_H_
#define ONDRI_TOOLS_CHECK_MESSAGE_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace ondri::check {

// The parts joined: Cat({"line ", std::to_string(3), ": x"}) == "line 3: x".
std::string Cat(std::initializer_list<std::string_view> parts);

// The text in double quotes, as messages show what a file holds.
std::string Quote(std::string_view text);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_MESSAGE_H_
