/*
 * Turns the arguments into ChatOptions in one pass from left to right, stopping at the first
 * error. Plain switches are matched whole; the options that take a value are split at the first
 * '=' or take the next argument. A repeated option overwrites the earlier value.
 */
#include "tools/chat_options.h"

#include <charconv>

namespace ondri {
namespace {

// A decimal number without sign or junk, within 64 bits.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so "12x" is caught by ptr, and a
  // number over 64 bits by ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ChatOptions> ParseChatOptions(
    std::span<const std::string_view> args, std::string& error) {
  ChatOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--why") {
      options.why = true;
      continue;
    }
    if (arg == "--trace") {
      options.trace = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    std::string_view key = arg;
    std::optional<std::string_view> value;
    if (const auto eq = arg.find('=');
        arg.starts_with("--") && eq != arg.npos) {
      key = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    // "--why=1" ends here too, since the switches above match only without a value.
    if (key != "--data" && key != "--name" && key != "--seed") {
      error = "unknown argument '" + std::string(arg) + "'";
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = std::string(key) + " needs a value";
        return std::nullopt;
      }
      // Taken whatever it looks like: "--name --why" gives the name "--why". After "--name=" the
      // value is empty but present, so the next argument is left alone.
      value = args[++i];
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
      options.seed = ParseSeed(*value);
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
