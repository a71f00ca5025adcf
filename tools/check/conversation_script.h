// A conversation file: what the user says and the replies expected, one
// line each, read into steps for a run.
//
//   # a comment; blank lines are skipped too
//   < Hello, Sam!          the opening line (a "<" before any ">")
//   > my name is bob       said by the user
//   < Nice to meet you, *  the reply expected to the line before; "*" is
//                          any text
//   /idle                  asks for a starter (a "<" after it checks it)
//   /idle How was it, *?   asks for the first starter of STR.data that
//                          reads so, its segments read as "*"
//   /name Mary             the name to log in with at the next start
//   /restart               closes the run and starts another on the same
//                          folder: what was remembered carries over
//
// After ">" or "<" one space is dropped; the rest is the text as written.
#ifndef ONDRI_TOOLS_CHECK_CONVERSATION_SCRIPT_H_
#define ONDRI_TOOLS_CHECK_CONVERSATION_SCRIPT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/check/diagnostic.h"

namespace ondri::check {

// The rule name of every finding of a conversation file.
inline constexpr std::string_view kConversationRule = "conversation";

// The extension of the files a conversation folder holds.
inline constexpr std::string_view kConversationExtension = ".conv";

enum class StepKind {
  kSay,      // "> sentence"
  kExpect,   // "< reply"
  kIdle,     // "/idle"
  kRestart,  // "/restart"
  kName,     // "/name NAME"
};

struct ConversationStep {
  StepKind kind = StepKind::kSay;
  std::size_t line = 0;  // from 1, as an editor counts
  std::string text;      // the sentence, the reply or the name

  bool operator==(const ConversationStep&) const = default;
};

struct ConversationScript {
  std::vector<ConversationStep> steps;
  // Malformed lines, as errors on `path`; their lines give no step.
  std::vector<Diagnostic> problems;
};

// Reads the file's text; `path` is the file as findings show it. A "<" that
// follows another "<" with no utterance between them is a problem: each
// utterance has one expected reply at most.
ConversationScript ParseConversation(std::string_view path,
                                     std::string_view text);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_CONVERSATION_SCRIPT_H_
