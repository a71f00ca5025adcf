// A file descriptor that closes itself, and pipes made of two of them.
#ifndef ONDRI_TESTS_SUPPORT_UNIQUE_FD_H_
#define ONDRI_TESTS_SUPPORT_UNIQUE_FD_H_

#include <string>
#include <utility>

namespace ondri::testing {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~UniqueFd() { Reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes the descriptor held, if any, and holds `fd` instead.
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

// A pipe whose ends are closed on exec (a child gets only the ends handed
// to it). False with `error` saying why when there is none.
bool MakePipe(UniqueFd& read_end, UniqueFd& write_end, std::string& error);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_UNIQUE_FD_H_
