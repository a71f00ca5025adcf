/*
 * Turns the origins kept by the compiler into a text map, and answers later which source line
 * stands behind a compiled line. Writing folds neighbouring lines of equal origin into runs under
 * a header with the file's size and checksum. Loading gathers the current bytes of the files named
 * in the map, then parses it and keeps only the runs whose header still fits those bytes. Lookups
 * work on those runs alone and never go back to the disk.
 */
#include "tools/compile/source_map.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ondri {

std::uint64_t Checksum(std::string_view bytes) {
  // Maps already written hold results of this exact arithmetic, so changing either constant makes
  // their files count as changed. The product wraps modulo 2^64.
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

namespace {

std::string Hex(std::uint64_t value) {
  // Sixteen digits and the terminating null. The zero padding matters because Read compares
  // checksums as text.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string WriteSourceMap(const CompileResult& result) {
  std::string out;
  for (const auto& [name, file] : result.files) {
    auto bytes = FileBytes(file);
    out += "file " + name + " " + std::to_string(bytes.size()) + " " +
           Hex(Checksum(bytes)) + "\n";
    std::size_t i = 0;
    // Origins a:12, a:12, a:12, a:13 come out as "1 3 a:12" and "4 1 a:13": first line, count,
    // place.
    while (i < file.origins.size()) {
      std::size_t j = i + 1;
      while (j < file.origins.size() &&
             file.origins[j].file == file.origins[i].file &&
             file.origins[j].line == file.origins[i].line)
        ++j;
      out += std::to_string(i + 1) + " " + std::to_string(j - i) + " " +
             file.origins[i].file + ":" + std::to_string(file.origins[i].line) +
             "\n";
      i = j;
    }
  }
  return out;
}

SourceMap SourceMap::Read(std::string_view text,
                          const std::map<std::string, std::string>& bytes) {
  SourceMap map;
  std::istringstream in{std::string(text)};
  std::string line;
  std::string current;  // the file whose runs follow; empty: skip them
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "file") {
      std::string name, hex;
      std::size_t size = 0;
      fields >> name >> size >> hex;
      auto found = bytes.find(name);
      bool fits = found != bytes.end() && found->second.size() == size &&
                  Hex(Checksum(found->second)) == hex;
      // A header that does not fit clears current, so the runs below it are skipped until the next
      // header.
      current = fits ? name : "";
      continue;
    }
    if (current.empty() || first.empty()) continue;
    std::size_t start = 0, count = 0;
    std::string place;
    try {
      start = std::stoul(first);
    } catch (...) {
      continue;
    }
    fields >> count >> place;
    // The last colon is the separator, so a file name may itself contain one.
    auto colon = place.rfind(':');
    if (colon == std::string::npos || count == 0) continue;
    SourcePlace where{place.substr(0, colon), 0};
    try {
      where.line = std::stoul(place.substr(colon + 1));
    } catch (...) {
      continue;
    }
    // The count becomes an inclusive last line: start 4 with count 3 is stored as 4 -> 6.
    map.runs_[current][start] = {start + count - 1, where};
  }
  return map;
}

SourceMap SourceMap::Load(const std::filesystem::path& data_dir) {
  auto read = [](const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
  };
  std::string text;
  if (!read(data_dir / kSourceMapName, text)) return {};
  std::map<std::string, std::string> bytes;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("file ", 0) != 0) continue;
    std::string name = line.substr(5, line.find(' ', 5) - 5);
    // A name with a slash gets no entry in bytes, so Read drops its runs.
    if (name.find('/') != std::string::npos) continue;
    read(data_dir / name, bytes[name]);
  }
  SourceMap map = Read(text, bytes);
  std::error_code error;
  if (std::filesystem::is_directory(data_dir / "source", error)) {
    map.source_dir_ = data_dir / "source";
  }
  return map;
}

std::string SourceMap::Describe(const SourcePlace& place) const {
  std::string file = source_dir_.empty()
                         ? place.file
                         : (source_dir_ / place.file).generic_string();
  return file + ":" + std::to_string(place.line);
}

std::optional<SourcePlace> SourceMap::Find(std::string_view file,
                                           std::size_t line) const {
  auto runs = runs_.find(file);
  if (runs == runs_.end()) return std::nullopt;
  auto after = runs->second.upper_bound(line);
  if (after == runs->second.begin()) return std::nullopt;
  --after;
  if (line > after->second.first) return std::nullopt;
  return after->second.second;
}

}  // namespace ondri
