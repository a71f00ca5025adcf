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

// Reads the whole file into `out`, replacing its contents and reusing its
// capacity. A missing or unreadable file leaves `out` empty and returns false.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

// Walks the non-empty lines of a buffer. Line numbers count every line end
// (empty lines included), from 1, as an editor shows them.
//   LineReader reader(buffer);
//   std::string_view line;
//   while (reader.Next(line)) { ... reader.line_number() ... }
class LineReader {
 public:
  explicit LineReader(std::string_view buffer) : rest_(buffer) {}

  // Moves to the next non-empty line; false at the end of the buffer.
  bool Next(std::string_view& line);
  std::size_t line_number() const { return line_number_; }

 private:
  std::string_view rest_;
  std::size_t line_number_ = 0;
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

// Called after the temporary file of a rewrite is written and flushed, just
// before it is renamed over the target. Returning false abandons the rewrite
// as if the program had died there (tests use it to prove the old file
// survives).
using CommitHook = std::function<bool(const std::filesystem::path& temporary)>;

// Rewrites the file with the lines, each followed by CR LF: the lines go to a
// temporary file in the same folder, which is flushed to disk and renamed
// over the target. On any failure the old file is left exactly as it was, the
// temporary file is removed and false is returned.
[[nodiscard]] bool RewriteLines(const std::filesystem::path& path,
                                std::span<const std::string> lines,
                                const CommitHook& before_commit = {});

// Appends the line and CR LF, creating the file when it is missing. Returns
// false when the folder is missing or the file cannot be written.
[[nodiscard]] bool AppendLine(const std::filesystem::path& path,
                              std::string_view line);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_LINE_FILE_H_
