// The knowledge compiler: a folder of source files in the knowledge
// notation in, the nine knowledge files of a data folder out, with a
// diagnostic for every fault found on the way and the source line behind
// every line written.
//
// Files are read in name order; the brain lines come out in the order of
// the files, then of the rules in them, so a specific rule written above a
// general one stays above it.
#ifndef ONDRI_TOOLS_COMPILE_KNOWLEDGE_COMPILER_H_
#define ONDRI_TOOLS_COMPILE_KNOWLEDGE_COMPILER_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ondri {

struct SourceFile {
  std::string name;  // as it is named in diagnostics, e.g. "pets.ondri"
  std::string text;
};

struct SourcePlace {
  std::string file;
  std::size_t line = 0;
};

struct CompileDiagnostic {
  SourcePlace place;
  std::size_t column = 1;
  bool error = true;
  bool note = false;  // not an error: worth knowing, no more
  std::string message;
  std::string rule;
};

// One knowledge file as compiled: its lines (without line ends) and, for
// each, the source line that produced it.
struct CompiledFile {
  std::vector<std::string> lines;
  std::vector<SourcePlace> origins;
};

struct CompileResult {
  // Keyed by file name ("BRN.data", ...); all nine are always present.
  std::map<std::string, CompiledFile> files;
  std::vector<CompileDiagnostic> diagnostics;
  bool HasErrors() const;
};

struct CompileOptions {
  // The most phrases one rule may expand to.
  std::size_t expansion_limit = 4000;
};

CompileResult CompileKnowledge(const std::vector<SourceFile>& sources,
                               const CompileOptions& options = {});

// "FILE:LINE:COL: error|warning|note: message [rule]"
std::string FormatDiagnostic(const CompileDiagnostic& diagnostic);

// A file's bytes as the runtime reads them: every line ended by CR LF.
std::string FileBytes(const CompiledFile& file);

}  // namespace ondri

#endif  // ONDRI_TOOLS_COMPILE_KNOWLEDGE_COMPILER_H_
