/*
 * Turns paired times into report rows: TimedFigure fills in the times, then one of the two target
 * functions adds a limit and a verdict to that same row.
 */
#include "bench/figures_case.h"

#include <algorithm>
#include <cstdio>

namespace ondri::figures {
namespace {

// Volatile, so that the compiler must carry out each load and store in Keep.
volatile std::size_t kept;

}  // namespace

int Runs(const Options& options, int full) {
  // In a quick run 51 becomes 5, and 9 becomes 3 rather than 0.
  return options.quick ? std::max(3, full / 10) : full;
}

Figure TimedFigure(std::string name, const PairedTimes& times) {
  Figure figure;
  figure.name = std::move(name);
  figure.runs = times.runs;
  figure.median = FormatSeconds(times.median);
  figure.floor = FormatSeconds(times.floor);
  // A floor of zero gives the ratio 0 instead of a division by zero.
  figure.ratio = times.floor > 0 ? times.median / times.floor : 0;
  return figure;
}

Figure& WithinFloorTimes(Figure& figure, const PairedTimes& times,
                         double limit) {
  char text[32];
  std::snprintf(text, sizeof text, "≤ %g × floor", limit);
  figure.target = text;
  figure.met = times.median <= limit * times.floor;
  return figure;
}

Figure& WithinSeconds(Figure& figure, const PairedTimes& times, double limit) {
  figure.target = "≤ " + FormatSeconds(limit);
  figure.met = times.median <= limit;
  return figure;
}

void Keep(std::size_t value) { kept = kept + value; }

}  // namespace ondri::figures
