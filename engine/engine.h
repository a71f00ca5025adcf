// The engine: one object that owns the conversation's state and answers
// sentences, offers starters, and opens and closes a run.
//
//   Engine engine(DataFolder(dir), {timer, clock, random});
//   engine.InitEngine();
//   engine.SetSpecialTitled("USER_NAME", "mary");
//   std::string reply = engine.GetReply("hello");
//   engine.ShutdownEngine();
//
// Front ends drive it through ChatSession (engine/chat_session.h). Every
// knowledge file is read afresh when it is needed, so edits count from the
// next sentence. A missing file reads as one without lines; a failed write
// leaves the old file in place, the conversation goes on, and memory_saved()
// or log_written() tell of it.
#ifndef ONDRI_ENGINE_ENGINE_H_
#define ONDRI_ENGINE_ENGINE_H_

#include <functional>
#include <string>
#include <string_view>

#include "engine/brain.h"
#include "engine/conversation_state.h"
#include "engine/kept_brain.h"
#include "engine/pattern.h"
#include "engine/platform.h"
#include "engine/variety.h"
#include "knowledge/data_folder.h"
#include "knowledge/phrase_tables.h"
#include "knowledge/special_store.h"

namespace ondri {

// What one reply cycle chose, for knowledge authors' tracing.
struct ReplyTrace {
  DataFile brain = DataFile::kBrain;  // the file that was scanned
  BrainChoice choice;                 // chosen, line number, score, ties
  Captures captures;                  // the captures of the chosen line
  bool retry = false;                 // no line chosen: the retry runs next
  std::string sentence;    // as the cycle got it (a retry gets it matched)
  std::string cleaned;     // the sentence after the tables and punctuation
  std::string normalised;  // trimmed and upper-cased, as patterns see it
  FollowUpMode mode = FollowUpMode::kOrdinary;
  std::vector<std::string> expected;  // the awaited topics, in that mode
  std::size_t variety = 0;            // the VARIETY depth; 0: ties were drawn
  PassedOver passed_over;  // equal lines passed over as chosen lately
  // Which part of a sentence cut by CLAUSES answered, from 1 (cleaned and
  // normalised are that part's), of how many; 0 and 0 for the whole.
  std::size_t part = 0;
  std::size_t parts = 0;
};

class Engine {
 public:
  Engine(DataFolder folder, Platform platform);

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads SPC.data, gives the first VERSION record the running version,
  // saves, resets the conversation state and draws the first idle interval
  // (10 to 20 whole seconds). False when SPC.data could not be saved.
  [[nodiscard]] bool InitEngine();
  // Saves SPC.data, logs "LOGGED OUT" and an empty separator line. False
  // when the save or a log line failed.
  [[nodiscard]] bool ShutdownEngine();

  // One reply cycle: logs the question, cleans the sentence, scans the
  // brain that the state calls for (JNT.data while a follow-up is awaited),
  // renders, falls back to "ERR" or retries in the ordinary brain, sets the
  // follow-up state, logs the answer and switches the idle timer.
  std::string GetReply(std::string_view sentence);

  // Picks a starter of STR.data at random, renders it, sets its follow-up
  // state, logs it and switches the idle timer. A `number` from 1 to the
  // number of starters takes that starter of the file instead of drawing
  // one (so a conversation file can test a given starter).
  std::string GetStarter(std::size_t number = 0);

  // IdleAllowed takes the value that the last reply left in IdleAllowedNext;
  // called once the reply is handed back.
  void HandOverIdleAllowed() { state_.idle_allowed = state_.idle_allowed_next; }

  // The named special rendered as a template; empty when there is none.
  std::string GetSpecial(std::string_view name);
  // The named special's value as it was last loaded or stored, not
  // rendered and without touching SPC.data; empty when there is none.
  std::string StoredValue(std::string_view name) const;
  // Whether a special of that name was last loaded or stored.
  bool HasSpecial(std::string_view name) const;
  // Stores TitleCase(value) under the name (when a record has it), as
  // literal text (see AsLiteralText), and saves. False when the save failed.
  [[nodiscard]] bool SetSpecialTitled(std::string_view name,
                                      std::string_view value);
  // Appends one log line with the clock's time and date. False when the
  // append failed (the log is left as it was).
  [[nodiscard]] bool WriteLog(std::string_view text);

  const ConversationState& state() const { return state_; }
  // False when the latest save of SPC.data failed.
  bool memory_saved() const { return store_.last_save_ok(); }
  // False when the latest log append failed.
  bool log_written() const { return log_written_; }
  // Why the latest log append failed (path and reason); empty when it
  // worked.
  const std::string& log_problem() const { return log_problem_; }
  // Why memory cannot be read or saved (path and reason); empty while all
  // is well.
  const std::string& memory_problem() const { return store_.problem(); }

  // Called after every brain scan of a reply cycle, when set.
  void set_trace(std::function<void(const ReplyTrace&)> trace) {
    trace_ = std::move(trace);
  }

 private:
  friend struct EngineTestPeer;  // tests set up a state, or failing saves

  // A text as the brain sees it.
  struct MatchedText {
    std::string cleaned;     // after the tables and punctuation
    std::string normalised;  // trimmed and upper-cased
  };
  MatchedText Matched(std::string_view sentence);
  // One scan of the brain that `mode` calls for.
  BrainChoice ScanText(const MatchedText& text, FollowUpMode mode,
                       Captures& captures, std::vector<EqualLine>* equals);
  // The cycle from the brain scan on, for a sentence already logged and
  // cleaned: `texts` holds the whole sentence, then its parts if it is cut.
  std::string ReplyCycle(std::string_view sentence,
                         std::vector<MatchedText> texts, FollowUpMode mode);
  // The template is a copy: rendering reloads the store it may come from.
  std::string RenderTemplate(std::string tmpl);
  void SwitchIdleTimerByFollowUp(bool& idle_flag);
  // Writes a log line whose failure the conversation goes on from.
  void Log(std::string_view text);

  DataFolder folder_;
  Platform platform_;
  ConversationState state_;
  Captures captures_;
  SpecialStore store_;
  PhraseTables tables_;  // parsed tables, kept while their files stay the same
  KeptBrain brain_;      // BRN.data, kept parsed
  KeptBrain follow_up_brain_;  // JNT.data, kept parsed
  Variety variety_;            // what was said lately
  bool log_written_ = true;
  std::string log_problem_;
  std::function<void(const ReplyTrace&)> trace_;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_ENGINE_H_
