// Peak resident memory of a chat run, measured in a child process of its
// own (a fresh process image, so nothing the figures did before counts):
// start-up, then one reply to each conversation sentence.
#ifndef ONDRI_BENCH_FIGURES_PEAK_MEMORY_H_
#define ONDRI_BENCH_FIGURES_PEAK_MEMORY_H_

#include <filesystem>
#include <string_view>
#include <vector>

#include "bench/figures_case.h"
#include "bench/figures_report.h"

namespace ondri::figures {

// The argument that runs this program as the child: --peak-memory DIR.
inline constexpr std::string_view kPeakMemoryFlag = "--peak-memory";

// The child's side: runs the chat on the DATA folder `data_dir` and prints
// its peak resident memory (VmHWM) in bytes. Returns the exit status.
int PrintPeakMemoryOfChat(const std::filesystem::path& data_dir);

// The parent's side: on a generated brain of 1,000,000 lines (100,000 in a
// quick run), next to its largest file, and on the shipped knowledge.
// Throws when a child fails.
std::vector<Figure> PeakMemoryFigures(const Options& options);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_PEAK_MEMORY_H_
