// The figures as a Markdown document: what was measured where, one row per
// case with its median, its floor, their ratio and the target, a table of
// cost per character for the long inputs, and notes.
#ifndef ONDRI_BENCH_FIGURES_REPORT_H_
#define ONDRI_BENCH_FIGURES_REPORT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ondri::figures {

struct Figure {
  std::string name;
  int runs = 0;
  std::string median;  // formatted, with its unit
  std::string floor;   // formatted, with its unit
  double ratio = 0;    // median / floor
  std::string target;  // empty when the case has none
  std::optional<bool> met;
};

// The reply time of one kind of long input at several lengths.
struct Growth {
  std::string input;
  std::vector<std::size_t> chars;
  std::vector<double> seconds;  // median reply, one per length
};

struct Report {
  std::string title;
  std::vector<std::string> preamble;  // paragraphs before the tables
  std::vector<Figure> figures;
  std::vector<Growth> growth;
  std::vector<std::string> notes;  // list items after the tables
};

std::string RenderMarkdown(const Report& report);

// "412 ns", "38.2 µs", "1.27 ms", "3.40 s".
std::string FormatSeconds(double seconds);
// "68.23 MB" (10^6 bytes), "488 kB" below a megabyte.
std::string FormatBytes(double bytes);
// "1,000,000".
std::string FormatCount(std::size_t n);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_REPORT_H_
