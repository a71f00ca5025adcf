// The command line of ondri-chat:
//   ondri-chat [--data DIR] [--name NAME] [--seed N] [--trace] [--why]
#ifndef ONDRI_TOOLS_CHAT_OPTIONS_H_
#define ONDRI_TOOLS_CHAT_OPTIONS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ondri {

struct ChatOptions {
  std::optional<std::filesystem::path> data;  // --data: the DATA folder
  std::optional<std::string> name;            // skips the login prompt
  std::optional<std::uint64_t> seed;          // a fixed, reproducible run
  bool trace = false;                         // reply choices to stderr
  bool why = false;   // the best lines, the choice and its reason to stderr
  bool help = false;  // --help: usage, nothing else
};

inline constexpr std::string_view kChatUsage =
    "usage: ondri-chat [--data DIR] [--name NAME] [--seed N] [--trace] "
    "[--why]\n"
    "  --data DIR   the knowledge folder (default: $ONDRI_DATA, else DATA\n"
    "               beside the program, else $XDG_DATA_HOME/ondri, which is\n"
    "               ~/.local/share/ondri unless XDG_DATA_HOME is set)\n"
    "  --name NAME  log in as NAME instead of reading the first input line\n"
    "  --seed N     fixed random seed (a whole number): a reproducible run\n"
    "  --trace      write the brain line chosen for every reply to stderr\n"
    "  --why        explain every reply on stderr: the sentence as matched,\n"
    "               the best lines, why one was taken, what it arms\n"
    "Input: the name first (unless --name is given), then one sentence a\n"
    "line; /idle asks for a conversation starter, /quit or the end of input\n"
    "ends the run.\n";

// The options of the arguments after the program name; nullopt on a usage
// error, with the reason in `error`. Both "--data DIR" and "--data=DIR" are
// accepted.
std::optional<ChatOptions> ParseChatOptions(
    std::span<const std::string_view> args, std::string& error);

}  // namespace ondri

#endif  // ONDRI_TOOLS_CHAT_OPTIONS_H_
