/*
 * Copies a fixture folder into a scratch folder, and reads a log back line by line with its line
 * ends checked and its stamps removed, so that the text left can be compared exactly.
 */
#include "tests/chat/chat_test_support.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/lines.h"
#include "tests/support/whole_file.h"

namespace ondri::testing {

std::filesystem::path CopyFixture(const TempDir& scratch, std::string_view name,
                                  std::string_view dest) {
  return scratch.Copy(std::filesystem::path(ONDRI_CHAT_FIXTURES) / name, dest);
}

std::vector<std::string> LogLines(const std::filesystem::path& log_file) {
  static const std::regex kStamp(
      " [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}-[0-9]{2}-[0-9]{2}$");
  std::vector<std::string> lines;
  for (std::string line : Lines(ReadFile(log_file))) {
    if (line.empty() || line.back() != '\r') {
      ADD_FAILURE() << "log line without CR LF: " << line;
    } else {
      line.pop_back();
    }
    // An empty line needs no stamp and is kept, so the result has one entry per line.
    if (!line.empty()) {
      std::smatch stamp;
      if (std::regex_search(line, stamp, kStamp)) {
        // "HELLO 10:00:00 2026-01-01" becomes "HELLO".
        line.erase(static_cast<std::size_t>(stamp.position(0)));
      } else {
        ADD_FAILURE() << "log line without time and date: " << line;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ondri::testing
