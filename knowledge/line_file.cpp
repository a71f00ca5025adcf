#include "knowledge/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace ondri {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (a failed close can
  // mean that written data never reached the disk).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }
  // Gives the descriptor up without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Creates a new, empty file beside `target` whose name no other file has,
// and returns its descriptor (or -1) and its path.
int CreateTemporaryBeside(const std::filesystem::path& target,
                          std::filesystem::path& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp.";
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter.fetch_add(1));
    temporary = target.parent_path() / name;
    const int fd = ::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// "cannot open /x/SPC.data: Permission denied", from errno.
std::string SystemError(std::string_view what,
                        const std::filesystem::path& path) {
  std::string text(what);
  text.append(" ").append(path.string()).append(": ");
  text.append(std::strerror(errno));
  return text;
}

// The file a rewrite replaces: the end of the link when `path` is one.
std::filesystem::path LinkTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : target;
}

// PREFIX + digits + "." + digits: the names CreateTemporaryBeside makes.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
      return c >= '0' && c <= '9';
    });
  };
  return digits(name.substr(0, dot)) && digits(name.substr(dot + 1));
}

// Makes the rename durable; a failure here loses nothing that was not
// already on disk, so it is not reported.
void SyncFolderOf(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string& out) {
  std::string error;
  return ReadWholeFile(path, out, error) == ReadOutcome::kRead;
}

namespace {

// Opens a regular file for reading; -1 with `outcome` and `error` set when
// there is none or it cannot be read.
int OpenRegularFile(const std::filesystem::path& path, ReadOutcome& outcome,
                    std::string& error) {
  outcome = ReadOutcome::kRead;
  // Without O_NONBLOCK, opening a FIFO would wait for a writer forever.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) {
      outcome = ReadOutcome::kMissing;
    } else {
      outcome = ReadOutcome::kFailed;
      error = SystemError("cannot open", path);
    }
    return -1;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    outcome = ReadOutcome::kFailed;
    error = SystemError("cannot read", path);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    outcome = ReadOutcome::kFailed;
    error.assign("cannot read ").append(path.string());
    error.append(": not a regular file");
    return -1;
  }
  return fd.Release();
}

// Reads up to `count` bytes at the end of `buffer`; the bytes read, 0 at
// the end of the file, -1 on an error.
ssize_t ReadMore(int fd, std::string& buffer, std::size_t count) {
  const std::size_t had = buffer.size();
  buffer.resize(had + count);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data() + had, count);
    if (got < 0 && errno == EINTR) continue;
    buffer.resize(had + static_cast<std::size_t>(got > 0 ? got : 0));
    return got;
  }
}

}  // namespace

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& out,
                          std::string& error) {
  out.clear();
  ReadOutcome outcome;
  FileDescriptor fd(OpenRegularFile(path, outcome, error));
  if (!fd.valid()) return outcome;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
    out.reserve(static_cast<std::size_t>(info.st_size));
  }
  char chunk[1 << 14];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = SystemError("cannot read", path);
      out.clear();
      return ReadOutcome::kFailed;
    }
    if (got == 0) break;
    out.append(chunk, static_cast<std::size_t>(got));
  }
  return ReadOutcome::kRead;
}

ReadOutcome ReadInBlocks(const std::filesystem::path& path,
                         std::span<char> block,
                         const std::function<void(std::string_view)>& take,
                         std::string& error) {
  ReadOutcome outcome;
  FileDescriptor fd(OpenRegularFile(path, outcome, error));
  if (!fd.valid()) return outcome;
  for (;;) {
    const ssize_t got = ::read(fd.get(), block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = SystemError("cannot read", path);
      return ReadOutcome::kFailed;
    }
    if (got == 0) return ReadOutcome::kRead;
    take(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
}

LinePieceReader::LinePieceReader(const std::filesystem::path& path,
                                 std::string& buffer, std::size_t block)
    : path_(path),
      buffer_(buffer),
      block_(block == 0 ? 1 : block),
      fd_(OpenRegularFile(path, outcome_, error_)) {
  buffer_.clear();
}

LinePieceReader::~LinePieceReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LinePieceReader::Next(std::string_view& piece) {
  if (fd_ < 0) return false;
  buffer_.erase(0, given_);
  given_ = 0;
  for (;;) {
    const ssize_t got = ReadMore(fd_, buffer_, block_);
    if (got < 0) {
      outcome_ = ReadOutcome::kFailed;
      error_ = SystemError("cannot read", path_);
      Stop();
      return false;
    }
    if (got == 0) {
      Stop();
      if (buffer_.empty()) return false;
      given_ = buffer_.size();
      piece = buffer_;
      return true;
    }
    // Cut after the last LF; without one, after the last CR that has a
    // byte after it (a CR at the very end may be the first half of CR LF).
    std::size_t cut = buffer_.rfind('\n');
    if (cut == std::string::npos && buffer_.size() > 1) {
      cut = buffer_.rfind('\r', buffer_.size() - 2);
    }
    if (cut == std::string::npos) continue;  // a line longer than a block
    given_ = cut + 1;
    piece = std::string_view(buffer_).substr(0, given_);
    return true;
  }
}

void LinePieceReader::Stop() {
  ::close(fd_);
  fd_ = -1;
}

bool LineReader::Next(std::string_view& line) {
  while (!rest_.empty()) {
    // A plain loop: find_first_of calls memchr once per byte of the text.
    const auto at = std::find_if(rest_.begin(), rest_.end(),
                                 [](char c) { return c == '\r' || c == '\n'; });
    ++line_number_;
    if (at == rest_.end()) {
      line = rest_;
      rest_ = {};
      return true;
    }
    const auto end = static_cast<std::size_t>(at - rest_.begin());
    line = rest_.substr(0, end);
    std::size_t skip = 1;
    if (rest_[end] == '\r' && end + 1 < rest_.size() &&
        rest_[end + 1] == '\n') {
      skip = 2;
    }
    rest_.remove_prefix(end + skip);
    if (!line.empty()) return true;
  }
  return false;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::string buffer;
  ReadWholeFile(path, buffer);
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
      pieces.push_back(text);
      return pieces;
    }
    pieces.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
}

std::string_view PieceAt(std::string_view text, char separator,
                         std::size_t index) {
  for (std::size_t i = 0; i < index; ++i) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + 1);
  }
  return text.substr(0, text.find(separator));
}

std::size_t CountPieces(std::string_view text, char separator) {
  std::size_t count = 1;
  for (char c : text) {
    if (c == separator) ++count;
  }
  return count;
}

std::string_view PhraseOf(std::string_view field) {
  const std::size_t open = field.find('|');
  if (open == std::string_view::npos) return {};
  field.remove_prefix(open + 1);
  return field.substr(0, field.find('|'));
}

std::string JoinLines(std::span<const std::string> lines) {
  std::string content;
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + kLineEnd.size();
  content.reserve(size);
  for (const std::string& line : lines) {
    content += line;
    content += kLineEnd;
  }
  return content;
}

bool RewriteLines(const std::filesystem::path& path,
                  std::span<const std::string> lines,
                  const CommitHook& before_commit, std::string* error) {
  const std::string content = JoinLines(lines);
  const std::filesystem::path target = LinkTarget(path);
  std::string reason;
  const auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };

  struct stat old_info {};
  const bool replacing = ::stat(target.c_str(), &old_info) == 0;
  // A file the user made read-only (or may not write) stays as it is, even
  // for a user whom the folder would let replace it.
  if (replacing && (old_info.st_mode & 0222) == 0) {
    errno = EACCES;
    return fail(SystemError("cannot write", target));
  }
  if (replacing && ::access(target.c_str(), W_OK) != 0) {
    return fail(SystemError("cannot write", target));
  }

  std::filesystem::path temporary;
  FileDescriptor fd(CreateTemporaryBeside(target, temporary));
  if (!fd.valid()) {
    return fail(SystemError("cannot create a temporary file beside", target));
  }
  // Each step runs unless the hook makes it fail as the system would.
  const auto allowed = [&](RewriteStep which) {
    if (!before_commit || before_commit(which, temporary)) return true;
    errno = EIO;
    return false;
  };
  if (replacing) {
    // The new file keeps the permissions and, where the process may keep
    // it, the owner of the one it replaces.
    ::fchmod(fd.get(), old_info.st_mode & 07777);
    if (old_info.st_uid != ::geteuid() || old_info.st_gid != ::getegid()) {
      static_cast<void>(::fchown(fd.get(), old_info.st_uid, old_info.st_gid));
    }
  }
  bool ok = true;
  if (!(allowed(RewriteStep::kWrite) && WriteAll(fd.get(), content))) {
    ok = false;
    reason = SystemError("cannot write", temporary);
  }
  if (ok && !(allowed(RewriteStep::kSync) && ::fsync(fd.get()) == 0)) {
    ok = false;
    reason = SystemError("cannot flush", temporary);
  }
  if (!fd.Close() && ok) {
    ok = false;
    reason = SystemError("cannot close", temporary);
  }
  if (ok && !(allowed(RewriteStep::kRename) &&
              ::rename(temporary.c_str(), target.c_str()) == 0)) {
    ok = false;
    reason = SystemError("cannot rename", temporary);
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(reason);
  }
  SyncFolderOf(target);
  return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path target = LinkTarget(path);
  std::string prefix(1, '.');
  prefix.append(target.filename().string()).append(".tmp.");
  std::error_code ec;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsTemporaryName(name, prefix)) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

bool AppendLine(const std::filesystem::path& path, std::string_view line,
                std::string* error) {
  const auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  FileDescriptor fd(
      ::open(path.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd.valid()) return fail(SystemError("cannot open", path));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return fail(SystemError("cannot append to", path));
  if (!S_ISREG(info.st_mode)) {
    std::string why("cannot append to ");
    why.append(path.string()).append(": not a regular file");
    return fail(std::move(why));
  }
  std::string record;
  record.reserve(line.size() + kLineEnd.size());
  record += line;
  record += kLineEnd;
  if (!WriteAll(fd.get(), record)) {
    std::string why = SystemError("cannot append to", path);
    // A half-written line would corrupt the next one: cut it off again.
    if (::ftruncate(fd.get(), info.st_size) != 0) {
      // Nothing more can be done; the caller learns that the append failed.
    }
    return fail(std::move(why));
  }
  if (!fd.Close()) return fail(SystemError("cannot append to", path));
  return true;
}

}  // namespace ondri
