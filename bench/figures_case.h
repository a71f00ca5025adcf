// What every case shares: the run counts of a full and a quick run, and the
// row a case makes of its times, with its target.
#ifndef ONDRI_BENCH_FIGURES_CASE_H_
#define ONDRI_BENCH_FIGURES_CASE_H_

#include <string>

#include "bench/figures_report.h"
#include "bench/figures_timing.h"

namespace ondri::figures {

struct Options {
  bool quick = false;  // fewer runs, no 1,000,000-line brain, no 10 MiB paste
};

// `full` runs, or a tenth of them (at least three) in a quick run.
int Runs(const Options& options, int full);

// A row of times, without a target.
Figure TimedFigure(std::string name, const PairedTimes& times);
// The target: the median at most `limit` times the floor.
Figure& WithinFloorTimes(Figure& figure, const PairedTimes& times,
                         double limit);
// The target: the median at most `limit` seconds.
Figure& WithinSeconds(Figure& figure, const PairedTimes& times, double limit);

// Keeps a value where the optimiser cannot drop the work that made it.
void Keep(std::size_t value);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_CASE_H_
