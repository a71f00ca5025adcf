// Line files: reading a file whole, walking its lines as views, cutting a
// line into fields (">") and pieces ("|"), rewriting a file safely and
// appending one line.
//
// A line ends at CR, at CR LF, or at a lone LF; empty lines are skipped by
// every reader. Every line written ends with CR LF.
#ifndef ONDRI_KNOWLEDGE_LINE_FILE_H_
#define ONDRI_KNOWLEDGE_LINE_FILE_H_

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondri {

// Knowledge files larger than this are not read (a sparse file of a
// terabyte would take minutes to read), and lines longer than this are
// skipped by the line readers.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// Reads the whole file into `out`, replacing its contents and reusing its
// capacity. A missing or unreadable file leaves `out` empty and returns false.
// Only a regular file is read: a folder, FIFO, socket or device counts as
// unreadable, and opening one never blocks.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

enum class ReadOutcome {
  kRead,
  kMissing,  // no file of that name (or no such folder)
  kFailed,   // there is one, but it cannot be read as a regular file
};
// As ReadWholeFile, telling a missing file from one that cannot be read;
// on kFailed `error` says why, with the path. A file larger than
// `max_bytes` counts as one that cannot be read.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& out,
                          std::string& error,
                          std::size_t max_bytes = kMaxFileBytes);

// Reads a file as ReadWholeFile does, handing its bytes to `take` in order,
// at most `block.size()` at a time, each read into `block` (nothing is
// allocated or cleared). On kFailed `error` says why, with the path; what
// was handed over before the failure stays handed over. A file larger than
// `max_bytes` counts as one that cannot be read.
ReadOutcome ReadInBlocks(const std::filesystem::path& path,
                         std::span<char> block,
                         const std::function<void(std::string_view)>& take,
                         std::string& error,
                         std::size_t max_bytes = kMaxFileBytes);

// Reads a file as ReadWholeFile does, in pieces of whole lines: every piece
// but the last ends just after a line end, and the pieces in turn are the
// whole file. The buffer holds about a block and the longest line, however
// large the file is. Lines longer than `max_line` are skipped without
// being held, and a file larger than `max_bytes` ends the pieces as
// kFailed.
//   LinePieceReader reader(path, buffer);
//   std::string_view piece;
//   while (reader.Next(piece)) { ... }
//   if (reader.outcome() != ReadOutcome::kRead) { ... reader.error() ... }
class LinePieceReader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 18;

  // `buffer` holds the pieces, its capacity reused; a piece is valid until
  // the next call.
  LinePieceReader(const std::filesystem::path& path, std::string& buffer,
                  std::size_t block = kBlock,
                  std::size_t max_line = kMaxLineBytes,
                  std::size_t max_bytes = kMaxFileBytes);
  LinePieceReader(const LinePieceReader&) = delete;
  LinePieceReader& operator=(const LinePieceReader&) = delete;
  ~LinePieceReader();

  // False at the end of the file, and at once when it is missing or cannot
  // be read; a read that fails part way ends the pieces as kFailed.
  bool Next(std::string_view& piece);

  ReadOutcome outcome() const { return outcome_; }
  const std::string& error() const { return error_; }  // on kFailed

 private:
  void Stop();

  std::filesystem::path path_;
  std::string& buffer_;
  std::size_t block_;
  std::size_t max_line_;
  std::size_t max_bytes_;
  std::size_t read_ = 0;   // bytes read from the file so far
  bool skipping_ = false;  // inside a line too long to keep
  ReadOutcome outcome_ = ReadOutcome::kRead;
  std::string error_;
  int fd_ = -1;
  std::size_t given_ = 0;  // bytes of the buffer handed out as the last piece
};

// Walks the non-empty lines of a buffer. Line numbers count every line end
// (empty lines included), from 1, as an editor shows them. Lines longer
// than `max_line` are skipped and counted.
//   LineReader reader(buffer);
//   std::string_view line;
//   while (reader.Next(line)) { ... reader.line_number() ... }
class LineReader {
 public:
  explicit LineReader(std::string_view buffer,
                      std::size_t max_line = kMaxLineBytes)
      : rest_(buffer), max_line_(max_line) {}

  // Moves to the next non-empty line; false at the end of the buffer.
  bool Next(std::string_view& line);
  std::size_t line_number() const { return line_number_; }
  // The lines skipped for their length so far.
  std::size_t skipped() const { return skipped_; }

 private:
  std::string_view rest_;
  std::size_t max_line_;
  std::size_t line_number_ = 0;
  std::size_t skipped_ = 0;
};

// The non-empty lines of a file, copied. A missing file gives no lines.
std::vector<std::string> ReadLines(const std::filesystem::path& path);

// Cuts `text` at every `separator` (no limit): "a>b>" gives "a", "b", "".
std::vector<std::string_view> Split(std::string_view text, char separator);

// The piece at `index` of `text` cut at `separator`, or empty when there are
// fewer pieces. Allocates nothing.
std::string_view PieceAt(std::string_view text, char separator,
                         std::size_t index);

// The number of pieces of `text` cut at `separator` (separators + 1).
std::size_t CountPieces(std::string_view text, char separator);

// The phrase of a field: the text between its first and second "|" (to the
// end of the field when there is no second); empty when it holds no "|".
std::string_view PhraseOf(std::string_view field);

// The lines as a file holds them: each followed by CR LF.
std::string JoinLines(std::span<const std::string> lines);

// The steps of a rewrite, in order.
enum class RewriteStep {
  kWrite,   // the lines go into the temporary file
  kSync,    // the temporary file is flushed to disk
  kRename,  // it takes the target's place
};

// Called before each step of a rewrite. Returning false makes that step
// fail as the system would (tests use it to inject write, sync and rename
// failures and to prove the old file survives them).
using CommitHook = std::function<bool(RewriteStep step,
                                      const std::filesystem::path& temporary)>;

// Rewrites the file with the lines, each followed by CR LF: the lines go to a
// temporary file beside the target, which is flushed to disk and renamed
// over it. A symbolic link is followed, so the file it points to is the one
// replaced; the file's permissions, and its owner where the process may
// keep it, carry over. A file without write permission is not replaced. On
// A file of another user is not replaced unless its owner can be kept. On
// any failure the old file is left exactly as it was, the temporary file is
// removed, false is returned and `error` (when given) says why, with the
// path.
[[nodiscard]] bool RewriteLines(const std::filesystem::path& path,
                                std::span<const std::string> lines,
                                const CommitHook& before_commit = {},
                                std::string* error = nullptr);

// Removes the temporary files that rewrites of `path` leave when the
// program is killed between writing and renaming them (".NAME.tmp.PID.N"
// beside the file, or beside the file a link points to). Only names of
// exactly that form are touched, and only stale ones: the process PID is
// gone and nothing holds the lock a rewrite keeps on its temporary file.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Appends the line and CR LF, creating the file when it is missing; a
// failed append never shortens the file. Returns
// false when the folder is missing, the file cannot be written or it is no
// regular file (a FIFO, a device, a folder); `error` (when given) says why,
// with the path.
[[nodiscard]] bool AppendLine(const std::filesystem::path& path,
                              std::string_view line,
                              std::string* error = nullptr);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_LINE_FILE_H_
