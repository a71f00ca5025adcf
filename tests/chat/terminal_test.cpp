// ondri-chat on a pseudo-terminal: replies are typed out at the chat
// window's pace, and a user who stays idle gets a starter when the idle
// timer runs out.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/chat/chat_test_support.h"
#include "tests/support/argv.h"
#include "tests/support/temp_dir.h"

namespace ondri::testing {
namespace {

using Clock = std::chrono::steady_clock;

class TerminalProgram {
 public:
  explicit TerminalProgram(const std::vector<std::string>& args) {
    const Argv argv(ONDRI_CHAT_BINARY, args);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execv(argv.program(), argv.data());
      _exit(127);
    }
  }
  ~TerminalProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }

  // Reads until `text` has appeared in the output or `timeout` has passed;
  // returns when the text's first and last bytes arrived (or nothing).
  std::optional<std::pair<Clock::time_point, Clock::time_point>> WaitFor(
      const std::string& text, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      const std::size_t at = Plain().find(text);
      if (at != std::string::npos) {
        return std::make_pair(arrival_[plain_index_[at]],
                              arrival_[plain_index_[at + text.size() - 1]]);
      }
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 50) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        output_ += buffer[i];
        arrival_.push_back(Clock::now());
      }
    }
    return std::nullopt;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  int Finish() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // The output without carriage returns, with a map back to raw positions.
  std::string Plain() {
    std::string plain;
    plain_index_.clear();
    for (std::size_t i = 0; i < output_.size(); ++i) {
      if (output_[i] == '\r') continue;
      plain += output_[i];
      plain_index_.push_back(i);
    }
    return plain;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string output_;
  std::vector<Clock::time_point> arrival_;
  std::vector<std::size_t> plain_index_;
};

TEST(ChatTerminal, TypesRepliesOutAndOffersAStarterWhenIdle) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  // Seed 1 draws an idle interval of 11 seconds.
  TerminalProgram chat(
      {"--data", data.string(), "--name", "mary", "--seed", "1"});
  ASSERT_TRUE(chat.started());

  const std::string opening = "Hello Mary, welcome back.";
  const auto typed = chat.WaitFor(opening, std::chrono::seconds(10));
  ASSERT_TRUE(typed) << "no opening line";
  // 25 characters at 60 to 69 ms each: the last arrives well after the first.
  EXPECT_GE(typed->second - typed->first,
            std::chrono::milliseconds(60 * (opening.size() - 1) - 100));

  // Nobody types: the starter comes when the 11 s countdown runs out.
  const Clock::time_point idle_from = Clock::now();
  const auto starter =
      chat.WaitFor("How was your day, Mary?", std::chrono::seconds(25));
  ASSERT_TRUE(starter) << "no idle starter";
  EXPECT_GE(starter->first - idle_from, std::chrono::seconds(8));

  chat.Type("/quit\r");
  EXPECT_EQ(chat.Finish(), 0);
  const std::vector<std::string> log = LogLines(data / "LOG.data");
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[2], "STARTER |How was your day, Mary?|");
  EXPECT_EQ(log[log.size() - 2], "LOGGED OUT");
}

}  // namespace
}  // namespace ondri::testing
