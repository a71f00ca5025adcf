#include "bench/figures_floor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ondri::figures {
namespace {

// Small enough to stay in the processor's cache, as the engine's reads are.
constexpr std::size_t kBlock = std::size_t{1} << 16;

// Reads the file with plain read() calls, a block at a time into `buffer`,
// counting the line ends of each block with memchr: one pass over the
// bytes. The line ends counted.
std::size_t CountLineEnds(const std::filesystem::path& file,
                          std::vector<char>& buffer) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t line_ends = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const char* at = buffer.data();
    const char* const end = at + got;
    while ((at = static_cast<const char*>(std::memchr(
                at, '\n', static_cast<std::size_t>(end - at)))) != nullptr) {
      ++line_ends;
      ++at;
    }
  }
  ::close(fd);
  return line_ends;
}

}  // namespace

void Floor::Run() {
  buffer_.resize(kBlock);
  std::size_t line_ends = 0;
  for (const std::filesystem::path& file : files_) {
    line_ends += CountLineEnds(file, buffer_);
  }
  line_ends_ = line_ends;
}

std::size_t Floor::Bytes() const {
  std::size_t bytes = 0;
  for (const std::filesystem::path& file : files_) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A file whose size cannot be read counts as 0 bytes.
    if (!error) bytes += static_cast<std::size_t>(size);
  }
  return bytes;
}

}  // namespace ondri::figures
