// The reply as a script or front end feels it: ondri-chat on the shipped
// knowledge, driven over a pipe, each sentence timed from its write to the
// reply's line, next to the floor of reading the files a reply reads.
#ifndef ONDRI_BENCH_FIGURES_PIPE_H_
#define ONDRI_BENCH_FIGURES_PIPE_H_

#include <vector>

#include "bench/figures_case.h"
#include "bench/figures_report.h"

namespace ondri::figures {

// The median and the 95th percentile rows; none when ondri-chat is not
// built.
std::vector<Figure> PipeFigures(const Options& options);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_PIPE_H_
