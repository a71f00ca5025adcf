// The knowledge checker: every rule over a whole DATA folder, with the
// engine's own readers, so it finds what the engine will make of the files.
//
//   const CheckResult result = CheckDataFolder(DataFolder("data"));
//   for (const Diagnostic& d : result.diagnostics) puts(FormatDiagnostic(d));
#ifndef ONDRI_TOOLS_CHECK_CHECK_FOLDER_H_
#define ONDRI_TOOLS_CHECK_CHECK_FOLDER_H_

#include <cstddef>
#include <vector>

#include "knowledge/data_folder.h"
#include "tools/check/diagnostic.h"

namespace ondri::check {

struct CheckResult {
  std::vector<Diagnostic> diagnostics;  // sorted by file and line
  std::size_t files_read = 0;           // of the nine knowledge files
};

CheckResult CheckDataFolder(const DataFolder& folder);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_CHECK_FOLDER_H_
