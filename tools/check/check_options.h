// The command line of ondri-check:
//   ondri-check [--data DIR] [--strict]
//   ondri-check --conversation FILE [--conversation FILE]... [--data DIR]
//               [--seed N] [--strict]
//   ondri-check --unanswered [--data DIR] [--log FILE]
#ifndef ONDRI_TOOLS_CHECK_CHECK_OPTIONS_H_
#define ONDRI_TOOLS_CHECK_CHECK_OPTIONS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondri::check {

enum class CheckMode {
  kFolder,         // the rules over the DATA folder
  kConversations,  // --conversation: run conversation files
  kUnanswered,     // --unanswered: the log's sentences no line answers
};

struct CheckOptions {
  CheckMode mode = CheckMode::kFolder;
  std::optional<std::filesystem::path> data;         // --data
  std::vector<std::filesystem::path> conversations;  // each --conversation
  std::optional<std::uint64_t> seed;                 // --seed
  std::optional<std::filesystem::path> log;          // --log
  bool strict = false;
  bool help = false;
};

inline constexpr std::string_view kCheckUsage =
    "usage: ondri-check [--data DIR] [--strict]\n"
    "       ondri-check --conversation FILE [--conversation FILE]... "
    "[--data DIR]\n"
    "                   [--seed N] [--strict]\n"
    "       ondri-check --unanswered [--data DIR] [--log FILE]\n"
    "  --data DIR           the knowledge folder (default: DATA beside the\n"
    "                       program)\n"
    "  --strict             fail on warnings too\n"
    "  --conversation FILE  run a conversation file, or every *.conv file of\n"
    "                       a folder in name order, on a scratch copy of the\n"
    "                       knowledge folder\n"
    "  --seed N             the runs' random seed (default 1)\n"
    "  --unanswered         replay the log's sentences and list, most\n"
    "                       frequent first, those that get ERR\n"
    "  --log FILE           the log to read (default: LOG.data of the "
    "folder)\n"
    "Prints one finding a line, FILE:LINE: error|warning|note: message "
    "[rule],\nthen a summary. Exit status: 0 clean, 1 errors (or warnings "
    "with\n--strict), 2 a usage error or a missing folder or file; "
    "--unanswered\nexits with 0 unless it cannot read the folder or the "
    "log.\n";

// The options of the arguments after the program name; nullopt on a usage
// error, with the reason in `error`. Every option with a value takes it as
// the next argument or after "=".
std::optional<CheckOptions> ParseCheckOptions(
    std::span<const std::string_view> args, std::string& error);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_CHECK_OPTIONS_H_
