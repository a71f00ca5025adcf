// Where and when the figures were taken: the date, the machine's processor
// and core counts, the build type and the source tree's git commit.
#ifndef ONDRI_BENCH_FIGURES_MACHINE_H_
#define ONDRI_BENCH_FIGURES_MACHINE_H_

#include <string>

namespace ondri::figures {

struct Machine {
  std::string date;       // UTC, "2026-12-22 10:04 UTC"
  std::string processor;  // the model name in /proc/cpuinfo, or "unknown"
  unsigned hardware_concurrency = 0;
  std::string nproc;       // what `nproc` prints, or "unknown"
  std::string build_type;  // CMAKE_BUILD_TYPE of this build
  std::string commit;      // `git describe --always --dirty`, or "unknown"
};

Machine DescribeMachine();

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_MACHINE_H_
