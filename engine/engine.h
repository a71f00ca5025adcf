// The engine: one object that owns the conversation's state and answers
// sentences, offers starters, and opens and closes a run.
//
//   Engine engine(DataFolder(dir), {timer, clock, random});
//   engine.InitEngine();
//   engine.SetSpecialTitled("USER_NAME", "mary");
//   std::string reply = engine.GetReply("hello", engine.state().mode());
//   engine.ShutdownEngine();
//
// Every knowledge file is read afresh when it is needed, so edits count from
// the next sentence. Nothing here reports failure: a missing file reads as
// one without lines, and a failed write leaves the old file in place.
#ifndef ONDRI_ENGINE_ENGINE_H_
#define ONDRI_ENGINE_ENGINE_H_

#include <functional>
#include <string>
#include <string_view>

#include "engine/brain.h"
#include "engine/conversation_state.h"
#include "engine/pattern.h"
#include "engine/platform.h"
#include "knowledge/data_folder.h"
#include "knowledge/special_store.h"

namespace ondri {

// What one reply cycle chose, for knowledge authors' tracing.
struct ReplyTrace {
  DataFile brain = DataFile::kBrain;  // the file that was scanned
  BrainChoice choice;                 // chosen, line number, score, ties
  Captures captures;                  // the captures of the chosen line
  bool retry = false;                 // no line chosen: the retry runs next
};

class Engine {
 public:
  Engine(DataFolder folder, Platform platform);

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads SPC.data, gives the first VERSION record the running version,
  // saves, resets the conversation state and draws the first idle interval
  // (10 to 20 whole seconds).
  void InitEngine();
  // Saves SPC.data, logs "LOGGED OUT" and an empty separator line.
  void ShutdownEngine();

  // One reply cycle: logs the question, cleans the sentence, scans the brain
  // for `mode`, renders, falls back to "ERR" or retries in the ordinary
  // brain, sets the follow-up state, logs the answer, switches the idle timer.
  std::string GetReply(std::string_view sentence, FollowUpMode mode);

  // Picks a starter of STR.data at random, renders it, sets its follow-up
  // state, logs it and switches the idle timer.
  std::string GetStarter();

  // The named special rendered as a template; empty when there is none.
  std::string GetSpecial(std::string_view name);
  // Renders a template against the current captures and the store.
  std::string RenderTemplate(std::string_view tmpl);
  // Stores TitleCase(value) under the name (when a record has it) and saves.
  void SetSpecialTitled(std::string_view name, std::string_view value);
  // Appends one log line with the clock's time and date.
  void WriteLog(std::string_view text);

  ConversationState& state() { return state_; }
  const ConversationState& state() const { return state_; }
  const Captures& captures() const { return captures_; }
  SpecialStore& store() { return store_; }
  const DataFolder& folder() const { return folder_; }
  Platform& platform() { return platform_; }

  // Called after every brain scan of a reply cycle, when set.
  void set_trace(std::function<void(const ReplyTrace&)> trace) {
    trace_ = std::move(trace);
  }

 private:
  void SwitchIdleTimerByFollowUp(bool& idle_flag);

  DataFolder folder_;
  Platform platform_;
  ConversationState state_;
  Captures captures_;
  SpecialStore store_;
  std::string brain_buffer_;  // reused by every scan
  std::function<void(const ReplyTrace&)> trace_;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_ENGINE_H_
