// The flow of one chat run, shared by every front end: start-up, the login,
// the opening line, sends, idle ticks, edits of the input, the window's
// minimise and restore, and the close. It owns the rules of the idle timer
// and of IdleAllowed; the front end keeps only what is its own (widgets or
// the terminal, placeholders, yields, typing out) and calls the steps in
// order, yielding between them where it wants to:
//
//   ChatSession session(engine, timer, random);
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

#include "engine/engine.h"
#include "engine/platform.h"

namespace ondri {

// One line of the run's conversation: a sentence the user sent, or what
// Ondri said (the opening line, a reply or a starter).
struct Utterance {
  enum class Who { kUser, kOndri };

  Who who;
  std::string text;

  bool operator==(const Utterance&) const = default;
};

// The longest sentence a reply reads, in bytes; a longer one is cut there
// (at a character boundary), and so is what the log holds of it.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 10;

class ChatSession {
 public:
  // `timer` and `random` are the ones the engine was given.
  ChatSession(Engine& engine, IdleTimer& timer, RandomSource& random);

  ChatSession(const ChatSession&) = delete;
  ChatSession& operator=(const ChatSession&) = delete;

  // Starts the engine (InitEngine). False when SPC.data could not be saved.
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
  // The reply to the sentence, cut to kMaxInputBytes first; IdleAllowed
  // takes the reply's verdict.
  std::string Reply(std::string_view sentence);

  // An idle tick starts: the idle timer goes off and gets a new interval of
  // 10 to 20 whole seconds (one draw).
  void BeginIdle();
  // A conversation starter.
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

  // This run's conversation in order: every sentence sent and every
  // opening line, reply and starter, as each step returned it. Empty texts
  // are left out: nothing was said.
  const std::vector<Utterance>& history() const { return history_; }
  // Called after Open, Reply or Starter added to the history.
  void set_on_history_changed(std::function<void()> changed) {
    on_history_changed_ = std::move(changed);
  }

  // Called once a run, the first time memory cannot be saved, with why (the
  // path and the system's reason), so the front end can tell the user in
  // its own way. The run goes on: the values stay in memory and every later
  // save tries again.
  void set_on_memory_problem(std::function<void(std::string_view)> tell) {
    on_memory_problem_ = std::move(tell);
  }
  // The same for the conversation log: called once a run, the first time a
  // line cannot be appended.
  void set_on_log_problem(std::function<void(std::string_view)> tell) {
    on_log_problem_ = std::move(tell);
  }
  // Called each time a sentence longer than kMaxInputBytes is cut.
  void set_on_input_cut(std::function<void()> tell) {
    on_input_cut_ = std::move(tell);
  }

 private:
  void SwitchOnUnlessAwaiting();
  // Adds the texts that are not empty; tells the front end when it did.
  void Record(std::initializer_list<Utterance> said);
  // Tells the front end of a failed save or log line, once a run each.
  void CheckMemory();

  Engine& engine_;
  IdleTimer& timer_;
  RandomSource& random_;
  std::function<void(std::string_view)> on_memory_problem_;
  std::function<void(std::string_view)> on_log_problem_;
  std::function<void()> on_input_cut_;
  bool told_of_memory_ = false;
  bool told_of_log_ = false;
  bool returning_ = false;  // the login name is the one remembered
  std::vector<Utterance> history_;
  std::function<void()> on_history_changed_;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_CHAT_SESSION_H_
