// ondri-check: checks a whole DATA folder with the engine's own readers and
// prints what it finds, one finding a line, then a summary.
//
//   $ ondri-check --data data
//   data/BRN.data:12: error: the pattern needs two bars ... [pattern-bars]
//   1 error, 0 warnings, 0 notes in 9 files
//
// With --conversation it runs conversation files on a scratch copy of the
// folder and reports each reply that differs from the one expected; with
// --unanswered it lists the sentences of the log that get ERR today.
//
// Exit status: 0 without errors (and, with --strict, without warnings),
// 1 otherwise, 2 on a usage error or a missing folder or file.

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "knowledge/data_folder_choice.h"
#include "knowledge/line_file.h"
#include "tools/check/check_folder.h"
#include "tools/check/check_options.h"
#include "tools/check/conversation_check.h"
#include "tools/check/conversation_files.h"
#include "tools/check/diagnostic.h"
#include "tools/check/log_questions.h"
#include "tools/check/scratch_folder.h"
#include "tools/check/sentence_replay.h"
#include "tools/check/unanswered.h"
#include "tools/compile/source_map.h"
#include "tools/options/command_line.h"

namespace ondri {
namespace {

using check::CheckOptions;
using check::Diagnostic;

void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

void Complain(std::string_view what, const std::filesystem::path& path) {
  std::fprintf(stderr, "ondri-check: %.*s: %s\n", static_cast<int>(what.size()),
               what.data(), path.c_str());
}

// The findings, the summary, and the exit status they give. A finding on
// a line that the knowledge compiler wrote names its source line too.
int Report(std::span<const Diagnostic> diagnostics, std::size_t files,
           bool strict, const SourceMap& map = {}) {
  for (const Diagnostic& diagnostic : diagnostics) {
    std::string text = check::FormatDiagnostic(diagnostic);
    const auto place =
        map.Find(std::filesystem::path(diagnostic.file).filename().string(),
                 diagnostic.line);
    if (diagnostic.line > 0 && place) {
      text += " (" + map.Describe(*place) + ")";
    }
    Print(text);
  }
  const check::Tally tally = check::CountDiagnostics(diagnostics);
  Print(check::SummaryLine(tally, files));
  if (tally.errors > 0) return 1;
  if (strict && tally.warnings > 0) return 1;
  return 0;
}

int CheckConversations(const CheckOptions& options, const DataFolder& folder) {
  const check::ConversationFiles found =
      check::FindConversationFiles(options.conversations);
  if (!found.missing.empty()) {
    for (const std::filesystem::path& path : found.missing) {
      Complain("conversation file not found", path);
    }
    return 2;
  }
  std::vector<Diagnostic> diagnostics = found.findings;
  for (const std::filesystem::path& file : found.files) {
    const std::vector<Diagnostic> findings = check::CheckConversationFile(
        file, folder, options.seed.value_or(check::kDefaultConversationSeed));
    diagnostics.insert(diagnostics.end(), findings.begin(), findings.end());
  }
  return Report(diagnostics, found.files.size(), options.strict);
}

int ListUnanswered(const CheckOptions& options, const DataFolder& folder) {
  const std::filesystem::path log =
      options.log.value_or(folder.PathOf(DataFile::kLog));
  std::string text;
  std::string error;
  // The log grows without bound; it is read whole however large it is.
  const ReadOutcome read =
      ReadWholeFile(log, text, error, std::numeric_limits<std::size_t>::max());
  if (read == ReadOutcome::kMissing) {
    Complain("log not found", log);
    return 2;
  }
  if (read == ReadOutcome::kFailed) {
    std::fprintf(stderr, "ondri-check: %s\n", error.c_str());
    return 2;
  }
  const std::unique_ptr<check::ScratchFolder> scratch =
      check::ScratchFolder::Copy(folder, error);
  if (!scratch) {
    std::fprintf(stderr, "ondri-check: %s\n", error.c_str());
    return 2;
  }
  const std::vector<std::string> sentences = check::LoggedSentences(text);
  const check::UnansweredReport report =
      check::FindUnanswered(sentences, [&scratch](std::string_view sentence) {
        return check::BrainAnswers(scratch->folder(), sentence);
      });
  for (const std::string& line : check::FormatUnanswered(report)) Print(line);
  return 0;
}

int Run(const CheckOptions& options) {
  // The folder the front ends would run on, by the same rule.
  const DataFolderChoice choice =
      ResolveDataFolder(ProcessDataFolderInputs(options.data));
  if (!choice.error.empty()) {
    std::fprintf(stderr, "ondri-check: %s\n", choice.error.c_str());
    return 2;
  }
  const DataFolder& folder = choice.folder;
  if (!folder.Exists()) {
    Complain("data folder not found", folder.dir());
    return 2;
  }
  switch (options.mode) {
    case check::CheckMode::kConversations:
      return CheckConversations(options, folder);
    case check::CheckMode::kUnanswered:
      return ListUnanswered(options, folder);
    case check::CheckMode::kFolder:
      break;
  }
  const check::CheckResult result = check::CheckDataFolder(folder);
  return Report(result.diagnostics, result.files_read, options.strict,
                SourceMap::Load(folder.dir()));
}

}  // namespace
}  // namespace ondri

int main(int argc, char** argv) {
  return ondri::RunCommand(
      argc, argv, "ondri-check", ondri::check::kCheckUsage,
      ondri::check::ParseCheckOptions,
      [](const ondri::CheckOptions& options) { return ondri::Run(options); });
}
