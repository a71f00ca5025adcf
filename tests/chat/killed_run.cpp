#include "tests/chat/killed_run.h"

#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "tests/support/argv.h"
#include "tests/support/child_process.h"
#include "tests/support/unique_fd.h"

namespace ondri::testing {
namespace {

// Lines written to the pipe per write call.
constexpr int kBatch = 64;

// The whole content of the unnamed file `fd`.
std::string ReadBack(const UniqueFd& fd) {
  std::string text;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    const ssize_t got = ::pread(fd.get(), buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

// Writes line(1), line(2), ... to `fd` until a write fails, as it does once
// the reader has died. SIGPIPE is blocked on this thread, so that failure is
// EPIPE instead of the end of the test; the signal left pending goes with
// the thread.
void Feed(int fd, const std::function<std::string(int)>& line,
          std::atomic<int>& offered) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  for (int next = 1;; next += kBatch) {
    std::string batch;
    for (int i = next; i < next + kBatch; ++i) batch += line(i) + "\n";
    offered = next + kBatch - 1;
    std::string_view rest = batch;
    while (!rest.empty()) {
      const ssize_t wrote = ::write(fd, rest.data(), rest.size());
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return;
      rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
  }
}

}  // namespace

KilledRun RunAndKill(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     const std::function<std::string(int)>& line,
                     std::chrono::microseconds delay, int signal) {
  KilledRun run;
  UniqueFd in_read, in_write;
  if (!MakePipe(in_read, in_write, run.start_error)) return run;
  const UniqueFd out(::memfd_create("ondri-killed-stdout", MFD_CLOEXEC));
  const UniqueFd err(::memfd_create("ondri-killed-stderr", MFD_CLOEXEC));
  if (!out.valid() || !err.valid()) {
    run.start_error =
        std::string("cannot make the output files: ") + std::strerror(errno);
    return run;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.get(), STDERR_FILENO);
  const pid_t pid = SpawnChild(Argv(program, args), actions, run.start_error);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return run;
  // The child holds the only read end left, so its death ends the feed.
  in_read.Reset();

  std::atomic<int> offered{0};
  std::thread feeder(Feed, in_write.get(), std::cref(line), std::ref(offered));
  std::this_thread::sleep_for(delay);
  ::kill(pid, signal);
  const auto signalled = std::chrono::steady_clock::now();
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.ended_after = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - signalled);
  feeder.join();

  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.lines_offered = offered;
  run.out = ReadBack(out);
  run.err = ReadBack(err);
  return run;
}

}  // namespace ondri::testing
