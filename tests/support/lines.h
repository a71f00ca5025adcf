// Cutting text into lines, as the tests read output and files.
#ifndef ONDRI_TESTS_SUPPORT_LINES_H_
#define ONDRI_TESTS_SUPPORT_LINES_H_

#include <string>
#include <string_view>
#include <vector>

namespace ondri::testing {

// The text cut into lines at "\n" (the last line's end is not a line). A
// CR before the "\n" stays in the line.
std::vector<std::string> Lines(std::string_view text);

// The number of lines of `text`, cut as by Lines, that begin with `prefix`.
int CountLinesStartingWith(std::string_view text, std::string_view prefix);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_LINES_H_
