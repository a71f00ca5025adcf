// Reply time next to its floor: generated brains of 1,000 to 1,000,000 lines
// with the shipped tables, and the shipped knowledge itself, with and
// without an answer awaited.
#ifndef ONDRI_BENCH_FIGURES_REPLY_CASES_H_
#define ONDRI_BENCH_FIGURES_REPLY_CASES_H_

#include <vector>

#include "bench/figures_case.h"
#include "bench/figures_report.h"

namespace ondri::figures {

std::vector<Figure> ReplyFigures(const Options& options);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_REPLY_CASES_H_
