/*
 * Locks a folder with flock on a descriptor of the folder itself, retrying until a deadline, and
 * holds it until the destructor closes that descriptor.
 */
#include "knowledge/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace ondri {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  std::error_code ec;
  if (std::filesystem::is_symlink(file, ec)) {
    std::filesystem::path end = std::filesystem::weakly_canonical(file, ec);
    // A link that cannot be resolved falls back to the path as given.
    if (!ec) target = std::move(end);
  }
  std::filesystem::path folder = target.parent_path();
  // A bare name such as SPC.data has an empty parent, which means the current folder.
  return folder.empty() ? std::filesystem::path(".") : folder;
}

FolderLock::FolderLock(const std::filesystem::path& folder,
                       std::chrono::milliseconds wait) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const auto fail = [&](const char* why) {
    problem_.assign("cannot lock ").append(folder.string()).append(": ");
    problem_.append(why);
  };
  if (fd < 0) {
    fail(std::strerror(errno));
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // LOCK_NB keeps the wait bounded; a zero wait still gets one try.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    // Other errors end the wait at once and leave busy_ false, unlike a timeout.
    if (errno != EWOULDBLOCK && errno != EINTR) {
      fail(std::strerror(errno));
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      busy_ = true;
      fail("another program holds it");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::close(fd);
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace ondri
