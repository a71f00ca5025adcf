// ondri_figures: what users feel, each figure next to the floor of the same
// run, as a Markdown table on stdout (and in a file with --out).
//
//   ondri_figures [--quick] [--out FILE]
//
// --quick takes fewer runs and leaves out the 1,000,000-line brain and the
// 10 MiB paste. The exit status is 0 whether targets are met or not; 1 when
// a case could not be measured, 2 for a wrong argument.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "bench/figures_case.h"
#include "bench/figures_long_inputs.h"
#include "bench/figures_machine.h"
#include "bench/figures_peak_memory.h"
#include "bench/figures_pipe.h"
#include "bench/figures_reply_cases.h"
#include "bench/figures_report.h"
#include "bench/figures_startup.h"
#include "engine/chat_session.h"

namespace ondri::figures {
namespace {

constexpr std::string_view kUsage =
    "usage: ondri_figures [--quick] [--out FILE]\n";

// The paragraphs above the table: the machine line, the command that regenerates the file and, for
// a quick run only, a third one, so that a shortened table cannot pass for a full one.
std::vector<std::string> Preamble(const Options& options) {
  const Machine machine = DescribeMachine();
  std::vector<std::string> preamble = {
      "Measured " + machine.date + " at commit `" + machine.commit + "` (" +
          machine.build_type + " build) on " + machine.processor +
          ": std::thread::hardware_concurrency() " +
          std::to_string(machine.hardware_concurrency) + ", nproc " +
          machine.nproc + ".",
      "Regenerate with `cmake --build --preset default && "
      "build/default/bench/ondri_figures --out bench/FIGURES.md`."};
  if (options.quick) {
    preamble.push_back(
        "A quick run: a tenth of the runs, no 1,000,000-line brain, no 10 MiB "
        "paste.");
  }
  return preamble;
}

// Fixed text apart from the input limit, which is taken from kMaxInputBytes (shifted right by 10,
// bytes to KiB). The rest describes how the cases measure, so a change to a case has to be
// repeated here by hand. The notes are the same for quick and full runs.
std::vector<std::string> Notes() {
  return {
      "Every time is the median of `runs` runs after one warm-up; a case and "
      "its floor take turns, one run each, in the same process. Absolute "
      "times move with the machine's load from one run of the program to "
      "the next; the ratio to the floor of the same run moves less.",
      "A reply is one send through ChatSession (BeginSend, Reply, EndOutput) "
      "on a DATA folder on disk, the sentences taken in turn, each from the "
      "state where no answer is awaited, so that it scans BRN.data; the "
      "JNT.data row awaits an answer on FEELING,*. LOG.data is appended to "
      "as in use and, between runs, removed once past 1 MB.",
      "Generated brains: MakeBrain's conversation mix (exact, prefix, suffix, "
      "infix, bracket and general lines; captures through P1, P2, PF, HF, L "
      "and C; USER_NAME) with the shipped tables and SPC.data, answering the "
      "four sentences of kConversationSentences.",
      "Reply floor, the same for every ratio: BRN.data (JNT.data for the "
      "awaited answer), CNV.data, CAS.data, PN1.data, PN2.data, PNF.data and "
      "SPC.data read whole with plain read() calls, 64 KiB at a time into "
      "one reused buffer, and their line ends counted with memchr in the "
      "same pass; no matching. A reply reads "
      "every one of these files whole too, and compares it with the bytes "
      "it last parsed.",
      "Through ondri-chat: the program on a copy of the shipped knowledge, "
      "driven over a pipe with a conversation of twelve sentences in turn "
      "(so some are awaited answers, looked up in JNT.data and then "
      "BRN.data); each reply timed from writing its line to reading the "
      "reply's line, next to the reply floor read in this process.",
      "Long inputs run on the shipped knowledge; their floor reads the same "
      "files and the sentence (from a file of its own) and counts line ends. "
      "ChatSession cuts a sentence to its first " +
          std::to_string(kMaxInputBytes >> 10) +
          " KiB before the engine sees it, so the longer inputs are answered "
          "as that much of them while their floor reads them whole.",
      "Start-up: the engine and the session made, Start, the login and the "
      "opening line rendered, for a returning user (SPC.data already holds "
      "the name). Its floor reads SPC.data, the one file it reads, once.",
      "Peak memory: VmHWM of a child process (a fresh image) that starts up "
      "and answers the four conversation sentences; the floor column is the "
      "largest file of its DATA folder and the kept parse of BRN.data: the "
      "copy of its bytes that each read is compared with, and the index of "
      "its lines.",
  };
}

// The peer comparison that bench/peers/run_peers.sh wrote into the file,
// with a blank line before it; empty when there is none.
std::string KeptPeersSection(const std::string& out_file) {
  constexpr std::string_view kBegin = "<!-- peers: begin -->";
  constexpr std::string_view kEnd = "<!-- peers: end -->";
  if (out_file.empty()) return {};
  // A file that does not exist yet needs no check of its own: nothing is read from it, the text
  // stays empty and neither marker is found. Binary mode keeps the section's line ends as they
  // are.
  std::ifstream in(out_file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  const std::size_t begin = text.find(kBegin);
  // Searching from `begin` skips an end marker that stands before the section. If `begin` is npos
  // this search finds nothing either, so one test below covers both.
  const std::size_t end = text.find(kEnd, begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  // Both markers are kept, so that the next run finds the section again. With `begin` at 100,
  // `end` at 400 and the 19 characters of kEnd, 319 characters are copied.
  return "\n" + text.substr(begin, end + kEnd.size() - begin) + "\n";
}

// Takes the cases one after another, adding their rows in the order of the calls, and only then
// renders. An exception from a case goes up to main before anything is printed or the output file
// is touched.
int Run(const Options& options, const std::string& out_file) {
  Report report;
  report.title = "Ondri figures";
  report.preamble = Preamble(options);
  report.figures.push_back(StartupFigure(options));
  for (Figure& f : PipeFigures(options)) report.figures.push_back(f);
  for (Figure& f : ReplyFigures(options)) report.figures.push_back(f);
  LongInputFigures long_inputs = MeasureLongInputs(options);
  for (Figure& f : long_inputs.figures) report.figures.push_back(f);
  report.growth = std::move(long_inputs.growth);
  for (Figure& f : PeakMemoryFigures(options)) report.figures.push_back(f);
  report.notes = Notes();

  // The old file has to be read here, before the ofstream below opens it: opening empties it, and
  // the peer section would be lost.
  const std::string markdown =
      RenderMarkdown(report) + KeptPeersSection(out_file);
  // Printed first, so the table still reaches stdout when the file cannot be written.
  std::cout << markdown;
  if (!out_file.empty()) {
    std::ofstream out(out_file, std::ios::binary);
    out << markdown;
    // A failed open or write leaves the stream in a failed state, which flush does not clear, so
    // this one test covers opening, writing and flushing.
    if (!out.flush()) {
      std::cerr << "cannot write " << out_file << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace ondri::figures

int main(int argc, char** argv) {
  using ondri::figures::kPeakMemoryFlag;
  using ondri::figures::kUsage;
  ondri::figures::Options options;
  std::string out_file;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      // The peak memory mode takes over the whole process: it returns at once, with no table and
      // no other case run. Without a value after it the flag falls through to the usage message.
      if (arg == kPeakMemoryFlag && i + 1 < argc) {
        return ondri::figures::PrintPeakMemoryOfChat(argv[i + 1]);
      } else if (arg == "--quick") {
        options.quick = true;
      } else if (arg == "--out" && i + 1 < argc) {
        // Steps over the file name so that the loop does not read it as an option: in "--out a.md
        // --quick", i goes from 1 to 2 here and the loop goes on at 3. Given twice, the last name
        // counts.
        out_file = argv[++i];
      } else {
        std::cerr << kUsage;
        return 2;
      }
    }
    // Reached only once every argument has been accepted, so a wrong one ends the program before
    // any measuring starts.
    return ondri::figures::Run(options, out_file);
  } catch (const std::exception& error) {
    std::cerr << "ondri_figures: " << error.what() << "\n";
    return 1;
  }
}
