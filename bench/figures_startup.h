// Start-up to the first line on the shipped knowledge: the engine made,
// started, the login, and the opening line rendered.
#ifndef ONDRI_BENCH_FIGURES_STARTUP_H_
#define ONDRI_BENCH_FIGURES_STARTUP_H_

#include "bench/figures_case.h"
#include "bench/figures_report.h"

namespace ondri::figures {

Figure StartupFigure(const Options& options);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_STARTUP_H_
