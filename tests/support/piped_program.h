// A program driven line by line through pipes, as a script would drive it:
// lines written to its stdin, lines read from its stdout as they come. Its
// stderr is the test's own.
#ifndef ONDRI_TESTS_SUPPORT_PIPED_PROGRAM_H_
#define ONDRI_TESTS_SUPPORT_PIPED_PROGRAM_H_

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/unique_fd.h"

namespace ondri::testing {

class PipedProgram {
 public:
  // Starts `program` with `args`; see started() and start_error().
  PipedProgram(const std::filesystem::path& program,
               const std::vector<std::string>& args);
  // Finishes the program when that has not been done yet.
  ~PipedProgram();
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& start_error() const { return start_error_; }

  // Writes `line` and "\n" to the program's stdin; false when that fails,
  // as when the program has ended (which does not raise SIGPIPE here).
  bool WriteLine(std::string_view line);

  // The next line of stdout without its "\n", or nullopt when no whole line
  // comes within `timeout_ms` or the output ends first.
  std::optional<std::string> ReadLine(int timeout_ms);

  // Closes stdin and waits for the program to end, killing it when it is
  // still running after `timeout_ms`. Its exit status, -1 when it did not
  // exit normally (or was finished before).
  int Finish(int timeout_ms = kRunTimeoutMs);

 private:
  pid_t pid_ = -1;
  std::string start_error_;
  UniqueFd to_child_;
  UniqueFd from_child_;
  std::string pending_;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_PIPED_PROGRAM_H_
