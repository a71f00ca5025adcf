/*
 * Loads the compiler's input from disk and stores its output. Both public functions stop at the
 * first fault and describe it in the caller's error string. Writing goes through one helper that
 * compares before it writes.
 */
#include "tools/compile/source_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "tools/compile/source_map.h"

namespace ondri {

namespace fs = std::filesystem;

std::vector<SourceFile> ReadSourceFolder(const fs::path& folder,
                                         std::string& error) {
  std::vector<SourceFile> sources;
  std::error_code code;
  for (const auto& entry : fs::directory_iterator(folder, code)) {
    if (entry.path().extension() != kSourceExtension) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      error = entry.path().string() + ": cannot be read";
      return {};
    }
    sources.push_back({entry.path().filename().string(), text.str()});
  }
  if (code) {
    error = folder.string() + ": " + code.message();
    return {};
  }
  // Directory order is unspecified, and file order decides the order of the brain lines, so
  // without the sort one folder could compile differently on two machines.
  std::sort(sources.begin(), sources.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return sources;
}

namespace {

bool WriteFile(const fs::path& path, const std::string& bytes) {
  // Unchanged files are left alone, so the build sees nothing new in them.
  {
    // A missing file leaves this stream failed, so it counts as changed. The inner block closes
    // the stream before the same path is opened for truncation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    old << in.rdbuf();
    if (in && old.str() == bytes) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

bool WriteCompiledFolder(const CompileResult& result, const fs::path& folder,
                         std::string& error) {
  std::error_code code;
  fs::create_directories(folder, code);
  if (code) {
    error = folder.string() + ": " + code.message();
    return false;
  }
  for (const auto& [name, file] : result.files) {
    if (!WriteFile(folder / name, FileBytes(file))) {
      error = (folder / name).string() + ": cannot be written";
      return false;
    }
  }
  // The map goes last: if a write above fails, the old map stays, and its checksums no longer
  // match the files already replaced.
  if (!WriteFile(folder / kSourceMapName, WriteSourceMap(result))) {
    error = (folder / kSourceMapName).string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace ondri
