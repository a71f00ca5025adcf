/*
 * Feeds the steps one at a time to a Runner that holds at most one live session and the latest
 * utterance. A step that needs a session starts one on demand, so a script of names alone starts
 * none. Say and idle steps replace the latest utterance, and an expect step matches its text
 * against it. Findings gather in the Runner under the line of the step being run and come out
 * through Finish, which closes the session first so that problems told during the close are
 * included.
 */
#include "tools/check/conversation_run.h"

#include <memory>
#include <string>

#include "engine/chat_session.h"
#include "engine/reply_trace.h"
#include "engine/starters.h"
#include "engine/std_platform.h"
#include "engine/template_segment.h"
#include "knowledge/line_file.h"
#include "tools/check/quiet_timer.h"
#include "tools/check/wildcard.h"

namespace ondri::check {
namespace {

// The number of the first starter of the folder's STR.data that reads
// `wanted`, its segments (a name, a capture) read as "*"; 0 when none does.
std::size_t StarterNumber(const DataFolder& folder, std::string_view wanted) {
  std::string buffer;
  ReadWholeFile(folder.PathOf(DataFile::kStarters), buffer);
  const std::vector<StarterEntry> starters = ParseStarters(buffer);
  // Entry 0 is passed over, which leaves 0 free to mean that nothing matched.
  for (std::size_t k = 1; k < starters.size(); ++k) {
    std::string shape;
    for (const std::string_view segment : TemplateSegments(starters[k].text)) {
      switch (KindOfSegment(segment)) {
        case SegmentKind::kCapture:
        case SegmentKind::kSpecial:
          shape += '*';
          break;
        case SegmentKind::kText:
          shape += segment;
          break;
        // Adds nothing to the shape, not even a "*", so the wanted text must read as if the
        // segment were not there.
        case SegmentKind::kSet:
          break;
      }
    }
    // The shape is the pattern and `wanted` the text it is held against. A shape "How was it, *?"
    // therefore takes both "How was it, *?" and "How was it, Mary?".
    if (MatchesWildcards(shape, wanted)) return k;
  }
  return 0;
}

// One run: the platform and the session on it.
struct LiveRun {
  LiveRun(const DataFolder& folder, std::uint64_t seed, ChatProblems problems)
      : random(seed),
        session(folder, {timer, clock, random}, std::move(problems)) {}

  // These three stand before the session because its constructor takes them: members are built in
  // this order and destroyed in reverse, so they are ready before it and outlast it.
  QuietTimer timer;
  LocalClock clock;
  SharedRandom random;
  ChatSession session;
};

class Runner {
 public:
  Runner(std::string_view path, const DataFolder& folder, std::uint64_t seed,
         const UtteranceListener& listener)
      : path_(path), folder_(folder), seed_(seed), listener_(listener) {}

  void Step(const ConversationStep& step) {
    // Set before anything else, since starting a session can already report problems and Problem
    // reads this line.
    line_ = step.line;
    switch (step.kind) {
      case StepKind::kName:
        // Only stored: a session already live keeps the name it logged in with.
        name_ = step.text;
        return;
      case StepKind::kSay:
        Live().session.BeginSend();
        latest_ = Live().session.Reply(step.text);
        Live().session.EndOutput();
        Tell(step);
        return;
      case StepKind::kIdle: {
        std::size_t number = 0;
        if (!step.text.empty()) {
          // Looked up before Live(), so an unknown starter starts no session and leaves the latest
          // utterance as it was.
          number = StarterNumber(folder_, step.text);
          if (number == 0) {
            Problem("no starter of STR.data reads '" + step.text + "'");
            return;
          }
        }
        Live().session.BeginIdle();
        latest_ = Live().session.Starter(number);
        Live().session.EndOutput();
        Tell(step);
        return;
      }
      case StepKind::kExpect:
        Live();  // a "<" first checks the opening line
        if (!MatchesWildcards(step.text, latest_)) {
          std::string message = "expected '";
          message.append(step.text).append("', got '").append(latest_);
          message.append("'");
          Problem(std::move(message));
        }
        return;
      case StepKind::kRestart:
        // With no run live this starts one just to close it, so the folder still sees a whole run.
        // The next run waits for a step that needs it, which lets a "/name" after the restart take
        // effect.
        Live();
        Close();
        return;
    }
  }

  std::vector<Diagnostic> Finish() {
    Close();
    return std::move(findings_);
  }

 private:
  // The run going on, started now when there is none.
  LiveRun& Live() {
    if (run_) return *run_;
    ChatProblems problems;
    problems.memory = [this](std::string_view why) {
      Problem(std::string("memory cannot be saved: ").append(why));
    };
    problems.log = [this](std::string_view why) {
      Problem(std::string("the log cannot be written: ").append(why));
    };
    run_ = std::make_unique<LiveRun>(folder_, seed_, std::move(problems));
    ChatSession& session = run_->session;
    if (listener_) {
      session.set_trace(
          [this](const ReplyTrace& scan) { scans_.push_back(scan); });
    }
    // The callbacks tell of a failed save or log line.
    static_cast<void>(session.Start());
    static_cast<void>(session.LogIn(name_));
    latest_ = session.Open();
    return *run_;
  }

  void Tell(const ConversationStep& step) {
    // The listener gets references to the step, the text and the scans. The scans are cleared
    // right after the call, so it must copy what it wants to keep.
    if (listener_) listener_({step, latest_, scans_});
    scans_.clear();
  }

  void Close() {
    // Lets Finish follow a "/restart" or an empty script, where no run is left to close.
    if (!run_) return;
    static_cast<void>(run_->session.Close());
    run_.reset();
  }

  void Problem(std::string message) {
    findings_.push_back({std::string(path_), line_, Severity::kError,
                         std::move(message), std::string(kConversationRule)});
  }

  std::string_view path_;
  const DataFolder& folder_;
  std::uint64_t seed_;
  const UtteranceListener& listener_;
  std::unique_ptr<LiveRun> run_;
  std::vector<ReplyTrace> scans_;  // of the cycle going on
  std::string name_{kDefaultLoginName};
  std::string latest_;    // the latest utterance: opening, reply or starter
  std::size_t line_ = 0;  // of the step being run
  std::vector<Diagnostic> findings_;
};

}  // namespace

std::vector<Diagnostic> RunConversation(std::string_view path,
                                        std::span<const ConversationStep> steps,
                                        const DataFolder& folder,
                                        std::uint64_t seed,
                                        const UtteranceListener& listener) {
  Runner runner(path, folder, seed, listener);
  for (const ConversationStep& step : steps) runner.Step(step);
  return runner.Finish();
}

}  // namespace ondri::check
