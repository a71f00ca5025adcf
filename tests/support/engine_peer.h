// Gives tests the engine's conversation state to set up a situation
// directly (an answer awaited on given topics, idle starters disallowed)
// instead of talking the engine into it first, and its store, to make saves
// fail.
#ifndef ONDRI_TESTS_SUPPORT_ENGINE_PEER_H_
#define ONDRI_TESTS_SUPPORT_ENGINE_PEER_H_

#include "engine/engine.h"

namespace ondri {

struct EngineTestPeer {
  static ConversationState& State(Engine& engine) { return engine.state_; }
  static SpecialStore& Store(Engine& engine) { return engine.store_; }
};

}  // namespace ondri

#endif  // ONDRI_TESTS_SUPPORT_ENGINE_PEER_H_
