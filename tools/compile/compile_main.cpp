// ondri-compile [-q] SOURCE_DIR OUT_DIR: compiles the knowledge source in
// SOURCE_DIR (its *.ondri files) into the nine knowledge files and their
// source map in OUT_DIR. Diagnostics go to standard error (with -q, the
// warnings only as a count); on an error nothing is written and the exit
// status is 1.
#include <iostream>
#include <string>
#include <string_view>

#include "tools/compile/knowledge_compiler.h"
#include "tools/compile/source_folder.h"

int main(int argc, char** argv) {
  bool quiet = argc > 1 && std::string_view(argv[1]) == "-q";
  if (argc != 3 + quiet) {
    std::cerr << "usage: ondri-compile [-q] SOURCE_DIR OUT_DIR\n";
    return 2;
  }
  std::string source_dir = argv[1 + quiet];
  std::string out_dir = argv[2 + quiet];
  std::string error;
  auto sources = ondri::ReadSourceFolder(source_dir, error);
  if (!error.empty()) {
    std::cerr << "ondri-compile: " << error << "\n";
    return 2;
  }
  auto result = ondri::CompileKnowledge(sources);
  std::size_t warnings = 0;
  for (const auto& diagnostic : result.diagnostics) {
    if (!diagnostic.error) ++warnings;
    if (diagnostic.error || !quiet) {
      std::cerr << ondri::FormatDiagnostic(diagnostic) << "\n";
    }
  }
  if (quiet && warnings > 0) {
    std::cerr << "ondri-compile: " << warnings << " warnings in " << source_dir
              << " (run without -q to list them)\n";
  }
  if (result.HasErrors()) return 1;
  if (!ondri::WriteCompiledFolder(result, out_dir, error)) {
    std::cerr << "ondri-compile: " << error << "\n";
    return 1;
  }
  return 0;
}
