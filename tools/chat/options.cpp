/*
 * Turns the arguments into ChatOptions in one pass, trying the flags first and then the options
 * that take a value. The first error ends the parse; a repeated option overwrites its earlier
 * value.
 */
#include "tools/chat/options.h"

#include "tools/options/command_line.h"

namespace ondri {

std::optional<ChatOptions> ParseChatOptions(
    std::span<const std::string_view> args, std::string& error) {
  ChatOptions options;
  CommandLine line(args);
  while (line.Next()) {
    if (line.Is("--why")) {
      options.why = true;
      continue;
    }
    if (line.Is("--trace")) {
      options.trace = true;
      continue;
    }
    if (line.IsHelp()) {
      // Parsing goes on after help, so a bad argument later in the line is still an error.
      options.help = true;
      continue;
    }
    const std::string_view key = line.key();
    // Checked before TakeValue, so an unknown option is reported as unknown and not as lacking a
    // value.
    if (key != "--data" && key != "--name" && key != "--seed") {
      error = line.Unknown();
      return std::nullopt;
    }
    const std::optional<std::string_view> value = line.TakeValue();
    if (!value) {
      error = std::string(key) + " needs a value";
      return std::nullopt;
    }
    if (key == "--data") {
      if (value->empty()) {
        error = "--data needs a folder";
        return std::nullopt;
      }
      options.data = std::filesystem::path(*value);
    } else if (key == "--name") {
      options.name = std::string(*value);
    } else {
      options.seed = ParseWholeNumber(*value);
      if (!options.seed) {
        error =
            "--seed needs a whole number, not '" + std::string(*value) + "'";
        return std::nullopt;
      }
    }
  }
  return options;
}

}  // namespace ondri
