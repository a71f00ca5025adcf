// The console on a pseudo-terminal: ondri-chat types replies out at the chat
// window's pace, gives a user who stays idle a starter when the idle timer
// runs out but not while the line holds text, and the console reports the
// edit line's whole text every time it changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/chat_session.h"
#include "tests/chat/chat_test_support.h"
#include "tests/support/argv.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace ondri::testing {
namespace {

using Clock = std::chrono::steady_clock;

class TerminalProgram {
 public:
  // With `ignore_hangup` the program is run as nohup runs it, so that a
  // terminal going away does not simply kill it.
  TerminalProgram(const std::string& program,
                  const std::vector<std::string>& args,
                  bool ignore_hangup = false) {
    const Argv argv(program, args);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (ignore_hangup) signal(SIGHUP, SIG_IGN);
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
      if (!ReadOutput(50)) break;
    }
    return std::nullopt;
  }

  // Reads until `text` has appeared `count` times in the output.
  bool WaitForCount(const std::string& text, std::size_t count,
                    std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      const std::string plain = Plain();
      std::size_t found = 0;
      for (std::size_t at = plain.find(text); at != std::string::npos;
           at = plain.find(text, at + text.size())) {
        ++found;
      }
      if (found >= count) return true;
      if (!ReadOutput(50)) break;
    }
    return false;
  }

  // Writes the keys a few at a time and reads the echo in between, so that
  // neither side's buffer fills up while the other waits.
  void Type(const std::string& keys) {
    for (std::size_t at = 0; at < keys.size(); at += 256) {
      const std::size_t size = std::min<std::size_t>(256, keys.size() - at);
      ASSERT_EQ(write(master_, keys.data() + at, size),
                static_cast<ssize_t>(size));
      ReadOutput(5);
    }
  }

  // Writes the keys as fast as the program takes them, as a terminal
  // pastes; false when it has not taken them all within `timeout`.
  bool Paste(const std::string& keys, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    // Not blocked in a write while the program waits for its echo to be
    // read.
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    std::size_t at = 0;
    while (at < keys.size() && Clock::now() < deadline) {
      ReadOutput(0);
      const ssize_t n = write(master_, keys.data() + at,
                              std::min<std::size_t>(4096, keys.size() - at));
      if (n > 0) {
        at += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EAGAIN) {
        break;
      } else {
        pollfd fd{master_, POLLOUT | POLLIN, 0};
        poll(&fd, 1, 100);
      }
    }
    fcntl(master_, F_SETFL, flags);
    return at == keys.size();
  }

  // The bytes the program has written to the terminal so far.
  std::size_t OutputSize() const { return output_.size(); }

  // Hangs the terminal up, as closing its window does.
  void CloseTerminal() {
    close(master_);
    master_ = -1;
  }

  // The terminal's settings as the program left them.
  termios Mode() const {
    termios mode{};
    EXPECT_EQ(tcgetattr(master_, &mode), 0);
    return mode;
  }

  // Waits for the program to end, reading its output meanwhile; its exit
  // status, or -1 when it did not exit normally within ten seconds.
  int Finish() {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end";
        return -1;
      }
      ReadOutput(20);
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Reads what the program wrote within `milliseconds`; false once the
  // terminal is closed.
  bool ReadOutput(int milliseconds) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) {
      output_ += buffer[i];
      arrival_.push_back(Clock::now());
    }
    return true;
  }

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

// Cooked: the terminal edits and echoes lines itself, as between reads and
// after the program.
bool Cooked(const termios& mode) {
  return (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
}

// The console driver's records: "changed <text>", "line <text>" or "end".
std::vector<std::string> DriverEvents(const std::filesystem::path& file) {
  const std::string content = ReadFile(file);
  std::vector<std::string> events;
  std::size_t at = 0;
  while (at < content.size()) {
    const std::size_t space = content.find(' ', at);
    const std::size_t colon = content.find(':', at);
    if (content.compare(at, 4, "end\n") == 0) {
      events.push_back("end");
      at += 4;
      continue;
    }
    if (space == std::string::npos || colon == std::string::npos) {
      ADD_FAILURE() << "broken record at " << at;
      break;
    }
    const std::size_t size = std::stoul(content.substr(space + 1));
    events.push_back(content.substr(at, space + 1 - at) +
                     content.substr(colon + 1, size));
    at = colon + 1 + size + 1;
  }
  return events;
}

TEST(ChatTerminal, TypesRepliesOutAndOffersAStarterWhenIdle) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  // Seed 1 draws an idle interval of 11 seconds.
  TerminalProgram chat(ONDRI_CHAT_BINARY, {"--data", data.string(), "--name",
                                           "mary", "--seed", "1"});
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

TEST(ChatTerminal, HoldsTheStarterWhileTheLineHoldsText) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  // Seed 1 draws an idle interval of 11 seconds, counted from before the
  // opening line is typed out.
  TerminalProgram chat(ONDRI_CHAT_BINARY, {"--data", data.string(), "--name",
                                           "mary", "--seed", "1"});
  ASSERT_TRUE(chat.started());
  ASSERT_TRUE(
      chat.WaitFor("Hello Mary, welcome back.\n> ", std::chrono::seconds(10)));
  EXPECT_FALSE(Cooked(chat.Mode())) << "libedit edits the line";

  chat.Type("x");
  EXPECT_FALSE(chat.WaitFor("How was", std::chrono::seconds(11)))
      << "a starter while the line holds text";

  // Emptied, the line lets a fresh countdown start.
  const Clock::time_point erased = Clock::now();
  chat.Type("\x7f");
  const auto starter = chat.WaitFor("How was", std::chrono::seconds(20));
  ASSERT_TRUE(starter) << "no idle starter";
  EXPECT_GE(starter->first - erased, std::chrono::seconds(10));
  EXPECT_TRUE(Cooked(chat.Mode())) << "cooked while the starter is typed out";
  ASSERT_TRUE(
      chat.WaitFor("How was your day, Mary?\n> ", std::chrono::seconds(5)));

  chat.Type("/quit\r");
  EXPECT_EQ(chat.Finish(), 0);
  EXPECT_TRUE(Cooked(chat.Mode())) << "cooked after the run";
  const std::vector<std::string> log = LogLines(data / "LOG.data");
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[2], "STARTER |How was your day, Mary?|");
}

TEST(ChatTerminal, ReportsTheWholeEditLineEveryTimeItChanges) {
  TempDir scratch;
  const std::filesystem::path events = scratch.path() / "events.txt";
  TerminalProgram console(ONDRI_CONSOLE_DRIVER_BINARY, {events.string()});
  ASSERT_TRUE(console.started());
  const auto prompts = [&console](std::size_t count) {
    return console.WaitForCount("> ", count, std::chrono::seconds(30));
  };
  ASSERT_TRUE(prompts(1));

  // "a", " " after it, Ctrl-T swapping the two (the same length, other
  // text), Backspace leaving the space, Ctrl-A (the cursor moves, the text
  // stays) and Ctrl-U emptying the line. Then UTF-8 text, a Tab kept
  // literally, two Backspaces and Enter.
  console.Type("a \x14\x7f\x01\x15Zo\xc3\xab\t\x7f\x7f\r");
  ASSERT_TRUE(prompts(2));
  // Up brings the line back from history.
  console.Type("\x1b[A!\r");
  ASSERT_TRUE(prompts(3));
  // A line far longer than libedit's first buffers, characters of one to
  // four UTF-8 bytes.
  const char* const kCharacters[] = {"a", " ", "\xc3\xa9", "\xe6\x97\xa5",
                                     "\xf0\x9f\x98\x80"};
  std::string long_line;
  std::vector<std::string> typed_out;
  for (int i = 0; i < 3000; ++i) {
    long_line += kCharacters[i % 5];
    typed_out.push_back("changed " + long_line);
  }
  console.Type(long_line + "\r");
  ASSERT_TRUE(prompts(4));
  console.Type("\x04");  // Ctrl-D on the empty line ends the input
  EXPECT_EQ(console.Finish(), 0);
  EXPECT_TRUE(Cooked(console.Mode())) << "cooked after the run";

  std::vector<std::string> expected = {
      "changed a",          "changed a ",         "changed  a",
      "changed  ",          "changed ",           "changed Z",
      "changed Zo",         "changed Zo\xc3\xab", "changed Zo\xc3\xab\t",
      "changed Zo\xc3\xab", "changed Zo",         "line Zo",
      "changed Zo",         "changed Zo!",        "line Zo!"};
  expected.insert(expected.end(), typed_out.begin(), typed_out.end());
  expected.push_back("line " + long_line);
  expected.push_back("end");
  const std::vector<std::string> got = DriverEvents(events);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], expected[i]) << "event " << i;
  }
}

TEST(ChatTerminal, DropsThePastedRestOfALineLongerThanASentence) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  TerminalProgram chat(ONDRI_CHAT_BINARY, {"--data", data.string(), "--name",
                                           "mary", "--seed", "1"});
  ASSERT_TRUE(chat.started());
  ASSERT_TRUE(
      chat.WaitFor("Hello Mary, welcome back.\n> ", std::chrono::seconds(10)));

  // Half a megabyte pasted on one line, then a sentence: the rest of the long
  // line is read and dropped unshown, not taken key by key through the
  // editor, and the sentence after it is answered.
  const std::string pasted = "ab" + std::string(1 << 19, 'x');
  ASSERT_TRUE(chat.Paste(pasted + "\rhow are you\r", std::chrono::seconds(120)))
      << "the paste was not taken";
  ASSERT_TRUE(chat.WaitFor("I am fine. And you?", std::chrono::seconds(120)));
  EXPECT_LT(chat.OutputSize(), pasted.size() / 2)
      << "the whole paste shown: " << chat.OutputSize() << " bytes";
  chat.Type("/quit\r");
  EXPECT_EQ(chat.Finish(), 0);
  EXPECT_TRUE(Cooked(chat.Mode())) << "cooked after the run";

  const std::vector<std::string> log = LogLines(data / "LOG.data");
  const auto question = std::find_if(
      log.begin(), log.end(),
      [](const std::string& line) { return line.starts_with("QUESTION |"); });
  ASSERT_NE(question, log.end());
  EXPECT_EQ(*question, "QUESTION |" + pasted.substr(0, kMaxInputBytes) + "|");
  EXPECT_NE(std::find(log.begin(), log.end(), "QUESTION |how are you|"),
            log.end());
}

TEST(ChatTerminal, EndsTheInputWhenTheTerminalGoesAway) {
  TempDir scratch;
  const std::filesystem::path events = scratch.path() / "events.txt";
  TerminalProgram console(ONDRI_CONSOLE_DRIVER_BINARY, {events.string()},
                          /*ignore_hangup=*/true);
  ASSERT_TRUE(console.started());
  ASSERT_TRUE(console.WaitForCount("> ", 1, std::chrono::seconds(30)));
  console.Type("abc");
  ASSERT_TRUE(console.WaitForCount("abc", 1, std::chrono::seconds(10)));
  console.CloseTerminal();
  EXPECT_EQ(console.Finish(), 0);
  const std::vector<std::string> expected = {"changed a", "changed ab",
                                             "changed abc", "end"};
  EXPECT_EQ(DriverEvents(events), expected);
}

}  // namespace
}  // namespace ondri::testing
