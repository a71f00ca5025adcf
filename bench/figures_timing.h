// Timing a case next to its floor in the same run: one run of each in turn,
// so that whatever else the machine does meanwhile touches both, and the
// median of each side's runs.
#ifndef ONDRI_BENCH_FIGURES_TIMING_H_
#define ONDRI_BENCH_FIGURES_TIMING_H_

#include <functional>
#include <vector>

namespace ondri::figures {

struct PairedRuns {
  // Untimed, before every run of `subject` (resets, clean-ups).
  std::function<void(int run)> prepare;
  std::function<void(int run)> subject;
  std::function<void(int run)> floor;
};

struct PairedTimes {
  int runs = 0;
  double median = 0;  // seconds
  double floor = 0;   // seconds
};

// One untimed warm-up of each side (page cache, buffers, parsed tables),
// then `runs` timed runs of the subject and the floor, alternating.
PairedTimes TimePaired(int runs, const PairedRuns& paired);

// The median of the values (the mean of the middle two for an even count);
// 0 for none.
double Median(std::vector<double> values);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_TIMING_H_
