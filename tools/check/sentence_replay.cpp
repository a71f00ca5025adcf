#include "tools/check/sentence_replay.h"

#include "engine/engine.h"
#include "engine/reply_trace.h"
#include "engine/std_platform.h"

namespace ondri::check {

bool BrainAnswers(const DataFolder& folder, std::string_view sentence) {
  LocalClock clock;
  // Whether a line is chosen never depends on the draws, only which one.
  SharedRandom random(1);
  Engine engine(folder, {clock, random});
  // A memory that cannot be saved changes no choice.
  static_cast<void>(engine.InitEngine());
  bool chosen = false;
  engine.set_trace(
      [&chosen](const ReplyTrace& trace) { chosen = trace.choice.chosen; });
  engine.GetReply(sentence);
  return chosen;
}

}  // namespace ondri::check
