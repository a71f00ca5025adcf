// The flow of one chat run, shared by every front end: start-up, the login,
// the opening line, sends, idle ticks, edits of the input, the window's
// minimise and restore, and the close. It owns the engine and every rule of
// the idle timer and of IdleAllowed; the front end keeps only what is its
// own (widgets or the terminal, placeholders, yields, typing out) and calls
// the steps in order, yielding between them where it wants to:
//
//   ChatSession session(DataFolder(dir), {timer, clock, random}, problems);
//   session.Start();                       // before the login
//   session.LogIn("mary");
//   type(session.Open());
//   session.BeginSend();  type(session.Reply("hello"));  session.EndOutput();
//   session.BeginIdle();  type(session.Starter());       session.EndOutput();
//   session.history();    // what was said so far, in order
//   session.Close();
#ifndef ONDRI_ENGINE_CHAT_SESSION_H_
#define ONDRI_ENGINE_CHAT_SESSION_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversation_state.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "knowledge/data_folder.h"

namespace ondri {

// One line of the run's conversation: a sentence the user sent, or what
// Ondri said (the opening line, a reply or a starter).
struct Utterance {
  enum class Who { kUser, kOndri };

  Who who;
  std::string text;

  bool operator==(const Utterance&) const = default;
};

// How the front end hears that memory cannot be saved or the log cannot be
// written: once a run each, the first time, with why (the path and the
// system's reason), so that it can tell the user in its own way. The run
// goes on: the values stay in memory and every later save tries again.
// `input_cut` is called each time a sentence longer than kMaxInputBytes is
// cut.
struct ChatProblems {
  std::function<void(std::string_view)> memory;
  std::function<void(std::string_view)> log;
  std::function<void()> input_cut;
};

class ChatSession {
 public:
  // A chat on the knowledge in `folder`: the engine draws from the
  // platform's clock and random source, the session switches its timer.
  // Nothing is read before Start.
  ChatSession(DataFolder folder, Platform platform, ChatProblems problems = {});

  ChatSession(const ChatSession&) = delete;
  ChatSession& operator=(const ChatSession&) = delete;

  // Starts the engine (InitEngine), allows idle starters and draws the first
  // idle interval (10 to 20 whole seconds); the timer stays off. False when
  // SPC.data could not be saved.
  [[nodiscard]] bool Start();
  // The name of the last login (USER_NAME as stored), which the login can
  // offer again; empty when there is none. After Start.
  std::string RememberedName() const;
  // Stores the name typed at the login as USER_NAME, title-cased. False
  // when SPC.data could not be saved. A name the same as the one stored
  // (see IsReturningUser) makes the user a returning one.
  [[nodiscard]] bool LogIn(std::string_view name);

  // Opens the conversation, once per run: switches the idle timer on, logs
  // the login and the opening line, and returns the rendered "START" (empty
  // when there is none), or "START_AGAIN" for a returning user when there
  // is one, for the front end to type out.
  std::string Open();

  // A send starts: the idle timer goes off.
  void BeginSend();
  // The reply to the sentence, cut to kMaxInputBytes first. The timer goes
  // off, and after the reply IdleAllowed says whether idle starters may
  // come: when no answer is awaited, or "*:CONT" is among the awaited
  // topics; then the timer goes on.
  std::string Reply(std::string_view sentence);

  // An idle tick starts: the idle timer goes off and gets a new interval of
  // 10 to 20 whole seconds (one draw).
  void BeginIdle();
  // A conversation starter; IdleAllowed and the timer follow it as they
  // follow a reply (the timer is not switched off first). A `number` from 1
  // to the number of starters takes that starter instead of drawing one.
  std::string Starter(std::size_t number = 0);

  // The reply or starter has been typed out: the idle timer goes on unless
  // an answer is awaited.
  void EndOutput();

  // The input box or line now holds `text`. It is blank when it holds
  // nothing but spaces: then the idle countdown restarts if idle starters
  // are allowed; otherwise, and whenever it is not blank, the timer goes off.
  void InputChanged(std::string_view text);

  // The window was resized, shown or restored: the idle timer goes on
  // unless an answer is awaited.
  void Restored();
  // The window was minimised: the idle timer goes off.
  void Minimised();

  // Ends the run: the idle timer goes off and the engine shuts down
  // (ShutdownEngine). False when a save or a log line failed.
  [[nodiscard]] bool Close();

  const ConversationState& state() const { return engine_.state(); }
  // While true, emptying the input restarts the idle countdown.
  bool idle_allowed() const { return idle_allowed_; }

  // Called after every brain scan of a reply cycle, when set.
  void set_trace(std::function<void(const ReplyTrace&)> trace) {
    engine_.set_trace(std::move(trace));
  }

  // This run's conversation in order: every sentence sent and every
  // opening line, reply and starter, as each step returned it. Empty texts
  // are left out: nothing was said.
  const std::vector<Utterance>& history() const { return history_; }
  // Called after Open, Reply or Starter added to the history.
  void set_on_history_changed(std::function<void()> changed) {
    on_history_changed_ = std::move(changed);
  }

  // The problem callbacks, for a front end whose window that tells of them
  // is made after the session (see ChatProblems).
  void set_on_memory_problem(std::function<void(std::string_view)> tell) {
    problems_.memory = std::move(tell);
  }
  void set_on_log_problem(std::function<void(std::string_view)> tell) {
    problems_.log = std::move(tell);
  }
  void set_on_input_cut(std::function<void()> tell) {
    problems_.input_cut = std::move(tell);
  }

 private:
  friend struct ChatSessionTestPeer;  // tests reach the engine and the flag

  // IdleAllowed and the timer after a reply or a starter.
  void FollowUtterance();
  void SwitchOnUnlessAwaiting();
  // Adds the texts that are not empty; tells the front end when it did.
  void Record(std::initializer_list<Utterance> said);
  // Tells the front end of a failed save or log line, once a run each.
  void CheckMemory();

  Engine engine_;
  IdleTimer& timer_;
  RandomSource& random_;
  bool idle_allowed_ = false;
  ChatProblems problems_;
  bool told_of_memory_ = false;
  bool told_of_log_ = false;
  bool returning_ = false;  // the login name is the one remembered
  std::vector<Utterance> history_;
  std::function<void()> on_history_changed_;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_CHAT_SESSION_H_
