#include "knowledge/data_sync.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "knowledge/data_folder.h"
#include "knowledge/fingerprint.h"
#include "knowledge/folder_lock.h"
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

// What the last refresh wrote, by file name: the stamp's "NAME HEX" lines.
using Copied = std::map<std::string, std::string, std::less<>>;

Copied ReadCopied(const std::filesystem::path& stamp) {
  Copied copied;
  for (const std::string& line : ReadLines(stamp)) {
    const std::size_t space = line.find(' ');
    if (space != std::string::npos) {
      copied[line.substr(0, space)] = line.substr(space + 1);
    }
  }
  return copied;
}

std::string HashOf(std::string_view bytes) {
  Fnv1a hash;
  hash.Add(bytes);
  return Hex(hash.value());
}

// A name beside `file` that no file has: NAME.edited-DATE, then -2, -3...
std::filesystem::path EditedCopyName(const std::filesystem::path& file,
                                     std::string_view date) {
  std::string base = file.filename().string();
  base.append(".edited-").append(date);
  std::filesystem::path name = file.parent_path() / base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(name, ec) ||
                  std::filesystem::is_symlink(name, ec);
       ++n) {
    name = file.parent_path() / (base + "-" + std::to_string(n));
  }
  return name;
}

// Refreshes one file; false with `error` set when it could not be.
bool SyncFile(const DataFolder& src, const DataFolder& dest, DataFile file,
              std::string_view date, Copied& copied, SyncResult& result,
              std::string& error) {
  std::error_code status;
  if (!std::filesystem::is_regular_file(src.PathOf(file), status)) {
    return true;  // not shipped: DEST keeps whatever it has
  }
  const std::filesystem::path target = dest.PathOf(file);
  if (std::filesystem::is_symlink(target, status)) {
    result.notices.push_back(target.string() +
                             " is a link: left as it is, not refreshed");
    return true;
  }
  std::string buffer;
  if (ReadWholeFile(src.PathOf(file), buffer, error) != ReadOutcome::kRead) {
    if (error.empty()) error = "cannot read " + src.PathOf(file).string();
    return false;
  }
  std::vector<std::string> lines = SplitAllLines(buffer);
  // SPC.data is merged as a running Ondri saves it: under the folder's lock,
  // so that neither writes over what the other has just written.
  std::optional<FolderLock> lock;
  if (file == DataFile::kSpecials) {
    lock.emplace(FolderOf(target), std::chrono::seconds(5));
    if (lock->busy()) {
      error = lock->problem();
      return false;
    }
  }
  std::string existing;
  const ReadOutcome had = ReadWholeFile(target, existing, error);
  const std::string name(FileName(file));
  if (file == DataFile::kSpecials) {
    // What cannot be read cannot be merged, so it is never overwritten.
    if (had == ReadOutcome::kFailed) return false;
    if (had == ReadOutcome::kRead) {
      lines = MergeSpecials(SplitAllLines(existing), lines);
    }
  } else if (had == ReadOutcome::kFailed) {
    return false;  // what cannot be read cannot be kept
  }
  const std::string content = JoinLines(lines);
  if (had == ReadOutcome::kRead && existing == content) {
    if (file != DataFile::kSpecials) copied[name] = HashOf(content);
    return true;
  }
  if (file != DataFile::kSpecials && had == ReadOutcome::kRead) {
    const auto last = copied.find(name);
    if (last == copied.end() || last->second != HashOf(existing)) {
      const std::filesystem::path keep = EditedCopyName(target, date);
      std::error_code copy_error;
      if (!std::filesystem::copy_file(target, keep, copy_error)) {
        error = "cannot keep your edited " + target.string() + " as " +
                keep.string() + ": " + copy_error.message();
        return false;
      }
      result.notices.push_back("your edited " + target.string() +
                               " is kept as " + keep.filename().string() +
                               " beside the new one");
    }
  }
  error.clear();
  if (!RewriteLines(target, lines, {}, &error)) return false;
  if (file != DataFile::kSpecials) copied[name] = HashOf(content);
  return true;
}

}  // namespace

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

SyncResult SyncDataFolder(const std::filesystem::path& src_dir,
                          const std::filesystem::path& dest_dir,
                          std::string_view date) {
  const DataFolder src(src_dir);
  const DataFolder dest(dest_dir);
  SyncResult result;
  if (!src.Exists()) {
    result.problems.push_back("source folder not found: " + src_dir.string());
    return result;
  }
  std::error_code error;
  std::filesystem::create_directories(dest_dir, error);
  if (!dest.Exists()) {
    std::string problem = "cannot create " + dest_dir.string();
    if (error) problem.append(": ").append(error.message());
    result.problems.push_back(std::move(problem));
    return result;
  }
  const std::filesystem::path stamp = dest_dir / kCopiedStampName;
  Copied copied = ReadCopied(stamp);
  for (const DataFile file : kReadFiles) {
    std::string problem;
    if (!SyncFile(src, dest, file, date, copied, result, problem)) {
      if (problem.empty())
        problem = "cannot write " + dest.PathOf(file).string();
      result.problems.push_back(std::move(problem));
    }
  }
  std::vector<std::string> stamp_lines;
  for (const auto& [name, hash] : copied)
    stamp_lines.push_back(name + " " + hash);
  std::string stamp_text;
  if (!(ReadWholeFile(stamp, stamp_text) &&
        stamp_text == JoinLines(stamp_lines))) {
    std::string problem;
    if (!RewriteLines(stamp, stamp_lines, {}, &problem)) {
      result.problems.push_back(std::move(problem));
    }
  }
  return result;
}

}  // namespace ondri
