// What one reply cycle chose, for knowledge authors' tracing and the
// explanation of a reply: the scanned brain, the taken line and how the
// sentence looked to the patterns.
#ifndef ONDRI_ENGINE_REPLY_TRACE_H_
#define ONDRI_ENGINE_REPLY_TRACE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "engine/brain.h"
#include "engine/captures.h"
#include "engine/conversation_state.h"
#include "engine/variety.h"
#include "knowledge/data_folder.h"

namespace ondri {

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
  // How many parts CLAUSES cut the sentence into (0: not cut), and which
  // of them answered, from 1 (cleaned and normalised are then that part's),
  // or 0 for the whole sentence.
  std::size_t part = 0;
  std::size_t parts = 0;
};

}  // namespace ondri

#endif  // ONDRI_ENGINE_REPLY_TRACE_H_
