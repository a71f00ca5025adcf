// The argument vector of a program to start: its path, then its arguments,
// as the null-ended array of C strings that exec and posix_spawn take. Each
// argument reaches the program exactly as given; no shell reads it.
#ifndef ONDRI_TESTS_SUPPORT_ARGV_H_
#define ONDRI_TESTS_SUPPORT_ARGV_H_

#include <filesystem>
#include <string>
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

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_ARGV_H_
