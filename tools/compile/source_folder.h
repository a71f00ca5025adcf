// Reading a knowledge source folder: its *.ondri files, by name.
#ifndef ONDRI_TOOLS_COMPILE_SOURCE_FOLDER_H_
#define ONDRI_TOOLS_COMPILE_SOURCE_FOLDER_H_

#include <filesystem>
#include <string>
#include <vector>

#include "tools/compile/knowledge_compiler.h"

namespace ondri {

inline constexpr char kSourceExtension[] = ".ondri";

// The folder's source files, sorted by name; on failure, empty and error
// says why.
std::vector<SourceFile> ReadSourceFolder(const std::filesystem::path& folder,
                                         std::string& error);

// Writes the nine files and the source map into folder (created when
// missing); false, with error set, when a file cannot be written.
bool WriteCompiledFolder(const CompileResult& result,
                         const std::filesystem::path& folder,
                         std::string& error);

}  // namespace ondri

#endif  // ONDRI_TOOLS_COMPILE_SOURCE_FOLDER_H_
