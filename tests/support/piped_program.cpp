/*
 * Starts a child with pipes on its stdin and stdout and talks to it one line at a time. The
 * constructor spawns it; WriteLine sends text, and ReadLine gathers output in `pending_` until a
 * whole line is there, under a deadline. Finish closes the child's stdin, waits for it and clears
 * `pid_`, and the destructor calls it too, so a second call only returns -1. If starting fails,
 * `start_error_` is filled in.
 */
#include "tests/support/piped_program.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "tests/support/argv.h"
#include "tests/support/child_process.h"

namespace ondri::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Writes all of `text` to `fd` with SIGPIPE blocked on this thread, so that
// a reader that has gone makes the write fail instead of ending the test;
// a SIGPIPE raised here is taken back before the mask is restored.
bool WriteAll(int fd, std::string_view text) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t old_mask;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  // A SIGPIPE that was pending before the write is not ours, so it is noted here and left alone
  // below.
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;

  bool ok = true;
  while (ok && !text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure too, or the loop could spin without end.
    ok = wrote > 0;
    if (ok) text.remove_prefix(static_cast<std::size_t>(wrote));
  }

  if (!ok && errno == EPIPE && !was_pending) {
    // The zero timeout makes sigtimedwait take the signal without ever waiting. This must come
    // before the old mask returns, or the signal would be delivered.
    const timespec now{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  return ok;
}

}  // namespace

PipedProgram::PipedProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
  // The child's ends are locals, so the parent's copies close when the constructor returns.
  // Otherwise ReadLine would never see end of output, nor WriteLine a broken pipe.
  UniqueFd in_read, out_write;
  if (!MakePipe(in_read, to_child_, start_error_) ||
      !MakePipe(from_child_, out_write, start_error_)) {
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_read.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
  pid_ = SpawnChild(Argv(program, args), actions, start_error_);
  posix_spawn_file_actions_destroy(&actions);
}

PipedProgram::~PipedProgram() { Finish(); }

bool PipedProgram::WriteLine(std::string_view line) {
  if (!to_child_.valid()) return false;
  std::string text(line);
  text += '\n';
  return WriteAll(to_child_.get(), text);
}

std::optional<std::string> PipedProgram::ReadLine(int timeout_ms) {
  const SteadyClock::time_point deadline =
      SteadyClock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Buffered text is looked at before the pipe and the clock: if one read brings "a\nb\n", the
    // second call returns "b" even with a timeout of 0.
    if (const auto end = pending_.find('\n'); end != pending_.npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    if (!from_child_.valid()) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - SteadyClock::now());
    // Less than a whole millisecond rounds to 0 and counts as expired. A negative value must not
    // reach poll, which would wait for ever.
    if (left.count() <= 0) return std::nullopt;
    pollfd ready{from_child_.get(), POLLIN, 0};
    const int count = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t got = ::read(from_child_.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // After end of output or a read error later calls return at once; an unfinished line stays
      // in `pending_` and is not handed out.
      from_child_.Reset();
      return std::nullopt;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

int PipedProgram::Finish(int timeout_ms) {
  // Closing stdin comes before the wait, since a child that reads to end of input would not end
  // otherwise.
  to_child_.Reset();
  int status = -1;
  if (pid_ > 0) {
    status = WaitForChild(pid_, SteadyClock::now() +
                                    std::chrono::milliseconds(timeout_ms))
                 .exit_status;
  }
  pid_ = -1;
  from_child_.Reset();
  return status;
}

}  // namespace ondri::testing
