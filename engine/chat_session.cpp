/*
 * Carries a chat's steps to the engine, then brings the idle timer, the history and the problem
 * reports into line with what the engine did. After a reply or a starter the timer follows the
 * engine's conversation state, and idle_allowed_ keeps the outcome for later edits of the input.
 * Steps that yield an utterance record it last, so a history callback finds the timer and the flag
 * settled. The first interval is drawn in Start, before Open switches the timer on.
 */
#include "engine/chat_session.h"

#include "engine/pace.h"
#include "engine/welcome.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

// "'" + name + "' LOGGED IN", built by appends (a chain of operator+ on
// temporaries trips a false -Wrestrict in GCC 12 at -O3).
std::string LoginLine(std::string_view name) {
  std::string line;
  // The 12 is the opening quote plus the 11 characters after the name: "mary" needs 4 + 12 = 16.
  line.reserve(name.size() + 12);
  line.append("'").append(name).append("' LOGGED IN");
  return line;
}

std::string OpeningLine(std::string_view opening) {
  std::string line;
  line.reserve(opening.size() + 10);
  line.append("STARTER |").append(opening).push_back('|');
  return line;
}

}  // namespace

ChatSession::ChatSession(DataFolder folder, Platform platform,
                         ChatProblems problems)
    : engine_(std::move(folder), {platform.clock, platform.random}),
      timer_(platform.timer),
      random_(platform.random),
      problems_(std::move(problems)) {}

bool ChatSession::Start() {
  const bool saved = engine_.InitEngine();
  idle_allowed_ = true;
  timer_.SetInterval(DrawIdleInterval(random_));
  CheckMemory();
  return saved;
}

std::string ChatSession::RememberedName() const {
  return engine_.StoredValue("USER_NAME");
}

bool ChatSession::LogIn(std::string_view name) {
  // Must come before the store below, which replaces USER_NAME: afterwards the new name would be
  // compared with itself.
  returning_ = IsReturningUser(engine_.StoredValue("USER_NAME"), name);
  const bool saved = engine_.SetSpecialTitled("USER_NAME", name);
  CheckMemory();
  return saved;
}

std::string ChatSession::Open() {
  timer_.SwitchOn();
  // A failed append leaves the log as it was; the run goes on and the
  // engine's health() tells of it.
  static_cast<void>(
      engine_.WriteLog(LoginLine(engine_.GetSpecial("USER_NAME"))));
  // Rendering the name above has reloaded the specials.
  const bool again = returning_ && engine_.HasSpecial(kStartAgainSpecial);
  std::string opening =
      engine_.GetSpecial(again ? kStartAgainSpecial : kStartSpecial);
  static_cast<void>(engine_.WriteLog(OpeningLine(opening)));
  CheckMemory();
  Record({{Utterance::Who::kOndri, opening}});
  return opening;
}

void ChatSession::BeginSend() { timer_.SwitchOff(); }

std::string ChatSession::Reply(std::string_view sentence) {
  timer_.SwitchOff();
  if (sentence.size() > kMaxInputBytes) {
    sentence = CutAtCharacter(sentence, kMaxInputBytes);
    if (problems_.input_cut) problems_.input_cut();
  }
  std::string reply = engine_.GetReply(sentence);
  FollowUtterance();
  CheckMemory();
  // The history gets the sentence as cut, the text the engine answered. One call for both lines
  // means one callback for the exchange.
  Record({{Utterance::Who::kUser, std::string(sentence)},
          {Utterance::Who::kOndri, reply}});
  return reply;
}

void ChatSession::BeginIdle() {
  timer_.SwitchOff();
  timer_.SetInterval(DrawIdleInterval(random_));
}

std::string ChatSession::Starter(std::size_t number) {
  std::string starter = engine_.GetStarter(number);
  FollowUtterance();
  CheckMemory();
  Record({{Utterance::Who::kOndri, starter}});
  return starter;
}

void ChatSession::EndOutput() { SwitchOnUnlessAwaiting(); }

void ChatSession::InputChanged(std::string_view text) {
  timer_.SwitchOff();
  // Off and on again: a fresh countdown.
  if (idle_allowed_ && TrimSpaces(text).empty()) {
    timer_.SwitchOn();
  }
}

void ChatSession::Restored() { SwitchOnUnlessAwaiting(); }

void ChatSession::Minimised() { timer_.SwitchOff(); }

bool ChatSession::Close() {
  timer_.SwitchOff();
  const bool done = engine_.ShutdownEngine();
  CheckMemory();
  return done;
}

void ChatSession::CheckMemory() {
  // The problem texts are views that last until the engine next saves or logs, so a callback that
  // keeps one must copy it.
  const WriteHealth health = engine_.health();
  if (!told_of_memory_ && !health.memory_saved) {
    // Set before the call, so a callback that leads back here is not called again.
    told_of_memory_ = true;
    if (problems_.memory) problems_.memory(health.memory_problem);
  }
  if (!told_of_log_ && !health.log_written) {
    told_of_log_ = true;
    if (problems_.log) problems_.log(health.log_problem);
  }
}

void ChatSession::Record(std::initializer_list<Utterance> said) {
  bool added = false;
  for (const Utterance& utterance : said) {
    if (utterance.text.empty()) continue;
    history_.push_back(utterance);
    added = true;
  }
  if (added && on_history_changed_) on_history_changed_();
}

void ChatSession::FollowUtterance() {
  const ConversationState& state = engine_.state();
  // "*:CONT" keeps idle starters coming while the answer is awaited.
  idle_allowed_ = !state.awaiting_follow_up || state.Expects(kContinueTopic);
  // Awaiting with "*:CONT" goes off and on, a fresh countdown; awaiting anything else ends off;
  // with nothing awaited the timer is only switched on.
  if (state.awaiting_follow_up) timer_.SwitchOff();
  if (idle_allowed_) timer_.SwitchOn();
}

void ChatSession::SwitchOnUnlessAwaiting() {
  // Never switches off, so a countdown that FollowUtterance started for "*:CONT" runs on after
  // EndOutput.
  if (!engine_.state().awaiting_follow_up) timer_.SwitchOn();
}

}  // namespace ondri
