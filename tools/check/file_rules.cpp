// Rules for every knowledge file, on its bytes: whether it can be read, a
// byte-order mark, invalid UTF-8, lines too long, lines of spaces only and
// mixed line ends.
#include <limits>
#include <string>

#include "knowledge/text.h"
#include "tools/check/message.h"
#include "tools/check/rules.h"
#include "tools/check/utf8.h"

namespace ondri::check {
namespace {

// kLineEndKinds comes last so that its value is the number of kinds. The names below follow the
// same order, as a kind is used as their index.
enum LineEnd { kCrLf, kLf, kCr, kLineEndKinds };
constexpr std::string_view kLineEndNames[kLineEndKinds] = {"CR LF", "LF", "CR"};

void CheckReadable(const KnowledgeFile& file, Report& report) {
  if (file.outcome == ReadOutcome::kMissing) {
    report.Add(file, 0, Severity::kWarning, "missing-file",
               "no such file: Ondri reads it as empty");
  } else if (file.outcome == ReadOutcome::kFailed) {
    report.Add(file, 0, Severity::kError, "unreadable-file",
               Cat({file.problem, ": Ondri reads it as empty"}));
  }
}

void CheckByteOrderMark(const KnowledgeFile& file, Report& report) {
  if (!std::string_view(file.bytes).starts_with(kByteOrderMark)) return;
  // In JNT.data the mark joins the first line's topic, which no follow-up
  // can then name; elsewhere it stands before the first bar.
  const bool in_topic = file.id == DataFile::kFollowUpBrain;
  report.Add(file, 1, in_topic ? Severity::kError : Severity::kWarning,
             "byte-order-mark",
             in_topic ? "a byte-order mark starts the file: it becomes part "
                        "of the first line's topic, which then never matches"
                      : "a byte-order mark starts the file: it becomes part "
                        "of the first line; save the file as UTF-8 without "
                        "it");
}

void CheckLines(const KnowledgeFile& file, Report& report) {
  // The limit is raised to the largest size so that lines over kMaxLineBytes come through and can
  // be reported.
  LineReader reader(file.bytes, std::numeric_limits<std::size_t>::max());
  std::string_view line;
  while (reader.Next(line)) {
    // A line of exactly kMaxLineBytes still passes. The shift by 20 in the message turns bytes
    // into MiB.
    if (line.size() > kMaxLineBytes) {
      report.Add(
          file, reader.line_number(), Severity::kError, "long-line",
          Cat({"a line of ", std::to_string(line.size()),
               " bytes, longer than ", std::to_string(kMaxLineBytes >> 20),
               " MiB: Ondri skips it"}));
      // The engine does not read such a line, so its contents are not checked further.
      continue;
    }
    const std::size_t bad = FindInvalidUtf8(line);
    // `bad` counts from 0 and the message from 1: index 4 is shown as byte 5. One finding is made
    // for a line, at the place the search returned.
    if (bad != std::string_view::npos) {
      report.Add(file, reader.line_number(), Severity::kWarning, "invalid-utf8",
                 Cat({"invalid UTF-8 at byte ", std::to_string(bad + 1),
                      " of the line: it shows as garbage and never changes "
                      "case"}));
    }
    if (TrimSpaces(line).empty()) {
      report.Add(file, reader.line_number(), Severity::kNote, "blank-line",
                 "a line of spaces only: every reader passes over it");
    }
  }
}

void CheckLineEnds(const KnowledgeFile& file, Report& report) {
  std::size_t counts[kLineEndKinds] = {};
  std::size_t line = 1;
  // Lines count from 1, so 0 means that no differing end has been met.
  std::size_t first_odd_line = 0;
  int first_kind = -1;
  int odd_kind = -1;
  const std::string_view bytes = file.bytes;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    LineEnd kind;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      kind = kCrLf;
      // Steps over the LF of the pair, which would otherwise be counted as a line end of its own.
      // A CR as the last byte has no partner and counts as CR.
      ++i;
    } else if (bytes[i] == '\r') {
      kind = kCr;
    } else if (bytes[i] == '\n') {
      kind = kLf;
    } else {
      continue;
    }
    ++counts[kind];
    if (first_kind < 0) first_kind = kind;
    // Only the first line that differs is kept; later ones show in the tally alone.
    if (kind != first_kind && first_odd_line == 0) {
      first_odd_line = line;
      odd_kind = kind;
    }
    // Raised after the comparison, because an end belongs to the line it closes.
    ++line;
  }
  // Also the way out for a file without any line end, where both kinds are still -1 and must not
  // be used as an index.
  if (first_odd_line == 0) return;
  std::string tally;
  for (int kind = 0; kind < kLineEndKinds; ++kind) {
    if (counts[kind] == 0) continue;
    if (!tally.empty()) tally.append(", ");
    tally.append(std::to_string(counts[kind])).append(" ");
    tally.append(kLineEndNames[kind]);
  }
  report.Add(
      file, first_odd_line, Severity::kWarning, "mixed-line-ends",
      Cat({"this line ends with ", kLineEndNames[odd_kind], ", the first with ",
           kLineEndNames[first_kind], ": the file mixes line ends (", tally,
           "), and editors may number its lines otherwise than "
           "Ondri"}));
}

}  // namespace

// A file that was not read gets its finding from CheckReadable and skips the rest, so the checks
// on bytes run only on contents that were really loaded.
void CheckFileForm(const Knowledge& knowledge, Report& report) {
  for (const KnowledgeFile& file : knowledge.files()) {
    CheckReadable(file, report);
    if (!file.read()) continue;
    CheckByteOrderMark(file, report);
    CheckLines(file, report);
    CheckLineEnds(file, report);
  }
}

}  // namespace ondri::check
