/*
 * Both constructors copy every string into place first and only then collect a pointer to each, so
 * the null-ended pointer array stays valid for as long as the object lives.
 */
#include "tests/support/argv.h"

#include <algorithm>
#include <string_view>

extern char** environ;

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

Envp::Envp(const EnvChanges& changes) {
  for (char** entry = environ; *entry != nullptr; ++entry) {
    strings_.emplace_back(*entry);
  }
  for (const auto& change : changes) {
    const std::string& name = change.first;
    const auto same_name = [&name](const std::string& entry) {
      // An entry without '=' gives npos here, so the whole entry is compared as the name.
      return std::string_view(entry).substr(0, entry.find('=')) == name;
    };
    // Removing earlier entries first keeps a name from appearing twice: with A=1 inherited,
    // setting A to 2 leaves just A=2.
    std::erase_if(strings_, same_name);
    if (change.second) {
      std::string entry = name;
      entry.append("=").append(*change.second);
      strings_.push_back(std::move(entry));
    }
  }
  for (std::string& text : strings_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

}  // namespace ondri::testing
