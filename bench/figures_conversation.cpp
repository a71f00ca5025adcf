/*
 * Runs a chat session from login through single sends, and writes the engine's follow-up state
 * directly through the test peers, so a caller sets that state before the send it should steer.
 */
#include "bench/figures_conversation.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "tests/support/engine_peer.h"

namespace ondri::figures {

Conversation::Conversation(const DataFolder& folder)
    : session_(folder, {timer_, clock_, random_}) {}

std::string Conversation::Open() {
  if (!session_.Start() || !session_.LogIn("Sam")) {
    throw std::runtime_error("SPC.data could not be saved");
  }
  std::string opening = session_.Open();
  if (opening.empty()) throw std::runtime_error("no opening line");
  return opening;
}

std::string Conversation::Send(std::string_view sentence) {
  session_.BeginSend();
  std::string reply = session_.Reply(sentence);
  session_.EndOutput();
  return reply;
}

void Conversation::AwaitNothing() {
  EngineTestPeer::State(ChatSessionTestPeer::EngineOf(session_))
      .awaiting_follow_up = false;
}

void Conversation::Await(const std::vector<std::string>& topics) {
  ConversationState& state =
      EngineTestPeer::State(ChatSessionTestPeer::EngineOf(session_));
  state.awaiting_follow_up = true;
  state.expected = topics;
}

void TrimLog(const DataFolder& folder) {
  constexpr std::uintmax_t kMegabyte = 1 << 20;
  const std::filesystem::path log = folder.PathOf(DataFile::kLog);
  std::error_code error;
  // For a missing log file_size returns the largest uintmax_t, which passes the size test, so the
  // error check after it is what skips the removal. A log of exactly 1,048,576 bytes stays.
  if (std::filesystem::file_size(log, error) > kMegabyte && !error) {
    std::filesystem::remove(log, error);
  }
}

}  // namespace ondri::figures
