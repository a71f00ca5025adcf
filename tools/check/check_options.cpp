/*
 * Reads the arguments in a single pass, then judges them together. Flags and values are only
 * stored in the loop; CheckCombination refuses options of different modes afterwards and the mode
 * is derived last, so options may come in any order. Every failure sets `error` and returns
 * nullopt.
 */
#include "tools/check/check_options.h"

#include <charconv>

namespace ondri::check {
namespace {

// A decimal number without sign or junk, within 64 bits.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A number past 64 bits shows in `ec`; for "12x" parsing stops at the x, so `ptr` falls short of
  // the end.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool TakesValue(std::string_view key) {
  return key == "--data" || key == "--conversation" || key == "--seed" ||
         key == "--log";
}

// Options that belong to one mode only.
bool CheckCombination(const CheckOptions& options, bool unanswered,
                      std::string& error) {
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
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--strict") {
      options.strict = true;
      continue;
    }
    if (arg == "--unanswered") {
      unanswered = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    std::string_view key = arg;
    std::optional<std::string_view> value;
    // Only the first "=" splits, so "--data=a=b" has the value "a=b". The flags were compared
    // whole above, so "--strict=1" splits here and is then refused as unknown.
    if (const std::size_t eq = arg.find('=');
        arg.starts_with("--") && eq != std::string_view::npos) {
      key = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (!TakesValue(key)) {
      error.assign("unknown argument '").append(arg).append("'");
      return std::nullopt;
    }
    if (!value) {
      // The next argument is taken whatever it looks like, and `++i` keeps the loop from reading
      // it again. With none left the value is empty, which both branches below refuse.
      value = i + 1 < args.size() ? args[++i] : std::string_view();
    }
    if (key == "--seed") {
      options.seed = ParseSeed(*value);
      if (!options.seed) {
        error.assign("--seed needs a whole number, not '")
            .append(*value)
            .append("'");
        return std::nullopt;
      }
      continue;
    }
    if (value->empty()) {
      error.assign(key).append(key == "--data" ? " needs a folder"
                               : key == "--conversation"
                                   ? " needs a file or folder"
                                   : " needs a file");
      return std::nullopt;
    }
    if (key == "--data") {
      options.data = std::filesystem::path(*value);
    } else if (key == "--log") {
      options.log = std::filesystem::path(*value);
    } else {
      // Only --conversation gets here and each one adds up, whereas a repeated --data or --log
      // keeps the last.
      options.conversations.emplace_back(*value);
    }
  }
  if (!CheckCombination(options, unanswered, error)) return std::nullopt;
  if (unanswered) {
    options.mode = CheckMode::kUnanswered;
  } else if (!options.conversations.empty()) {
    options.mode = CheckMode::kConversations;
  }
  return options;
}

}  // namespace ondri::check
