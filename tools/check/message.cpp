/*
 * Joins message parts into one string, adding up their sizes first so that the appends need no
 * further allocation.
 */
#include "tools/check/message.h"

namespace ondri::check {

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (std::string_view part : parts) text.append(part);
  return text;
}

std::string Quote(std::string_view text) { return Cat({"\"", text, "\""}); }

}  // namespace ondri::check
