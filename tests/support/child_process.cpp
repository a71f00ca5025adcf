/*
 * Starts a child with posix_spawn and later collects its end by polling waitpid. The pid from a
 * successful start goes to WaitForChild, which reaps the child on both paths, ended by itself or
 * killed at the deadline. Either way the raw wait status is decoded by the same helper.
 */
#include "tests/support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace ondri::testing {
namespace {

ChildExit ExitOf(int status) {
  ChildExit exit;
  // An exit with code 3 gives exit_status 3 and signal 0; a death by SIGKILL leaves exit_status at
  // -1.
  if (WIFEXITED(status)) exit.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
  return exit;
}

// waitpid, again when a signal interrupts it.
pid_t Wait(pid_t pid, int& status, int options) {
  pid_t got;
  do {
    got = ::waitpid(pid, &status, options);
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

pid_t SpawnChild(const Argv& argv, const posix_spawn_file_actions_t& actions,
                 std::string& error, const Envp* envp) {
  // Whatever the test process blocks or ignores, the child starts clean.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  // The mask and the default set take effect only with these flags.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int failed =
      ::posix_spawn(&pid, argv.program(), &actions, &attributes, argv.data(),
                    envp != nullptr ? envp->data() : environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so the message is made from the result, not from
  // errno.
  if (failed != 0) {
    error = std::string("cannot start ") + argv.program() + ": " +
            std::strerror(failed);
    return -1;
  }
  return pid;
}

ChildExit WaitForChild(pid_t pid,
                       std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const pid_t got = Wait(pid, status, WNOHANG);
    if (got == pid) return ExitOf(status);
    if (got < 0) return ChildExit{};  // not our child, or already reaped
    // Tested after the poll, so a child that has already ended reports its real status even when
    // the deadline is past.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    // The pauses run 1, 2, 4, 8, 16, then 20 ms.
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ChildExit exit;
  // This wait blocks until the child is gone. One that ended just before the kill keeps its own
  // status, with timed_out set as well.
  if (Wait(pid, status, 0) == pid) exit = ExitOf(status);
  exit.timed_out = true;
  return exit;
}

}  // namespace ondri::testing
