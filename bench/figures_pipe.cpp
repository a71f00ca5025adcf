/*
 * Plays one fixed conversation over and over to a single running ondri-chat process and collects
 * the reply times. The opening line is read off and one round is played before anything is
 * recorded. After that each timed reply is followed by one timed floor read, so both lists grow in
 * step, and both rows are drawn from them.
 */
#include "bench/figures_pipe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/figures_conversation.h"
#include "bench/figures_floor.h"
#include "bench/figures_folder.h"
#include "tests/support/piped_program.h"

namespace ondri::figures {
namespace {

// A conversation in turn, as users hold it: some replies arm an awaited
// answer, so the next sentence is looked up in JNT.data and, unanswered
// there, in BRN.data.
constexpr std::string_view kSentences[] = {
    "hi!",
    "im good thanks, and you?",
    "my favourite colour is green",
    "i have a dog called Biscuit",
    "tell me a riddle",
    "no thanks",
    "what is my favourite colour?",
    "what did you do today?",
    "i cant sleep, its too hot in here",
    "my sister lives in london",
    "whats your favourite food?",
    "bye",
};

constexpr int kReplyTimeoutMs = 10000;

// The value below which `share` of the values lie (nearest rank).
double Percentile(std::vector<double> values, double share) {
  // An empty list would give std::clamp an upper bound below its lower one, which is undefined.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ranks count from 1: for 10 values and a share of 0.95, 9.5 rounds up to rank 10, index 9, the
  // largest. The clamp lifts a share of 0 to rank 1.
  const auto rank = static_cast<std::size_t>(
      std::ceil(share * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace

std::vector<Figure> PipeFigures(const Options& options) {
#ifndef ONDRI_CHAT_PROGRAM
  (void)options;
  return {};
#else
  std::cerr << "reply through ondri-chat over a pipe\n";
  FiguresFolder shipped;
  testing::PipedProgram chat(
      ONDRI_CHAT_PROGRAM, {"--data", shipped.folder().dir().string(), "--name",
                           "Mary", "--seed", "1"});
  if (!chat.started()) throw std::runtime_error(chat.start_error());
  // The opening line must come off the pipe first, or each later read would return the line before
  // the one it waits for.
  if (!chat.ReadLine(kReplyTimeoutMs)) {
    throw std::runtime_error("ondri-chat gave no opening line");
  }
  Floor floor(shipped.ReplyFiles(DataFile::kBrain));
  using Clock = std::chrono::steady_clock;
  // The clock stops at the first line read, so sentence and reply stay paired only while each
  // reply is one line.
  auto reply = [&](std::string_view sentence) {
    const Clock::time_point start = Clock::now();
    if (!chat.WriteLine(sentence) || !chat.ReadLine(kReplyTimeoutMs)) {
      throw std::runtime_error("ondri-chat gave no reply");
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  auto read_floor = [&] {
    const Clock::time_point start = Clock::now();
    floor.Run();
    Keep(floor.line_ends());
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  // One round of the conversation untimed: page cache, parsed files.
  for (std::string_view sentence : kSentences) reply(sentence);
  read_floor();

  const int runs = Runs(options, 1200);
  std::vector<double> replies;
  std::vector<double> floors;
  for (int run = 0; run < runs; ++run) {
    if (run % 200 == 0) TrimLog(shipped.folder());
    // 1,200 runs play the 12 sentences 100 times each; run 0 follows the warm-up's last sentence
    // with the first, keeping the order.
    replies.push_back(reply(
        kSentences[static_cast<std::size_t>(run) % std::size(kSentences)]));
    floors.push_back(read_floor());
  }
  chat.Finish();

  const double floor_median = Median(floors);
  const PairedTimes median{runs, Median(replies), floor_median};
  // The percentile travels in the median field, while the floor stays the median of its reads.
  const PairedTimes p95{runs, Percentile(replies, 0.95), floor_median};
  Figure middle = TimedFigure(
      "reply through ondri-chat over a pipe, shipped knowledge, median",
      median);
  Figure high = TimedFigure(
      "reply through ondri-chat over a pipe, shipped knowledge, 95th "
      "percentile",
      p95);
  return {WithinSeconds(middle, median, 0.4e-3),
          WithinSeconds(high, p95, 0.6e-3)};
#endif
}

}  // namespace ondri::figures
