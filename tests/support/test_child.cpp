// A program for the tests of running programs: it works through its
// arguments in order, each one an action.
//   --out TEXT, --err TEXT  write TEXT to stdout or stderr
//   --echo-args             write every later argument on a line of its own
//   --cat                   copy stdin to stdout
//   --echo-lines            answer each line of stdin with "got LINE" at once
//   --stdin-kind            write "file", "pipe", "terminal" or "other"
//   --env NAME              write NAME's value and "\n", or "unset\n"
//   --big N                 write N bytes to stdout and N to stderr, in turns
//   --close-outputs         close stdout and stderr
//   --sleep MS              sleep
//   --terminate             raise SIGTERM
//   --exit N                exit with status N
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

namespace {

void Put(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

std::string StdinKind() {
  if (isatty(STDIN_FILENO) == 1) return "terminal";
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0) return "other";
  if (S_ISREG(info.st_mode)) return "file";
  if (S_ISFIFO(info.st_mode)) return "pipe";
  return "other";
}

void WriteBig(long size) {
  const std::string chunk_out(1000, 'o');
  const std::string chunk_err(1000, 'e');
  for (long done = 0; done < size; done += 1000) {
    const std::size_t n =
        static_cast<std::size_t>(std::min(1000L, size - done));
    Put(stdout, std::string_view(chunk_out).substr(0, n));
    Put(stderr, std::string_view(chunk_err).substr(0, n));
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view action = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (action == "--out") {
      Put(stdout, value);
      ++i;
    } else if (action == "--err") {
      Put(stderr, value);
      ++i;
    } else if (action == "--echo-args") {
      for (++i; i < argc; ++i) Put(stdout, std::string(argv[i]) + "\n");
    } else if (action == "--cat") {
      std::cout << std::cin.rdbuf() << std::flush;
    } else if (action == "--echo-lines") {
      for (std::string line; std::getline(std::cin, line);) {
        Put(stdout, "got " + line + "\n");
      }
    } else if (action == "--env") {
      const char* env = std::getenv(value);
      Put(stdout,
          env == nullptr ? std::string("unset\n") : std::string(env) + "\n");
      ++i;
    } else if (action == "--stdin-kind") {
      Put(stdout, StdinKind());
    } else if (action == "--big") {
      WriteBig(std::stol(value));
      ++i;
    } else if (action == "--close-outputs") {
      std::fclose(stdout);
      std::fclose(stderr);
    } else if (action == "--sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(value)));
      ++i;
    } else if (action == "--terminate") {
      raise(SIGTERM);
    } else if (action == "--exit") {
      return std::stoi(value);
    } else {
      Put(stderr, "unknown action " + std::string(action) + "\n");
      return 100;
    }
  }
  return 0;
}
