#include "knowledge/data_sync.h"

#include <set>
#include <string_view>
#include <system_error>

#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"
#include "knowledge/special_store.h"

namespace ondri {
namespace {

// The file's lines with every line end (CR LF, CR or LF) cut off. Empty
// lines are kept, so a copy numbers its lines as the source does.
std::vector<std::string> SplitAllLines(std::string_view buffer) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] != '\r' && buffer[i] != '\n') continue;
    lines.emplace_back(buffer.substr(start, i - start));
    if (buffer[i] == '\r' && i + 1 < buffer.size() && buffer[i + 1] == '\n') {
      ++i;
    }
    start = i + 1;
  }
  if (start < buffer.size()) lines.emplace_back(buffer.substr(start));
  return lines;
}

// DEST's lines, as they are, followed by the records of SRC whose names no
// record of DEST (or one appended before) has.
std::vector<std::string> MergeSpecials(std::vector<std::string> dest_lines,
                                       const std::vector<std::string>& src) {
  std::set<std::string> names;
  for (const std::string& line : dest_lines) {
    if (auto record = ParseSpecialLine(line)) names.insert(record->name);
  }
  for (const std::string& line : src) {
    auto record = ParseSpecialLine(line);
    if (record && names.insert(record->name).second) {
      dest_lines.push_back(FormatSpecialLine(*record));
    }
  }
  return dest_lines;
}

// Refreshes one file; false with `error` set when it could not be.
bool SyncFile(const DataFolder& src, const DataFolder& dest, DataFile file,
              std::string& error) {
  std::error_code status;
  if (!std::filesystem::is_regular_file(src.PathOf(file), status)) {
    return true;  // not shipped: DEST keeps whatever it has
  }
  std::string buffer;
  if (ReadWholeFile(src.PathOf(file), buffer, error) != ReadOutcome::kRead) {
    if (error.empty()) error = "cannot read " + src.PathOf(file).string();
    return false;
  }
  std::vector<std::string> lines = SplitAllLines(buffer);
  std::string existing;
  const ReadOutcome had = ReadWholeFile(dest.PathOf(file), existing, error);
  if (file == DataFile::kSpecials) {
    // What cannot be read cannot be merged, so it is never overwritten.
    if (had == ReadOutcome::kFailed) return false;
    if (had == ReadOutcome::kRead) {
      lines = MergeSpecials(SplitAllLines(existing), lines);
    }
  }
  if (had == ReadOutcome::kRead && existing == JoinLines(lines)) return true;
  error.clear();
  return RewriteLines(dest.PathOf(file), lines, {}, &error);
}

}  // namespace

std::vector<std::string> SyncDataFolder(const std::filesystem::path& src_dir,
                                        const std::filesystem::path& dest_dir) {
  const DataFolder src(src_dir);
  const DataFolder dest(dest_dir);
  if (!src.Exists()) {
    return {"source folder not found: " + src_dir.string()};
  }
  std::error_code error;
  std::filesystem::create_directories(dest_dir, error);
  if (!dest.Exists()) {
    std::string problem = "cannot create " + dest_dir.string();
    if (error) problem.append(": ").append(error.message());
    return {problem};
  }
  std::vector<std::string> problems;
  for (const DataFile file : kReadFiles) {
    std::string problem;
    if (!SyncFile(src, dest, file, problem)) {
      if (problem.empty())
        problem = "cannot write " + dest.PathOf(file).string();
      problems.push_back(std::move(problem));
    }
  }
  return problems;
}

}  // namespace ondri
