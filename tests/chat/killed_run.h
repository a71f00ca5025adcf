// A program whose input never ends, killed with SIGKILL at a chosen moment:
// the crash a power cut or the out-of-memory killer would cause, at any
// point of its work.
#ifndef ONDRI_TESTS_CHAT_KILLED_RUN_H_
#define ONDRI_TESTS_CHAT_KILLED_RUN_H_

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ondri::testing {

struct KilledRun {
  std::string start_error;  // why it could not be started; empty if it was
  bool killed = false;      // still running at the moment, and SIGKILL ended it
  int lines_offered = 0;    // input lines handed to the pipe; it read no more
  int exit_status = -1;     // its exit code, when it exited by itself
  std::chrono::milliseconds ended_after{0};  // from the signal to its end
  std::string out;  // what it wrote to stdout before it died
  std::string err;  // and to stderr
};

// Starts `program` with `args` and writes line(1), line(2), ... (each
// followed by "\n") to its stdin for as long as it reads them, so the input
// never ends by itself; sends `signal` (SIGKILL unless told otherwise)
// `delay` after the start and waits for the program to end.
KilledRun RunAndKill(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     const std::function<std::string(int)>& line,
                     std::chrono::microseconds delay, int signal = SIGKILL);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_CHAT_KILLED_RUN_H_
