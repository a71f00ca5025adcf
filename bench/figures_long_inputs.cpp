/*
 * Times replies to ever longer sentences against a floor that grows with them. MeasureLongInputs
 * chooses the inputs and their folders, TimeLongInput opens a new chat and floor for each one, and
 * the times become a row with a shared target. Repeated words also add their medians to a growth
 * series.
 */
#include "bench/figures_long_inputs.h"

#include <iostream>
#include <string>

#include "bench/figures_conversation.h"
#include "bench/figures_floor.h"
#include "bench/figures_folder.h"
#include "bench/figures_text.h"
#include "tests/support/whole_file.h"

namespace ondri::figures {
namespace {

// One limit for every length: a floor of 2 ms allows a median of 40 ms.
constexpr double kTargetTimesFloor = 20;

// The lengths of the sentences whose growth is shown.
constexpr std::size_t kLengths[] = {10000, 100000, 1000000};

// Fewer runs for longer sentences.
int FullRuns(std::size_t chars) {
  // The bounds are inclusive: 1,000,000 characters still get 9 runs, one more gets 5.
  if (chars <= 10000) return 51;
  if (chars <= 300000) return 21;
  if (chars <= 1000000) return 9;
  return 5;
}

// One send of `sentence` from the ordinary state, next to reading the files
// a reply reads and the sentence (from a file of its own) and passing over
// them once.
PairedTimes TimeLongInput(const Options& options, const FiguresFolder& folder,
                          const std::string& sentence) {
  std::vector<std::filesystem::path> files =
      folder.ReplyFiles(DataFile::kBrain);
  // Counting the sentence in the floor keeps the ratio from rising merely because there is more
  // text to read.
  files.push_back(folder.WriteBeside("SENTENCE.txt", sentence));
  Floor floor(std::move(files));
  Conversation chat(folder.folder());
  // Start-up happens once, before the timed runs begin.
  chat.Open();
  PairedRuns paired;
  // Undoes what a send may leave behind: a grown log, or an awaited answer that would take the
  // next sentence to JNT.data.
  paired.prepare = [&](int) {
    TrimLog(folder.folder());
    chat.AwaitNothing();
  };
  paired.subject = [&](int) { Keep(chat.Send(sentence).size()); };
  paired.floor = [&](int) {
    floor.Run();
    Keep(floor.line_ends());
  };
  return TimePaired(Runs(options, FullRuns(sentence.size())), paired);
}

Figure LongInputFigure(std::string name, const PairedTimes& times) {
  Figure figure = TimedFigure(std::move(name), times);
  WithinFloorTimes(figure, times, kTargetTimesFloor);
  return figure;
}

// `word` repeated to each of kLengths, on `folder`.
void MeasureRepeated(const Options& options, const FiguresFolder& folder,
                     std::string_view word, const std::string& label,
                     LongInputFigures& out) {
  Growth growth;
  growth.input = label;
  for (std::size_t chars : kLengths) {
    std::cerr << "long input, " << label << ", " << chars << " chars\n";
    const PairedTimes times =
        TimeLongInput(options, folder, RepeatedWords(word, chars));
    out.figures.push_back(
        LongInputFigure(label + ", " + FormatCount(chars) + " chars", times));
    // Both lists grow together, so equal indexes belong to the same length.
    growth.chars.push_back(chars);
    growth.seconds.push_back(times.median);
  }
  out.growth.push_back(std::move(growth));
}

}  // namespace

LongInputFigures MeasureLongInputs(const Options& options) {
  LongInputFigures out;
  FiguresFolder shipped;
  MeasureRepeated(options, shipped, "dont", "\"dont dont ...\"", out);
  {
    // A separate folder, so that the added rule does not reach the pastes below, which use
    // `shipped`.
    FiguresFolder self_feeding;
    const std::filesystem::path cnv =
        self_feeding.PathOf(DataFile::kConversions);
    // The old contents are read before Write replaces them, so the rule follows the shipped lines.
    // The leading line break keeps it on its own line even if the last one has no ending. Its
    // output, "thank you", contains its input, "you", so it would match again if replaced text
    // were scanned again.
    self_feeding.Write(DataFile::kConversions,
                       testing::ReadFile(cnv) + "\r\n|you|>|thank you|\r\n");
    MeasureRepeated(options, self_feeding, "you",
                    "\"you you ...\" with |you|>|thank you| in CNV.data", out);
  }
  constexpr std::size_t kYouPaste = 200 << 10;
  std::cerr << "long input, 200 KiB paste\n";
  out.figures.push_back(LongInputFigure(
      "paste of 200 KiB of \"you \"",
      TimeLongInput(options, shipped, RepeatedWords("you", kYouPaste))));
  if (!options.quick) {
    // 10,485,760 bytes, past the last bound in FullRuns, so 5 runs.
    constexpr std::size_t kChatPaste = 10 << 20;
    std::cerr << "long input, 10 MiB paste\n";
    out.figures.push_back(
        LongInputFigure("paste of 10 MiB of chat text",
                        TimeLongInput(options, shipped, ChatText(kChatPaste))));
  }
  return out;
}

}  // namespace ondri::figures
