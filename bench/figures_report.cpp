/*
 * Turns a finished Report into one Markdown string; it measures nothing and keeps no state.
 * RenderMarkdown writes title, preamble, figures, growth and notes in that order and leaves out
 * the last two when they are empty. Medians and floors arrive as text, formatted beforehand by
 * callers with FormatSeconds and FormatBytes, while ratios and costs per character are formatted
 * here through ThreeDigits.
 */
#include "bench/figures_report.h"

#include <cstdio>
#include <string_view>

namespace ondri::figures {
namespace {

// Three significant digits at most, as "%.3g" without the exponent form.
std::string ThreeDigits(double value) {
  char text[32];
  // The decimals shrink as the value grows: 412.3 gives "412", 38.24 gives "38.2" and 2 gives
  // "2.00".
  const char* format = value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f";
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The text of a table cell: its bars escaped, so that they do not end it.
std::string Cell(std::string_view text) {
  std::string cell;
  for (char c : text) {
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

std::string Ratio(double ratio) { return ThreeDigits(ratio) + " ×"; }

std::string Met(const std::optional<bool>& met) {
  // No value means that the case has no target, and its cell stays blank; that differs from a
  // missed target.
  if (!met.has_value()) return "";
  return *met ? "yes" : "**no**";
}

void AppendFigures(const std::vector<Figure>& figures, std::string& out) {
  out += "| case | runs | median | floor | ratio | target | met |\n";
  out += "|---|--:|--:|--:|--:|---|---|\n";
  for (const Figure& f : figures) {
    // Only the name is escaped; a bar in the median, floor or target would start a new cell.
    out += "| " + Cell(f.name) + " | " + std::to_string(f.runs) + " | " +
           f.median + " | " + f.floor + " | " + Ratio(f.ratio) + " | " +
           f.target + " | " + Met(f.met) + " |\n";
  }
}

void AppendGrowth(const std::vector<Growth>& growth, std::string& out) {
  if (growth.empty()) return;
  // The column heads come from the first entry, so the other entries are taken to have the same
  // lengths in the same order.
  const Growth& first = growth.front();
  out += "| input |";
  std::string rule = "|---|";
  for (std::size_t chars : first.chars) {
    out += " ns/char at " + FormatCount(chars) + " |";
    rule += "--:|";
  }
  out += " last ÷ first |\n" + rule + "--:|\n";
  for (const Growth& g : growth) {
    out.append("| ").append(Cell(g.input)).append(" |");
    std::vector<double> per_char;
    for (std::size_t i = 0; i < g.chars.size() && i < g.seconds.size(); ++i) {
      // 1e-3 s for 1,000 characters is 1,000 ns for each.
      per_char.push_back(g.seconds[i] * 1e9 / static_cast<double>(g.chars[i]));
      out.append(" ").append(ThreeDigits(per_char.back())).append(" |");
    }
    // Last cost over first: 2,000 after 1,000 gives 2.00, and a flat cost gives 1.00. An entry
    // without measurements gives 0, because back() and front() need an element.
    const double spread =
        per_char.empty() ? 0 : per_char.back() / per_char.front();
    out.append(" ").append(ThreeDigits(spread)).append(" |\n");
  }
}

}  // namespace

std::string RenderMarkdown(const Report& report) {
  std::string out = "# " + report.title + "\n\n";
  for (const std::string& paragraph : report.preamble) {
    out += paragraph + "\n\n";
  }
  AppendFigures(report.figures, out);
  if (!report.growth.empty()) {
    out +=
        "\nReply time per character of the long inputs (flat when the "
        "cost grows linearly):\n\n";
    AppendGrowth(report.growth, out);
  }
  if (!report.notes.empty()) {
    out += "\n";
    for (const std::string& note : report.notes) out += "- " + note + "\n";
  }
  return out;
}

std::string FormatSeconds(double seconds) {
  // The limits are tested from the smallest up: 1.274e-3 passes the first two and becomes "1.27
  // ms".
  if (seconds < 1e-6) return ThreeDigits(seconds * 1e9) + " ns";
  if (seconds < 1e-3) return ThreeDigits(seconds * 1e6) + " µs";
  if (seconds < 1) return ThreeDigits(seconds * 1e3) + " ms";
  return ThreeDigits(seconds) + " s";
}

std::string FormatBytes(double bytes) {
  if (bytes < 1e6) return ThreeDigits(bytes / 1e3) + " kB";
  char text[32];
  // Two decimals at any size from a megabyte up, so 358.409 MB keeps its ".41".
  std::snprintf(text, sizeof text, "%.2f MB", bytes / 1e6);
  return text;
}

std::string FormatCount(std::size_t n) {
  std::string digits = std::to_string(n);
  // Goes from the right, so earlier commas do not shift later places: "1000000" gets one at 4,
  // then one at 1. The signed type lets the count drop below zero and end the loop.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(digits.begin() + at, ',');
  }
  return digits;
}

}  // namespace ondri::figures
