// Starting a program as a child process, without a shell, and waiting for
// it to end.
#ifndef ONDRI_TESTS_SUPPORT_CHILD_PROCESS_H_
#define ONDRI_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <string>

#include "tests/support/argv.h"

namespace ondri::testing {

// How a child process ended.
struct ChildExit {
  int exit_status = -1;    // its exit code; -1 when it did not exit normally
  int signal = 0;          // the signal that ended it, or 0
  bool timed_out = false;  // still running at the deadline, so killed
};

// Starts `argv` with `actions` applied to its file descriptors, in the
// test's environment (or `envp` when given), with no signal blocked and
// SIGPIPE at its default. Returns the child's pid, or -1 with `error` saying
// why it did not start.
pid_t SpawnChild(const Argv& argv, const posix_spawn_file_actions_t& actions,
                 std::string& error, const Envp* envp = nullptr);

// Waits for the child `pid` to end; kills it when it is still running at
// `deadline`.
ChildExit WaitForChild(pid_t pid,
                       std::chrono::steady_clock::time_point deadline);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_CHILD_PROCESS_H_
