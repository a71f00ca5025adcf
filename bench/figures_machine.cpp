/*
 * Fills one Machine record from the system clock, /proc/cpuinfo, the thread library and the output
 * of nproc and git. DescribeMachine calls the helpers one after another; they share no state, and
 * the processor and the two program results become "unknown" when there is nothing to read.
 */
#include "bench/figures_machine.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

#include "tests/support/run_program.h"

namespace ondri::figures {
namespace {

std::string UtcNow() {
  const std::time_t now =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

std::string ProcessorModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) {
      // For "model name : X" the name starts two past the colon, after the blank. A line that ends
      // right there passes the check and gives an empty name.
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos && colon + 2 <= line.size()) {
        return line.substr(colon + 2);
      }
    }
  }
  return "unknown";
}

// The first line a program prints, or "unknown" when it fails.
std::string FirstLineOf(const std::filesystem::path& program,
                        const std::vector<std::string>& args) {
  const testing::RunResult result = testing::RunProgram(program, args);
  if (result.exit_status != 0 || result.out.empty()) return "unknown";
  return result.out.substr(0, result.out.find('\n'));
}

}  // namespace

Machine DescribeMachine() {
  Machine machine;
  machine.date = UtcNow();
  machine.processor = ProcessorModel();
  machine.hardware_concurrency = std::thread::hardware_concurrency();
  machine.nproc = FirstLineOf("/usr/bin/nproc", {});
  machine.build_type = ONDRI_BUILD_TYPE;
  // -C points git at the source tree, so the directory the program was started from does not
  // matter.
  machine.commit =
      FirstLineOf("/usr/bin/git", {"-C", ONDRI_SOURCE_DIR, "describe",
                                   "--always", "--dirty", "--abbrev=12"});
  return machine;
}

}  // namespace ondri::figures
