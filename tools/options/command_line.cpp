/*
 * Walks an argument list with one index that Next and TakeValue both advance, so a value taken
 * from the following argument is not read again as an option.
 */
#include "tools/options/command_line.h"

#include <charconv>
#include <cstdio>

namespace ondri {

bool CommandLine::Next() {
  if (next_ >= args_.size()) return false;
  arg_ = args_[next_++];
  key_ = arg_;
  // Without this, the value in "--data=DIR" would still be there for the argument after it.
  inline_value_.reset();
  // Only the first "=" splits: "--data=a=b" gives the key "--data" and the value "a=b".
  if (const std::size_t eq = arg_.find('=');
      arg_.starts_with("--") && eq != std::string_view::npos) {
    key_ = arg_.substr(0, eq);
    inline_value_ = arg_.substr(eq + 1);
  }
  return true;
}

std::optional<std::string_view> CommandLine::TakeValue() {
  if (inline_value_) return inline_value_;
  if (next_ >= args_.size()) return std::nullopt;
  return args_[next_++];
}

std::string CommandLine::Unknown() const {
  std::string message = "unknown argument '";
  message.append(arg_).push_back('\'');
  return message;
}

std::optional<std::uint64_t> ParseWholeNumber(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first non-digit, so "12a" leaves ptr short of end; a number past 64 bits
  // sets ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void PrintUsageError(std::string_view program, std::string_view error,
                     std::string_view usage) {
  std::fprintf(stderr, "%.*s: %.*s\n%.*s", static_cast<int>(program.size()),
               program.data(), static_cast<int>(error.size()), error.data(),
               static_cast<int>(usage.size()), usage.data());
}

void PrintUsage(std::string_view usage) {
  std::fwrite(usage.data(), 1, usage.size(), stdout);
}

}  // namespace ondri
