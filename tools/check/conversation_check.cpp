#include "tools/check/conversation_check.h"

#include <memory>
#include <string>

#include "knowledge/line_file.h"
#include "tools/check/conversation_run.h"
#include "tools/check/conversation_script.h"
#include "tools/check/scratch_folder.h"

namespace ondri::check {

std::vector<Diagnostic> CheckConversationFile(const std::filesystem::path& file,
                                              const DataFolder& knowledge,
                                              std::uint64_t seed) {
  const std::string path = file.string();
  const auto whole_file_error = [&path](std::string message) {
    return std::vector<Diagnostic>{{path, 0, Severity::kError,
                                    std::move(message),
                                    std::string(kConversationRule)}};
  };
  std::string text;
  std::string error;
  if (ReadWholeFile(file, text, error) != ReadOutcome::kRead) {
    if (error.empty()) error = "cannot be read";
    return whole_file_error(std::move(error));
  }
  const ConversationScript script = ParseConversation(path, text);
  // Held until the return because the run works inside this folder.
  const std::unique_ptr<ScratchFolder> scratch =
      ScratchFolder::Copy(knowledge, error);
  if (!scratch) return whole_file_error(std::move(error));

  // Malformed lines do not stop the run: the steps that did parse are still played.
  std::vector<Diagnostic> findings = script.problems;
  std::vector<Diagnostic> mismatches =
      RunConversation(path, script.steps, scratch->folder(), seed);
  findings.insert(findings.end(), mismatches.begin(), mismatches.end());
  SortDiagnostics(findings);
  return findings;
}

}  // namespace ondri::check
