// ondri-data-sync SRC_DIR DEST_DIR: refreshes a DATA folder from the shipped
// knowledge without wiping what Ondri remembers.
//
// Every knowledge file present in SRC_DIR replaces the one in DEST_DIR
// (which is created when missing), except SPC.data when DEST_DIR already has
// one: that file keeps every line and value it holds and only gains, at its
// end, the records of SRC_DIR whose names it lacks. LOG.data is never read,
// copied or touched.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"
#include "knowledge/special_store.h"

namespace ondri {
namespace {

constexpr std::string_view kUsage = "usage: ondri-data-sync SRC_DIR DEST_DIR\n";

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

// Rewrites `path` with `lines` unless it already holds exactly them.
bool WriteIfChanged(const std::filesystem::path& path,
                    const std::vector<std::string>& lines) {
  std::string current;
  if (ReadWholeFile(path, current) && current == JoinLines(lines)) return true;
  return RewriteLines(path, lines);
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

bool SyncFile(const DataFolder& src, const DataFolder& dest, DataFile file) {
  if (!std::filesystem::is_regular_file(src.PathOf(file))) {
    return true;  // not shipped: DEST keeps whatever it has
  }
  std::string buffer;
  if (!ReadWholeFile(src.PathOf(file), buffer)) return false;
  std::vector<std::string> lines = SplitAllLines(buffer);
  std::string existing;
  if (file == DataFile::kSpecials &&
      ReadWholeFile(dest.PathOf(file), existing)) {
    lines = MergeSpecials(SplitAllLines(existing), lines);
  }
  return WriteIfChanged(dest.PathOf(file), lines);
}

int Sync(const std::filesystem::path& src_dir,
         const std::filesystem::path& dest_dir) {
  const DataFolder src(src_dir);
  const DataFolder dest(dest_dir);
  if (!src.Exists()) {
    std::fprintf(stderr, "ondri-data-sync: source folder not found: %s\n",
                 src_dir.c_str());
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(dest_dir, error);
  if (!dest.Exists()) {
    std::fprintf(stderr, "ondri-data-sync: cannot create %s\n",
                 dest_dir.c_str());
    return 1;
  }
  int status = 0;
  for (const DataFile file : kReadFiles) {
    if (!SyncFile(src, dest, file)) {
      std::fprintf(stderr, "ondri-data-sync: cannot write %s\n",
                   dest.PathOf(file).c_str());
      status = 1;
    }
  }
  return status;
}

}  // namespace
}  // namespace ondri

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fwrite(ondri::kUsage.data(), 1, ondri::kUsage.size(), stderr);
    return 2;
  }
  return ondri::Sync(argv[1], argv[2]);
}
