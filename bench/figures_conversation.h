// A chat run as the front ends drive it (ChatSession over an Engine) on a
// DATA folder, with a quiet idle timer, a fixed clock and a fixed seed.
//
//   Conversation chat(folder);
//   chat.Open();                  // start-up to the first line
//   chat.AwaitNothing();          // the next sentence goes to BRN.data
//   chat.Send("hello");
#ifndef ONDRI_BENCH_FIGURES_CONVERSATION_H_
#define ONDRI_BENCH_FIGURES_CONVERSATION_H_

#include <string>
#include <string_view>
#include <vector>

#include "engine/chat_session.h"
#include "engine/engine.h"
#include "engine/std_platform.h"
#include "knowledge/data_folder.h"
#include "tests/support/fake_platform.h"

namespace ondri::figures {

class Conversation {
 public:
  // Constructs the engine and the session; reads nothing yet.
  explicit Conversation(const DataFolder& folder);

  // Start, the login as "Sam", and the opening line, which it returns.
  // Throws when SPC.data could not be saved or there is no opening line.
  std::string Open();

  // One send: the timer goes off, the reply, the output ends.
  std::string Send(std::string_view sentence);

  // Sets the conversation state before a send: no answer awaited, so the
  // sentence goes to BRN.data; or an answer awaited on `topics`, so it goes
  // to JNT.data.
  void AwaitNothing();
  void Await(const std::vector<std::string>& topics);

 private:
  testing::QuietTimer timer_;
  testing::FixedClock clock_;
  SharedRandom random_{42};
  ChatSession session_;
};

// Removes the folder's LOG.data once it holds more than a megabyte, so that
// a long series of runs appends to a log of everyday size.
void TrimLog(const DataFolder& folder);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_CONVERSATION_H_
