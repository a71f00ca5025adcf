// Running a program to its end: arguments as a vector (no shell, so no
// quoting), its standard input given, its output, error output and exit
// status read back.
#ifndef ONDRI_TESTS_SUPPORT_RUN_PROGRAM_H_
#define ONDRI_TESTS_SUPPORT_RUN_PROGRAM_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/argv.h"

namespace ondri::testing {

// How long a program may run before it is killed, unless told otherwise.
inline constexpr int kRunTimeoutMs = 60000;

struct RunResult {
  int exit_status = -1;     // its exit code; -1 when it did not exit normally
  int signal = 0;           // the signal that ended it, or 0
  bool timed_out = false;   // killed for running past the timeout
  std::string out;          // what it wrote to stdout
  std::string err;          // what it wrote to stderr
  std::string start_error;  // why it could not be started; empty if it was
};

// Runs `program` with `args`, `input` as its stdin (a file, so not a
// terminal, and read at the program's own pace) and its stdout and stderr
// captured, and waits for it to end. A program still running after
// `timeout_ms` is killed.
RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     std::string_view input = {},
                     int timeout_ms = kRunTimeoutMs);

// As above, in the test's environment with `env` applied.
RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     std::string_view input, const EnvChanges& env,
                     int timeout_ms = kRunTimeoutMs);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_RUN_PROGRAM_H_
