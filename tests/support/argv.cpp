#include "tests/support/argv.h"

namespace ondri::testing {

Argv::Argv(const std::filesystem::path& program,
           const std::vector<std::string>& args) {
  strings_.reserve(args.size() + 1);
  strings_.push_back(program.string());
  strings_.insert(strings_.end(), args.begin(), args.end());
  // The strings are all in place: their buffers no longer move.
  for (std::string& text : strings_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace ondri::testing
