// ondri-compile [-q] [--check] SOURCE_DIR OUT_DIR: compiles the knowledge
// source in SOURCE_DIR (its *.ondri files) into the nine knowledge files and
// their source map in OUT_DIR. Diagnostics go to standard error, at their
// source lines; with --check the knowledge checker's findings on the output
// too, moved to the source line that wrote each line. With -q only errors
// are listed, the rest counted. On an error in the source nothing is
// written; the exit status is 1 after any error.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "tools/check/check_folder.h"
#include "tools/compile/knowledge_compiler.h"
#include "tools/compile/source_folder.h"

namespace {

// A checker finding on a compiled line, as a diagnostic of its source line.
ondri::CompileDiagnostic AtSource(const ondri::check::Diagnostic& finding,
                                  const ondri::CompileResult& result,
                                  const std::filesystem::path& source_dir) {
  const std::string name =
      std::filesystem::path(finding.file).filename().string();
  ondri::CompileDiagnostic diagnostic;
  diagnostic.place = {finding.file, finding.line};
  auto file = result.files.find(name);
  if (finding.line > 0 && file != result.files.end() &&
      finding.line <= file->second.origins.size()) {
    diagnostic.place = file->second.origins[finding.line - 1];
    diagnostic.place.file =
        (source_dir / diagnostic.place.file).generic_string();
  }
  diagnostic.error = finding.severity == ondri::check::Severity::kError;
  diagnostic.note = finding.severity == ondri::check::Severity::kNote;
  diagnostic.message =
      finding.message + " (" + name + ":" + std::to_string(finding.line) + ")";
  diagnostic.rule = finding.rule;
  return diagnostic;
}

}  // namespace

int main(int argc, char** argv) {
  bool quiet = false;
  bool check = false;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-q") {
      quiet = true;
    } else if (arg == "--check") {
      check = true;
    } else {
      folders.emplace_back(arg);
    }
  }
  if (folders.size() != 2) {
    std::cerr << "usage: ondri-compile [-q] [--check] SOURCE_DIR OUT_DIR\n";
    return 2;
  }
  std::string error;
  auto sources = ondri::ReadSourceFolder(folders[0], error);
  if (!error.empty()) {
    std::cerr << "ondri-compile: " << error << "\n";
    return 2;
  }
  auto result = ondri::CompileKnowledge(sources);
  for (auto& diagnostic : result.diagnostics) {
    diagnostic.place.file =
        (std::filesystem::path(folders[0]) / diagnostic.place.file)
            .generic_string();
  }
  if (!result.HasErrors()) {
    if (!ondri::WriteCompiledFolder(result, folders[1], error)) {
      std::cerr << "ondri-compile: " << error << "\n";
      return 1;
    }
    if (check) {
      auto found = ondri::check::CheckDataFolder(ondri::DataFolder(folders[1]));
      for (const auto& finding : found.diagnostics) {
        result.diagnostics.push_back(AtSource(finding, result, folders[0]));
      }
    }
  }
  std::size_t others = 0;
  bool failed = false;
  for (const auto& diagnostic : result.diagnostics) {
    failed = failed || diagnostic.error;
    if (!diagnostic.error && quiet) {
      ++others;
      continue;
    }
    std::cerr << ondri::FormatDiagnostic(diagnostic) << "\n";
  }
  if (others > 0) {
    std::cerr << "ondri-compile: " << others << " warnings and notes in "
              << folders[0] << " (run without -q to list them)\n";
  }
  return failed ? 1 : 0;
}
