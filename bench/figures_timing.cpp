/*
 * Runs a case and its floor in turns and reduces each to its median, so that a change in the
 * machine's load falls on both. TimePaired does one untimed round first, and Seconds times each
 * later call on its own.
 */
#include "bench/figures_timing.h"

#include <algorithm>
#include <chrono>

namespace ondri::figures {
namespace {

template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

PairedTimes TimePaired(int runs, const PairedRuns& paired) {
  // The preparation may be left unset; the other two callbacks are called unchecked.
  if (paired.prepare) paired.prepare(-1);
  paired.subject(-1);
  paired.floor(-1);
  std::vector<double> subject;
  std::vector<double> floor;
  for (int run = 0; run < runs; ++run) {
    if (paired.prepare) paired.prepare(run);
    subject.push_back(Seconds([&] { paired.subject(run); }));
    floor.push_back(Seconds([&] { paired.floor(run); }));
  }
  return {runs, Median(std::move(subject)), Median(std::move(floor))};
}

// Takes a copy, because nth_element reorders it.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t mid = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + mid, values.end());
  const double upper = values[mid];
  if (values.size() % 2 == 1) return upper;
  // Everything before mid is now at most upper, so the largest there is the lower middle value.
  const double lower = *std::max_element(values.begin(), values.begin() + mid);
  return (lower + upper) / 2;
}

}  // namespace ondri::figures
