#include "bench/figures_peak_memory.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "bench/figures_conversation.h"
#include "bench/figures_folder.h"
#include "bench/sample_knowledge.h"
#include "engine/kept_brain.h"
#include "tests/support/run_program.h"

namespace ondri::figures {
namespace {

// The target text in MemoryFigure says the same 4 MB in words; change both together.
constexpr double kTargetHeadroom = 4e6;  // bytes above the largest file
constexpr int kChildren = 3;

// VmHWM of /proc/self/status in bytes; 0 when it cannot be read.
std::size_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      // Cuts the six characters of the label; stoull skips the blanks and stops at " kB". For
      // 68000 kB the result is 69,632,000.
      return std::stoull(line.substr(6)) * 1024;  // given in kB
    }
  }
  return 0;
}

std::size_t LargestFileBytes(const DataFolder& folder) {
  std::size_t largest = 0;
  // Looks at the folder itself, not at folders inside it; with no regular file the result is 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder.dir())) {
    if (entry.is_regular_file()) {
      largest = std::max(largest, static_cast<std::size_t>(entry.file_size()));
    }
  }
  return largest;
}

// The median peak of kChildren runs of this program in its child mode.
double PeakOfChildren(const DataFolder& folder) {
  // The link names the running binary, so the child is the same build whatever path the program
  // was started by.
  const std::filesystem::path self =
      std::filesystem::read_symlink("/proc/self/exe");
  std::vector<double> peaks;
  for (int i = 0; i < kChildren; ++i) {
    const testing::RunResult result = testing::RunProgram(
        self, {std::string(kPeakMemoryFlag), folder.dir().string()});
    if (result.exit_status != 0) {
      throw std::runtime_error("the memory child failed: " + result.err +
                               result.start_error);
    }
    peaks.push_back(std::stod(result.out));
  }
  return Median(peaks);
}

// What the kept parse of the folder's BRN.data holds: a copy of the file's
// bytes and the index of its lines.
std::size_t KeptParseBytes(const DataFolder& folder) {
  KeptBrain kept;
  kept.Refresh(folder.PathOf(DataFile::kBrain));
  return kept.bytes().size() + kept.IndexMemory();
}

// The median peak of the children next to the folder's largest file and the
// kept parse of its brain.
Figure MemoryFigure(std::string name, const DataFolder& folder,
                    bool with_target) {
  const double peak = PeakOfChildren(folder);
  const double largest = static_cast<double>(LargestFileBytes(folder));
  const double kept = static_cast<double>(KeptParseBytes(folder));
  Figure figure;
  figure.name = std::move(name);
  figure.runs = kChildren;
  figure.median = FormatBytes(peak);
  figure.floor = FormatBytes(largest) + " (largest file) + " +
                 FormatBytes(kept) + " (kept parse)";
  figure.ratio = peak / (largest + kept);
  if (with_target) {
    figure.target = "≤ largest file + 4 MB + kept parse";
    figure.met = peak <= largest + kTargetHeadroom + kept;
  }
  return figure;
}

}  // namespace

int PrintPeakMemoryOfChat(const std::filesystem::path& data_dir) {
  Conversation chat{DataFolder(data_dir)};
  chat.Open();
  for (const bench::TypedSentence& sentence : bench::kConversationSentences) {
    chat.AwaitNothing();
    chat.Send(sentence.typed);
  }
  // VmHWM is a high-water mark, so one reading after the last reply covers start-up and all the
  // replies.
  std::cout << PeakResidentBytes() << "\n";
  return 0;
}

std::vector<Figure> PeakMemoryFigures(const Options& options) {
  std::vector<Figure> figures;
  const std::size_t lines = options.quick ? 100000 : 1000000;
  {
    std::cerr << "peak memory, " << lines << " lines\n";
    // The braces end this folder's life before the shipped one is made.
    FiguresFolder generated;
    generated.Write(DataFile::kBrain,
                    bench::MakeBrain(lines, bench::BrainMix::kConversation));
    figures.push_back(MemoryFigure(
        "peak resident memory, " + FormatCount(lines) + " brain lines",
        generated.folder(), true));
  }
  std::cerr << "peak memory, shipped knowledge\n";
  FiguresFolder shipped;
  figures.push_back(MemoryFigure("peak resident memory, shipped knowledge",
                                 shipped.folder(), false));
  return figures;
}

}  // namespace ondri::figures
