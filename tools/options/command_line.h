// The tools' command lines, read one argument at a time: flags given whole
// ("--strict"), options with a value given as "--data DIR" or "--data=DIR",
// and "--help" (or "-h").
//
//   CommandLine line(args);
//   while (line.Next()) {
//     if (line.Is("--strict")) { ...; continue; }
//     if (line.key() == "--data") dir = line.TakeValue();
//   }
#ifndef ONDRI_TOOLS_OPTIONS_COMMAND_LINE_H_
#define ONDRI_TOOLS_OPTIONS_COMMAND_LINE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondri {

class CommandLine {
 public:
  // The arguments after the program name.
  explicit CommandLine(std::span<const std::string_view> args) : args_(args) {}

  // Moves to the next argument; false when there is none left.
  bool Next();

  // The argument as given.
  std::string_view arg() const { return arg_; }
  // True when the argument is `flag`, whole.
  bool Is(std::string_view flag) const { return arg_ == flag; }
  bool IsHelp() const { return Is("--help") || Is("-h"); }
  // The option's name: the argument, or what comes before "=" in
  // "--key=value".
  std::string_view key() const { return key_; }
  // The option's value: what follows "=", or else the next argument, which
  // is then taken; nullopt when the arguments end first.
  std::optional<std::string_view> TakeValue();

  // "unknown argument 'ARG'", for an argument no option knows.
  std::string Unknown() const;

 private:
  std::span<const std::string_view> args_;
  std::size_t next_ = 0;
  std::string_view arg_;
  std::string_view key_;
  std::optional<std::string_view> inline_value_;
};

// A decimal number without sign or junk, within 64 bits; nullopt otherwise.
std::optional<std::uint64_t> ParseWholeNumber(std::string_view text);

// "PROGRAM: ERROR" and the usage, on stderr.
void PrintUsageError(std::string_view program, std::string_view error,
                     std::string_view usage);
// The usage, on stdout.
void PrintUsage(std::string_view usage);

// A program's main: reads the options with `parse` (as ParseChatOptions
// does), answers a usage error (status 2) and --help (status 0) itself, and
// otherwise gives the status of `run` on the options.
template <typename Parse, typename Run>
int RunCommand(int argc, char** argv, std::string_view program,
               std::string_view usage, Parse parse, Run run) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  const auto options = parse(std::span<const std::string_view>(args), error);
  if (!options) {
    PrintUsageError(program, error, usage);
    return 2;
  }
  if (options->help) {
    PrintUsage(usage);
    return 0;
  }
  return run(*options);
}

}  // namespace ondri

#endif  // ONDRI_TOOLS_OPTIONS_COMMAND_LINE_H_
