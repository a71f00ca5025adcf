/*
 * Closes a held descriptor before taking the next, and makes close-on-exec pipes whose ends
 * replace what the callers held, touching neither holder when pipe2 fails.
 */
#include "tests/support/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ondri::testing {

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool MakePipe(UniqueFd& read_end, UniqueFd& write_end, std::string& error) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  read_end.Reset(ends[0]);
  write_end.Reset(ends[1]);
  return true;
}

}  // namespace ondri::testing
