/*
 * Starts a program with posix_spawn and collects what it writes, either in one go through files or
 * line by line through two pipes. The one-go run writes the input file, waits for the child and
 * only then reads the output files. The piped form keeps its descriptors and unread bytes between
 * calls until it is finished. Both report a failed start without ending the test, so the caller
 * still gets a result. The rest makes the scratch folders and reads files and logs back.
 */
#include "tests/chat/program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>

extern char** environ;

namespace ondri::testing {

// With files instead of pipes, neither side can block on a full pipe, however much is written. The
// file names are fixed, so a second run in the same scratch folder replaces the first one's
// output.
RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     std::string_view input,
                     const std::filesystem::path& scratch) {
  const std::filesystem::path in = scratch / "stdin.txt";
  const std::filesystem::path out = scratch / "stdout.txt";
  const std::filesystem::path err = scratch / "stderr.txt";
  WriteFile(in, input);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> argv_text = {program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv_text, so that vector must be complete before this
  // loop and outlive the spawn. The null pointer marks the end of the list.
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  RunResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr,
                                  argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status, so the -1 stays.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

PipedProgram::PipedProgram(const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    ADD_FAILURE() << "no pipes";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child must drop its copy of in[1]: while it held a write end of its own stdin, it would
  // never see the end of input. The closes come after the dup2 actions, which still need the
  // descriptors.
  for (const int fd : {in[0], in[1], out[0], out[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::vector<std::string> argv_text = {program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(),
                  environ) != 0) {
    ADD_FAILURE() << "cannot start " << program;
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends too. With out[1] still open here, a read would not report
  // the end of output after the child exits.
  close(in[0]);
  close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
}

PipedProgram::~PipedProgram() { Finish(); }

void PipedProgram::WriteLine(std::string_view line) {
  const std::string text = std::string(line) + "\n";
  if (write(to_child_, text.data(), text.size()) !=
      static_cast<ssize_t>(text.size())) {
    ADD_FAILURE() << "cannot write to the program";
  }
}

// One read can bring part of a line or several lines, so the surplus waits in pending_. After
// "ok\nne" this returns "ok" and keeps "ne" for the next call.
std::optional<std::string> PipedProgram::ReadLine(int timeout_ms) {
  for (;;) {
    if (const auto end = pending_.find('\n'); end != pending_.npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd ready{from_child_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return std::nullopt;
    char buffer[256];
    const ssize_t got = read(from_child_, buffer, sizeof buffer);
    // The end of output gives nullopt, just as a timeout does.
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

// Stdin is closed before the wait, since a program that reads to the end of its input would
// otherwise never exit. The members are set back to -1, so the destructor's call after an explicit
// one does nothing.
int PipedProgram::Finish() {
  if (to_child_ >= 0) close(to_child_);
  to_child_ = -1;
  int status = 0;
  int result = -1;
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
    result = WEXITSTATUS(status);
  }
  pid_ = -1;
  if (from_child_ >= 0) close(from_child_);
  from_child_ = -1;
  return result;
}

ScratchFolder::ScratchFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes running side by side apart, and the counter does so for
  // folders within one process. An earlier process may have had the same id, so leftovers are
  // removed first.
  path_ = std::filesystem::temp_directory_path() /
          ("ondri-chat-test-" + std::to_string(getpid()) + "-" +
           std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw on a file system error, which would end the
  // process if it left a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::CopyFixture(std::string_view name,
                                                 std::string_view dest) const {
  const std::filesystem::path to = path_ / dest;
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy(std::filesystem::path(ONDRI_CHAT_FIXTURES) / name, to,
                        std::filesystem::copy_options::recursive);
  return to;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  // A file that cannot be opened reads as empty text.
  content << file.rdbuf();
  return content.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// "a\n\nb" gives "a", "" and "b", while "a\n" gives only "a". A "\r" before the "\n" stays on the
// line, which LogLines relies on.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == text.npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> LogLines(const std::filesystem::path& log_file) {
  static const std::regex kStamp(
      " [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}-[0-9]{2}-[0-9]{2}$");
  std::vector<std::string> lines;
  for (std::string line : Lines(ReadFile(log_file))) {
    if (line.empty() || line.back() != '\r') {
      ADD_FAILURE() << "log line without CR LF: " << line;
    } else {
      line.pop_back();
    }
    if (!line.empty()) {
      std::smatch stamp;
      // The pattern is tied to the end of the line, so a time within the text stays.
      if (std::regex_search(line, stamp, kStamp)) {
        line.erase(static_cast<std::size_t>(stamp.position(0)));
      } else {
        ADD_FAILURE() << "log line without time and date: " << line;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ondri::testing
