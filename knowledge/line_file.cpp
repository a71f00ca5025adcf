#include "knowledge/line_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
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
    // Held until the file is renamed or removed: a live rewrite's file is
    // never taken for a stale one (see RemoveStaleTemporaries).
    if (fd >= 0) ::flock(fd, LOCK_EX);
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

// The process id in a name of PREFIX + digits + "." + digits, the names
// CreateTemporaryBeside makes; 0 for any other name.
long TemporaryOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return 0;
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.size() < 10 &&
           std::all_of(part.begin(), part.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(name.substr(0, dot)) || !digits(name.substr(dot + 1))) return 0;
  return std::stol(std::string(name.substr(0, dot)));
}

// A temporary file is stale when the process named in it is gone and no
// process holds its lock (a writer in another pid namespace still does).
bool IsStale(const std::filesystem::path& file, long owner) {
  if (owner > 0 && owner <= 0x7fffffff &&
      (::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)) {
    return false;
  }
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return fd.valid() && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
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
// "X is larger than 256 MiB: not read".
std::string TooLarge(const std::filesystem::path& path, std::size_t max_bytes) {
  std::string text(path.string());
  text.append(" is larger than ");
  text.append(std::to_string(max_bytes >> 20)).append(" MiB: not read");
  return text;
}

int OpenRegularFile(const std::filesystem::path& path, ReadOutcome& outcome,
                    std::string& error, std::size_t max_bytes) {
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
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    outcome = ReadOutcome::kFailed;
    error = TooLarge(path, max_bytes);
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
                          std::string& error, std::size_t max_bytes) {
  out.clear();
  ReadOutcome outcome;
  FileDescriptor fd(OpenRegularFile(path, outcome, error, max_bytes));
  if (!fd.valid()) return outcome;
  // No reservation from the file's size: a sparse or growing file may claim
  // far more than it is worth holding.
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  for (;;) {
    const ssize_t got = ReadMore(fd.get(), out, kChunk);
    if (got < 0) {
      error = SystemError("cannot read", path);
      out.clear();
      return ReadOutcome::kFailed;
    }
    if (got == 0) break;
    if (out.size() > max_bytes) {
      error = TooLarge(path, max_bytes);
      out.clear();
      return ReadOutcome::kFailed;
    }
  }
  return ReadOutcome::kRead;
}

ReadOutcome ReadInBlocks(const std::filesystem::path& path,
                         std::span<char> block,
                         const std::function<void(std::string_view)>& take,
                         std::string& error, std::size_t max_bytes) {
  ReadOutcome outcome;
  FileDescriptor fd(OpenRegularFile(path, outcome, error, max_bytes));
  if (!fd.valid()) return outcome;
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd.get(), block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = SystemError("cannot read", path);
      return ReadOutcome::kFailed;
    }
    if (got == 0) return ReadOutcome::kRead;
    total += static_cast<std::size_t>(got);
    if (total > max_bytes) {
      error = TooLarge(path, max_bytes);
      return ReadOutcome::kFailed;
    }
    take(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
}

LinePieceReader::LinePieceReader(const std::filesystem::path& path,
                                 std::string& buffer, std::size_t block,
                                 std::size_t max_line, std::size_t max_bytes)
    : path_(path),
      buffer_(buffer),
      block_(block == 0 ? 1 : block),
      max_line_(max_line),
      max_bytes_(max_bytes),
      fd_(OpenRegularFile(path, outcome_, error_, max_bytes)) {
  buffer_.clear();
}

LinePieceReader::~LinePieceReader() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The last place of `text` from `from` on to cut a piece after: its last LF,
// or else its last CR with a byte after it (a CR at the very end may be the
// first half of CR LF); npos when there is none.
std::size_t LastCut(std::string_view text, std::size_t from) {
  for (std::size_t i = text.size(); i > from; --i) {
    const char c = text[i - 1];
    if (c == '\n' || (c == '\r' && i < text.size())) return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

bool LinePieceReader::Next(std::string_view& piece) {
  if (fd_ < 0) return false;
  buffer_.erase(0, given_);
  given_ = 0;
  // The buffer starts a line, and none of its first `searched` bytes ends
  // one; only bytes read since are searched, so a line of any length costs
  // time in proportion to its length.
  std::size_t searched = buffer_.empty() ? 0 : buffer_.size() - 1;
  for (;;) {
    const std::size_t had = buffer_.size();
    const ssize_t got = ReadMore(fd_, buffer_, block_);
    if (got < 0) {
      outcome_ = ReadOutcome::kFailed;
      error_ = SystemError("cannot read", path_);
      Stop();
      return false;
    }
    read_ += static_cast<std::size_t>(got);
    if (read_ > max_bytes_) {
      outcome_ = ReadOutcome::kFailed;
      error_ = TooLarge(path_, max_bytes_);
      Stop();
      return false;
    }
    if (got == 0) {
      Stop();
      // What is left is one line, and maybe the CR that ends it.
      const std::size_t line =
          buffer_.size() - (buffer_.ends_with('\r') ? 1 : 0);
      if (skipping_ || line > max_line_) buffer_.clear();
      if (buffer_.empty()) return false;
      given_ = buffer_.size();
      piece = buffer_;
      return true;
    }
    // The end of the line the buffer starts with, if it has come.
    const auto first =
        std::find_if(buffer_.begin() + static_cast<long>(searched),
                     buffer_.end(), IsLineEnd);
    if (first == buffer_.end()) {
      searched = buffer_.size();
      // Too long to keep: read on to its end without holding it.
      if (skipping_ || buffer_.size() > max_line_) {
        skipping_ = true;
        buffer_.clear();
        searched = 0;
      }
      continue;
    }
    const auto end = static_cast<std::size_t>(first - buffer_.begin());
    std::size_t from = had > 0 ? had - 1 : 0;
    if (skipping_ || end > max_line_) {
      skipping_ = false;
      buffer_.erase(0, end + 1);
      from = 0;
    }
    const std::size_t cut = LastCut(buffer_, from);
    if (cut == std::string::npos) {
      searched = buffer_.empty() ? 0 : buffer_.size() - 1;
      continue;
    }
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
    const auto end = static_cast<std::size_t>(at - rest_.begin());
    line = rest_.substr(0, end);
    std::size_t skip = at == rest_.end() ? 0 : 1;
    if (skip == 1 && rest_[end] == '\r' && end + 1 < rest_.size() &&
        rest_[end + 1] == '\n') {
      skip = 2;
    }
    rest_.remove_prefix(end + skip);
    if (line.size() > max_line_) {
      ++skipped_;
      continue;
    }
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
      // Another user's file (reached through a link, or in a shared
      // folder) is never handed over to this one.
      if (::fchown(fd.get(), old_info.st_uid, old_info.st_gid) != 0 &&
          old_info.st_uid != ::geteuid()) {
        fd.Close();
        ::unlink(temporary.c_str());
        std::string why("cannot write ");
        why.append(target.string());
        why.append(": it belongs to another user");
        return fail(std::move(why));
      }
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
    const long owner = TemporaryOwner(name, prefix);
    if (owner > 0 && IsStale(entry.path(), owner)) {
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
    // The file is never cut back: another writer may have appended since.
    // A line end, when it still fits, keeps a half-written line from
    // running into the next one.
    std::string why = SystemError("cannot append to", path);
    static_cast<void>(WriteAll(fd.get(), kLineEnd));
    return fail(std::move(why));
  }
  if (!fd.Close()) return fail(SystemError("cannot append to", path));
  return true;
}

}  // namespace ondri
