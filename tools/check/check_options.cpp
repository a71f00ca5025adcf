/*
 * Turns the arguments into a CheckOptions in two steps: a loop reads them one by one, then
 * CheckCombination judges the whole set. The mode is derived last, from which options were
 * present, and stays kFolder if neither --unanswered nor --conversation was given. The first
 * problem found ends parsing with its reason in `error`.
 */
#include "tools/check/check_options.h"

#include "tools/options/command_line.h"

namespace ondri::check {
namespace {

bool TakesValue(std::string_view key) {
  return key == "--data" || key == "--conversation" || key == "--seed" ||
         key == "--log";
}

// Options that belong to one mode only.
bool CheckCombination(const CheckOptions& options, bool unanswered,
                      std::string& error) {
  // The branches form one chain, so only the first conflict is reported. `seed` is tested for
  // presence, not value: --seed 0 also needs --conversation.
  const bool conversations = !options.conversations.empty();
  if (conversations && unanswered) {
    error = "--conversation and --unanswered go separately";
  } else if (options.seed && !conversations) {
    error = "--seed goes with --conversation";
  } else if (options.log && !unanswered) {
    error = "--log goes with --unanswered";
  } else if (options.strict && unanswered) {
    error = "--strict does not go with --unanswered";
  } else {
    return true;
  }
  return false;
}

}  // namespace

std::optional<CheckOptions> ParseCheckOptions(
    std::span<const std::string_view> args, std::string& error) {
  CheckOptions options;
  bool unanswered = false;
  CommandLine line(args);
  while (line.Next()) {
    if (line.Is("--strict")) {
      options.strict = true;
      continue;
    }
    if (line.Is("--unanswered")) {
      unanswered = true;
      continue;
    }
    if (line.IsHelp()) {
      options.help = true;
      continue;
    }
    const std::string_view key = line.key();
    if (!TakesValue(key)) {
      error = line.Unknown();
      return std::nullopt;
    }
    // A missing value becomes empty text, which the check further down rejects for the path
    // options; --seed is handled before it and has its own message.
    const std::string_view value = line.TakeValue().value_or("");
    if (key == "--seed") {
      options.seed = ParseWholeNumber(value);
      if (!options.seed) {
        error.assign("--seed needs a whole number, not '")
            .append(value)
            .append("'");
        return std::nullopt;
      }
      continue;
    }
    if (value.empty()) {
      error.assign(key).append(key == "--data" ? " needs a folder"
                               : key == "--conversation"
                                   ? " needs a file or folder"
                                   : " needs a file");
      return std::nullopt;
    }
    // A repeated --data or --log replaces the earlier one, while --conversation, the only key left
    // for the last branch, adds to the list in order.
    if (key == "--data") {
      options.data = std::filesystem::path(value);
    } else if (key == "--log") {
      options.log = std::filesystem::path(value);
    } else {
      options.conversations.emplace_back(value);
    }
  }
  // Waits until the loop is done so that the order of options does not matter. It applies with
  // --help too.
  if (!CheckCombination(options, unanswered, error)) return std::nullopt;
  if (unanswered) {
    options.mode = CheckMode::kUnanswered;
  } else if (!options.conversations.empty()) {
    options.mode = CheckMode::kConversations;
  }
  return options;
}

}  // namespace ondri::check
