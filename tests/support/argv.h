// The argument vector of a program to start: its path, then its arguments,
// as the null-ended array of C strings that exec and posix_spawn take. Each
// argument reaches the program exactly as given; no shell reads it. And its
// environment: the test's own with some variables set or removed.
#ifndef ONDRI_TESTS_SUPPORT_ARGV_H_
#define ONDRI_TESTS_SUPPORT_ARGV_H_

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ondri::testing {

class Argv {
 public:
  Argv(const std::filesystem::path& program,
       const std::vector<std::string>& args);
  Argv(const Argv&) = delete;
  Argv& operator=(const Argv&) = delete;

  const char* program() const { return strings_.front().c_str(); }
  char* const* data() const { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Changes to the test's environment for a program started: each variable
// set to its value, or removed when the value is nullopt; later changes of
// one name win.
using EnvChanges =
    std::vector<std::pair<std::string, std::optional<std::string>>>;

// The test's environment with `changes` applied, as the null-ended array of
// "NAME=value" strings that posix_spawn takes.
class Envp {
 public:
  explicit Envp(const EnvChanges& changes);
  Envp(const Envp&) = delete;
  Envp& operator=(const Envp&) = delete;

  char* const* data() const { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_ARGV_H_
