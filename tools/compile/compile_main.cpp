// ondri-compile SOURCE_DIR OUT_DIR: compiles the knowledge source in
// SOURCE_DIR (its *.ondri files) into the nine knowledge files and their
// source map in OUT_DIR. Diagnostics go to standard error; on an error
// nothing is written and the exit status is 1.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/compile/knowledge_compiler.h"
#include "tools/compile/source_map.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ondri-compile SOURCE_DIR OUT_DIR\n";
    return 2;
  }
  std::vector<ondri::SourceFile> sources;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(argv[1], error)) {
    if (entry.path().extension() != ".ondri") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({entry.path().filename().string(), text.str()});
  }
  if (error) {
    std::cerr << argv[1] << ": " << error.message() << "\n";
    return 2;
  }
  auto result = ondri::CompileKnowledge(sources);
  for (const auto& diagnostic : result.diagnostics) {
    std::cerr << ondri::FormatDiagnostic(diagnostic) << "\n";
  }
  if (result.HasErrors()) return 1;
  fs::create_directories(argv[2], error);
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream out(fs::path(argv[2]) / name, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
  };
  bool ok = true;
  for (const auto& [name, file] : result.files) {
    ok = write(name, ondri::FileBytes(file)) && ok;
  }
  ok = write(std::string(ondri::kSourceMapName),
             ondri::WriteSourceMap(result)) &&
       ok;
  if (!ok) {
    std::cerr << argv[2] << ": could not write the knowledge files\n";
    return 1;
  }
  return 0;
}
