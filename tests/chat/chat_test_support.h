// What the console tests share beyond tests/support: a scratch copy of a
// DATA fixture, and LOG.data read back without its times and dates.
#ifndef ONDRI_TESTS_CHAT_CHAT_TEST_SUPPORT_H_
#define ONDRI_TESTS_CHAT_CHAT_TEST_SUPPORT_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace ondri::testing {

// Copies the fixture folder `name` (in tests/chat/fixtures) to `dest` in
// `scratch` and returns that path.
std::filesystem::path CopyFixture(const TempDir& scratch, std::string_view name,
                                  std::string_view dest = "DATA");

// LOG.data's lines with their time and date cut off. Every line must end in
// CR LF, and every non-empty line must carry " HH:MM:SS YYYY-MM-DD"; a line
// that breaks either rule is reported as a test failure.
std::vector<std::string> LogLines(const std::filesystem::path& log_file);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_CHAT_CHAT_TEST_SUPPORT_H_
