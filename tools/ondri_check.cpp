// ondri-check: checks a whole DATA folder with the engine's own readers and
// prints what it finds, one finding a line, then a summary.
//
//   $ ondri-check --data data
//   data/BRN.data:12: error: the pattern needs two bars ... [pattern-bars]
//   1 error, 0 warnings, 0 notes in 9 files
//
// Exit status: 0 without errors (and, with --strict, without warnings),
// 1 otherwise, 2 on a usage error or a missing folder.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "tools/check/check_folder.h"
#include "tools/check/diagnostic.h"

namespace ondri {
namespace {

// Goes to stdout with status 0 when help is asked for, and to stderr with status 2 after a bad
// argument.
constexpr std::string_view kUsage =
    "usage: ondri-check [--data DIR] [--strict]\n"
    "  --data DIR  the knowledge folder (default: DATA beside the program)\n"
    "  --strict    fail on warnings too\n"
    "Prints one finding a line, FILE:LINE: error|warning|note: message "
    "[rule],\nthen a summary. Exit status: 0 clean, 1 errors (or warnings "
    "with\n--strict), 2 a usage error or a missing folder.\n";

// An unset data means the default folder, which Run looks up only then.
struct CheckOptions {
  std::optional<std::filesystem::path> data;
  bool strict = false;
  bool help = false;
};

// Reads the arguments from left to right and gives up at the first bad one, with error set. Help
// does not end the parsing, so "--help --bogus" is still an error. When --data is repeated, the
// last one wins.
std::optional<CheckOptions> ParseOptions(
    const std::vector<std::string_view>& args, std::string& error) {
  CheckOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--data" || arg.starts_with("--data=")) {
      std::string_view value;
      if (arg == "--data") {
        if (i + 1 >= args.size()) {
          error = "--data needs a folder";
          return std::nullopt;
        }
        // The next argument is taken whatever it looks like, so "--data --strict" names a folder
        // called "--strict" and leaves strict off.
        value = args[++i];
      } else {
        value = arg.substr(std::string_view("--data=").size());
      }
      // Catches both "--data=" and an empty separate argument, so an empty path never reaches Run.
      if (value.empty()) {
        error = "--data needs a folder";
        return std::nullopt;
      }
      options.data = std::filesystem::path(value);
    } else {
      error.assign("unknown argument '").append(arg).append("'");
      return std::nullopt;
    }
  }
  return options;
}

// Written by length because a string_view need not end in a null.
void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

// Findings and the summary go to stdout, while a missing folder is reported on stderr before any
// check runs.
int Run(const CheckOptions& options) {
  const DataFolder folder =
      options.data ? DataFolder(*options.data) : DefaultDataFolder();
  if (!folder.Exists()) {
    std::fprintf(stderr, "ondri-check: data folder not found: %s\n",
                 folder.dir().c_str());
    return 2;
  }
  const check::CheckResult result = check::CheckDataFolder(folder);
  for (const check::Diagnostic& diagnostic : result.diagnostics) {
    Print(check::FormatDiagnostic(diagnostic));
  }
  const check::Tally tally = check::CountDiagnostics(result.diagnostics);
  Print(check::SummaryLine(tally, result.files_read));
  // Errors decide first, so strict only matters when there are none: two warnings alone give 0, or
  // 1 with strict.
  if (tally.errors > 0) return 1;
  if (options.strict && tally.warnings > 0) return 1;
  return 0;
}

}  // namespace
}  // namespace ondri

int main(int argc, char** argv) {
  // The views point into argv, which outlives them; the program name is left out.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  const std::optional<ondri::CheckOptions> options =
      ondri::ParseOptions(args, error);
  if (!options) {
    // The usage text is a view, so its length is passed along, as the int that "%.*s" requires.
    std::fprintf(stderr, "ondri-check: %s\n%.*s", error.c_str(),
                 static_cast<int>(ondri::kUsage.size()), ondri::kUsage.data());
    return 2;
  }
  if (options->help) {
    std::fwrite(ondri::kUsage.data(), 1, ondri::kUsage.size(), stdout);
    return 0;
  }
  return ondri::Run(*options);
}
