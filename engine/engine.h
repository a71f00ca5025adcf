// The engine: one object that owns the conversation's state and answers
// sentences, offers starters, and opens and closes a run.
//
//   Engine engine(DataFolder(dir), {clock, random});
//   engine.InitEngine();
//   engine.SetSpecialTitled("USER_NAME", "mary");
//   std::string reply = engine.GetReply("hello");
//   engine.ShutdownEngine();
//
// Front ends drive it through ChatSession (engine/chat_session.h), which
// also owns the idle timer and its rules. Every
// knowledge file is read afresh when it is needed, so edits count from the
// next sentence. A missing file reads as one without lines; a failed write
// leaves the old file in place, the conversation goes on, and health() tells
// of it.
#ifndef ONDRI_ENGINE_ENGINE_H_
#define ONDRI_ENGINE_ENGINE_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/captures.h"
#include "engine/conversation_state.h"
#include "engine/platform.h"
#include "knowledge/data_folder.h"
#include "knowledge/phrase_tables.h"
#include "knowledge/special_store.h"

namespace ondri {

struct BrainChoice;  // engine/brain.h
struct EqualLine;    // engine/brain.h
class KeptBrain;     // engine/kept_brain.h
struct ReplyTrace;   // engine/reply_trace.h
class Variety;       // engine/variety.h

// How the files the run writes fared, for the front end to hear of.
struct WriteHealth {
  bool memory_saved = true;         // the latest save of SPC.data worked
  std::string_view memory_problem;  // why memory cannot be read or saved
  bool log_written = true;          // the latest log append worked
  std::string_view log_problem;     // why it failed (path and reason)
};

// What the engine takes from the program around it. The idle timer is the
// chat session's (engine/chat_session.h).
struct EnginePlatform {
  Clock& clock;
  RandomSource& random;
};

// The longest sentence a reply reads, in bytes; the chat session cuts a
// longer one there (at a character boundary), and the log holds no more
// than that of the text of one line.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 10;

class Engine {
 public:
  Engine(DataFolder folder, EnginePlatform platform);

  ~Engine();

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads SPC.data, gives the first VERSION record the running version,
  // saves and resets the conversation state. False when SPC.data could not
  // be saved.
  [[nodiscard]] bool InitEngine();
  // Saves SPC.data, logs "LOGGED OUT" and an empty separator line. False
  // when the save or a log line failed.
  [[nodiscard]] bool ShutdownEngine();

  // One reply cycle: logs the question, cleans the sentence, scans the
  // brain that the state calls for (JNT.data while a follow-up is awaited),
  // renders, falls back to "ERR" or retries in the ordinary brain, sets the
  // follow-up state and logs the answer.
  std::string GetReply(std::string_view sentence);

  // Picks a starter of STR.data at random, renders it, sets its follow-up
  // state and logs it. A `number` from 1 to the number of starters takes
  // that starter of the file instead of drawing one (so a conversation file
  // can test a given starter).
  std::string GetStarter(std::size_t number = 0);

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
  // The views stay valid until the next call that saves or logs.
  WriteHealth health() const {
    return {store_.last_save_ok(), store_.problem(), log_written_,
            log_problem_};
  }

  // Called after every brain scan of a reply cycle, when set (see
  // engine/reply_trace.h).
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
  // The brain that `mode` calls for, read whole and parsed again only when
  // its bytes changed; nullptr when it cannot be read (an empty brain).
  KeptBrain* ReadBrain(FollowUpMode mode);
  // One scan of `kept` (nullptr: an empty brain).
  BrainChoice ScanText(KeptBrain* kept, const MatchedText& text,
                       FollowUpMode mode, Captures& captures,
                       std::vector<EqualLine>* equals);
  // The cycle from the brain scan on, for a sentence already logged and
  // cleaned: `texts` holds the whole sentence, then its parts if it is cut.
  std::string ReplyCycle(std::string_view sentence,
                         std::vector<MatchedText> texts, FollowUpMode mode);
  std::string RenderTemplate(std::string tmpl);
  // Writes a log line whose failure the conversation goes on from.
  void Log(std::string_view text);

  DataFolder folder_;
  EnginePlatform platform_;
  ConversationState state_;
  Captures captures_;
  SpecialStore store_;
  PhraseTables tables_;  // parsed tables, kept while their files stay the same
  std::unique_ptr<KeptBrain> brain_;            // BRN.data, kept parsed
  std::unique_ptr<KeptBrain> follow_up_brain_;  // JNT.data, kept parsed
  std::unique_ptr<Variety> variety_;            // what was said lately
  bool log_written_ = true;
  std::string log_problem_;
  std::function<void(const ReplyTrace&)> trace_;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_ENGINE_H_
