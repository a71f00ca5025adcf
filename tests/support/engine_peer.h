// Gives tests the engine's conversation state to set up a situation
// directly (an answer awaited on given topics) instead of talking the
// engine into it first, and its store, to make saves fail; and a session's
// engine and IdleAllowed (idle starters disallowed).
#ifndef ONDRI_TESTS_SUPPORT_ENGINE_PEER_H_
#define ONDRI_TESTS_SUPPORT_ENGINE_PEER_H_

#include "engine/chat_session.h"
#include "engine/engine.h"

namespace ondri {

struct EngineTestPeer {
  static ConversationState& State(Engine& engine) { return engine.state_; }
  static SpecialStore& Store(Engine& engine) { return engine.store_; }
};

struct ChatSessionTestPeer {
  static Engine& EngineOf(ChatSession& session) { return session.engine_; }
  static bool& IdleAllowed(ChatSession& session) {
    return session.idle_allowed_;
  }
};

}  // namespace ondri

#endif  // ONDRI_TESTS_SUPPORT_ENGINE_PEER_H_
