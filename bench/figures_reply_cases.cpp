/*
 * Times single replies inside this process by calling Send on a Conversation. TimeReplies does the
 * measuring for every row: it opens one conversation per call, resets it before each run and pairs
 * each reply with a floor read. ReplyFigures uses it on the shipped folder first, then through
 * GeneratedBrainFigure on brains that grow tenfold at each step.
 */
#include "bench/figures_reply_cases.h"

#include <iostream>
#include <string>
#include <string_view>

#include "bench/figures_conversation.h"
#include "bench/figures_floor.h"
#include "bench/figures_folder.h"
#include "bench/sample_knowledge.h"

namespace ondri::figures {
namespace {

// What users say to the shipped knowledge (the README's conversation).
constexpr std::string_view kShippedSentences[] = {
    "hi!",
    "im good thanks, and you?",
    "my favourite colour is green",
    "i have a dog called Biscuit",
    "tell me a riddle",
    "no thanks",
    "what is my favourite colour?",
    "bye",
};

// Answers to "How are you doing?", which the shipped JNT.data knows.
constexpr std::string_view kFeelingAnswers[] = {
    "im good thanks",
    "pretty great actually",
    "well not bad at all really",
    "i am happy today",
};

// Sends the sentences in turn, each from the same state (an answer awaited
// on `topics`, or none when it is empty), next to reading the files that a
// reply of that state reads.
PairedTimes TimeReplies(const FiguresFolder& folder, int runs,
                        std::span<const std::string_view> sentences,
                        const std::vector<std::string>& topics = {}) {
  Conversation chat(folder.folder());
  chat.Open();
  // An awaited answer changes which files a reply reads, so the floor's file list follows the same
  // test on topics as prepare.
  Floor floor(folder.ReplyFiles(topics.empty() ? DataFile::kBrain
                                               : DataFile::kFollowUpBrain));
  PairedRuns paired;
  // A reply can arm an awaited answer and lengthen the log; without this reset, later runs would
  // start from another state than earlier ones.
  paired.prepare = [&](int) {
    TrimLog(folder.folder());
    if (topics.empty()) {
      chat.AwaitNothing();
    } else {
      chat.Await(topics);
    }
  };
  paired.subject = [&](int run) {
    // Run 0 sends the second sentence, and with 8 sentences run 7 wraps round to the first. Adding
    // 1 before the cast also turns a run number of -1 into index 0.
    const auto at = static_cast<std::size_t>(run + 1);
    Keep(chat.Send(sentences[at % sentences.size()]).size());
  };
  paired.floor = [&](int) {
    floor.Run();
    Keep(floor.line_ends());
  };
  // The lambdas refer to locals of this function, so paired must be used up before it returns.
  return TimePaired(runs, paired);
}

Figure GeneratedBrainFigure(const Options& options, std::size_t lines,
                            int full_runs) {
  std::cerr << "reply, " << lines << " lines\n";
  FiguresFolder folder;
  folder.Write(DataFile::kBrain,
               bench::MakeBrain(lines, bench::BrainMix::kConversation));
  std::vector<std::string_view> sentences;
  for (const bench::TypedSentence& s : bench::kConversationSentences) {
    sentences.push_back(s.typed);
  }
  const PairedTimes times =
      TimeReplies(folder, Runs(options, full_runs), sentences);
  Figure figure =
      TimedFigure("reply, " + FormatCount(lines) + " brain lines", times);
  // The smaller sizes, 1,000 and 10,000 lines, are reported without this target.
  if (lines >= 100000) WithinFloorTimes(figure, times, 1.0);
  return figure;
}

}  // namespace

std::vector<Figure> ReplyFigures(const Options& options) {
  std::vector<Figure> figures;
  {
    std::cerr << "reply, shipped knowledge\n";
    FiguresFolder shipped;
    const PairedTimes times =
        TimeReplies(shipped, Runs(options, 401), kShippedSentences);
    Figure figure = TimedFigure("reply, shipped knowledge (BRN.data)", times);
    figures.push_back(WithinSeconds(figure, times, 0.6e-3));
    const PairedTimes answers = TimeReplies(shipped, Runs(options, 401),
                                            kFeelingAnswers, {"FEELING", "*"});
    figures.push_back(TimedFigure(
        "reply to an awaited answer, shipped knowledge (JNT.data)", answers));
  }
  // The full run counts shrink as the brains grow and are odd, so a median over them is one
  // measured run, not a mean of two.
  figures.push_back(GeneratedBrainFigure(options, 1000, 401));
  figures.push_back(GeneratedBrainFigure(options, 10000, 201));
  figures.push_back(GeneratedBrainFigure(options, 100000, 51));
  if (!options.quick) {
    figures.push_back(GeneratedBrainFigure(options, 1000000, 15));
  }
  return figures;
}

}  // namespace ondri::figures
