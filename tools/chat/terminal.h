// The console that ondri-chat talks through: lines in, utterances out.
//
// On a terminal, input is edited with libedit (history included), the wait
// for a line gives way to the idle timer, and every utterance is typed out
// at the chat window's pace. Otherwise (a pipe or a file) input is read line
// by line and every utterance is one output line, flushed at once, with
// nothing else on stdout.
#ifndef ONDRI_TOOLS_CHAT_TERMINAL_H_
#define ONDRI_TOOLS_CHAT_TERMINAL_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform.h"
#include "tools/chat/idle_timer.h"

namespace ondri {

enum class InputEvent {
  kLine,  // a line was entered
  kEnd,   // end of input, or the user interrupted the program
  kIdle,  // the idle timer ran out while waiting
};

// Called every time the user changes the text of the edit line, with the
// whole text as it is now (valid for the call only).
using InputChanged = std::function<void(std::string_view text)>;

class ChatConsole {
 public:
  // A terminal console when stdin is a terminal, a line stream otherwise.
  // Either way SIGINT and SIGTERM end the wait for input with kEnd, so the
  // run still closes properly.
  static std::unique_ptr<ChatConsole> Create(RandomSource& random);

  virtual ~ChatConsole() = default;

  // Waits for one line, without its line end (a CR before the LF is
  // dropped). `prompt` is shown on a terminal only. With a timer, a terminal
  // wait returns kIdle once the timer is on and has run out.
  virtual InputEvent ReadLine(std::string_view prompt, DeadlineTimer* timer,
                              const InputChanged& changed,
                              std::string& line) = 0;

  // Writes one utterance of the program as a line of its own.
  virtual void Say(std::string_view text) = 0;
};

}  // namespace ondri

#endif  // ONDRI_TOOLS_CHAT_TERMINAL_H_
