// Running a built program on a scratch copy of a DATA fixture, and reading
// back what it leaves.
#ifndef ONDRI_TESTS_CHAT_PROGRAM_RUN_H_
#define ONDRI_TESTS_CHAT_PROGRAM_RUN_H_

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondri::testing {

struct RunResult {
  int exit_status = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args`, `input` on its stdin (a file, so not a
// terminal) and its stdout and stderr captured. Fails the test when the
// program cannot be started.
RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& args,
                     std::string_view input,
                     const std::filesystem::path& scratch);

// A program driven line by line through pipes, as a script would drive it.
class PipedProgram {
 public:
  PipedProgram(const std::filesystem::path& program,
               const std::vector<std::string>& args);
  ~PipedProgram();
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;

  void WriteLine(std::string_view line);
  // The next line of stdout, or nullopt when none comes within `timeout_ms`.
  std::optional<std::string> ReadLine(int timeout_ms);
  // Closes stdin and waits; the exit status as in RunResult.
  int Finish();

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;
};

// A fresh folder under the system's temporary folder, removed on
// destruction.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Copies the fixture folder `name` to path()/dest and returns that path.
  std::filesystem::path CopyFixture(std::string_view name,
                                    std::string_view dest = "DATA") const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view content);

// The text cut into lines at "\n" (the last line's end is not a line).
std::vector<std::string> Lines(std::string_view text);

// LOG.data's lines with their time and date cut off. Every line must end in
// CR LF, and every non-empty line must carry " HH:MM:SS YYYY-MM-DD"; a line
// that breaks either rule is reported as a test failure.
std::vector<std::string> LogLines(const std::filesystem::path& log_file);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_CHAT_PROGRAM_RUN_H_
