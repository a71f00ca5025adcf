// Collects the checker's findings as the rules make them.
#ifndef ONDRI_TOOLS_CHECK_REPORT_H_
#define ONDRI_TOOLS_CHECK_REPORT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check/diagnostic.h"
#include "tools/check/knowledge.h"

namespace ondri::check {

class Report {
 public:
  // A finding on a line of the file (0: the file as a whole).
  void Add(const KnowledgeFile& file, std::size_t line, Severity severity,
           std::string_view rule, std::string message);

  // The findings so far, sorted by file and line.
  std::vector<Diagnostic> Sorted() const;

 private:
  std::vector<Diagnostic> diagnostics_;
};

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_REPORT_H_
