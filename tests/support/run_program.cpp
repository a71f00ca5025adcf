/*
 * Runs a program once and collects what it wrote and how it ended. The input goes into a memory
 * file first, so nothing has to be fed to the child while it runs, and stdout and stderr come back
 * through two pipes. RunProgram spawns the child, ReadBoth drains the pipes, and then the child is
 * waited for. One deadline, taken at the start, covers all of it. A failure before or at the spawn
 * returns early with `start_error` set.
 */
#include "tests/support/run_program.h"

#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "tests/support/argv.h"
#include "tests/support/child_process.h"
#include "tests/support/unique_fd.h"

namespace ondri::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

// An unnamed file holding `input`, to be read from its start; not valid,
// with `error` set, when it cannot be made.
UniqueFd InputFile(std::string_view input, std::string& error) {
  UniqueFd file(::memfd_create("ondri-test-stdin", MFD_CLOEXEC));
  if (!file.valid()) {
    error = std::string("cannot make the input file: ") + std::strerror(errno);
    return file;
  }
  // Writing moves the file offset, which the child's stdin shares. It has to be set back to 0
  // before the file is handed out, or the child would find itself at the end of its input.
  while (!input.empty()) {
    const ssize_t wrote = ::write(file.get(), input.data(), input.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error =
          std::string("cannot write the input file: ") + std::strerror(errno);
      return UniqueFd();
    }
    input.remove_prefix(static_cast<std::size_t>(wrote));
  }
  ::lseek(file.get(), 0, SEEK_SET);
  return file;
}

// Reads stdout and stderr until both end; false when the deadline comes
// first.
bool ReadBoth(UniqueFd& out, UniqueFd& err, RunResult& result,
              SteadyClock::time_point deadline) {
  // Both pipes are polled together: a child blocked on a full stderr would never finish stdout if
  // that were read to its end first.
  UniqueFd* const fds[] = {&out, &err};
  std::string* const texts[] = {&result.out, &result.err};
  while (out.valid() || err.valid()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - SteadyClock::now());
    if (left.count() <= 0) return false;
    pollfd ready[2];
    for (int i = 0; i < 2; ++i) ready[i] = {fds[i]->get(), POLLIN, 0};
    const int count = ::poll(ready, 2, static_cast<int>(left.count()));
    // An interrupted poll leaves `count` at -1, so the loop below is skipped and the time left is
    // worked out again. A count of 0 goes round the same way and ends at the deadline check.
    if (count < 0 && errno != EINTR) return false;
    for (int i = 0; i < 2 && count > 0; ++i) {
      // Reading a pipe that poll did not report could block past the deadline. Any event counts,
      // as a hang-up without data must still lead to the read that returns 0.
      if (ready[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i]->get(), buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i]->Reset();  // poll skips the closed one from now on
      }
    }
  }
  return true;
}

}  // namespace

RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     std::string_view input, int timeout_ms) {
  // Empty changes make the other overload pass a null environment pointer to SpawnChild.
  return RunProgram(program, args, input, EnvChanges(), timeout_ms);
}

RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     std::string_view input, const EnvChanges& env,
                     int timeout_ms) {
  const SteadyClock::time_point deadline =
      SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
  RunResult result;
  const UniqueFd in = InputFile(input, result.start_error);
  UniqueFd out_read, out_write, err_read, err_write;
  // The checks stop at the first failure, so `start_error` keeps the reason for that one.
  if (!in.valid() || !MakePipe(out_read, out_write, result.start_error) ||
      !MakePipe(err_read, err_write, result.start_error)) {
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);
  // The Envp lives out here because SpawnChild gets a pointer into it.
  std::optional<Envp> envp;
  if (!env.empty()) envp.emplace(env);
  const pid_t pid = SpawnChild(Argv(program, args), actions, result.start_error,
                               envp ? &*envp : nullptr);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return result;
  // The child holds the only write ends left, so its exit ends the reads.
  out_write.Reset();
  err_write.Reset();

  // Outputs that ended leave the child the rest of its time to exit. If the deadline came first,
  // the wait gets no more time: with a timeout of 300 ms and stdout still open at 300 ms, the
  // child is killed then, and what was read so far is kept.
  const bool ended = ReadBoth(out_read, err_read, result, deadline);
  const ChildExit exit =
      WaitForChild(pid, ended ? deadline : SteadyClock::now());
  result.exit_status = exit.exit_status;
  result.signal = exit.signal;
  // Running out of time while reading counts as a timeout even if the child ends by itself just
  // before the wait.
  result.timed_out = exit.timed_out || !ended;
  return result;
}

}  // namespace ondri::testing
