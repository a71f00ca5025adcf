/*
 * Turns the text of a conversation file into steps, judging each line by its first character. A
 * malformed line becomes a problem and parsing goes on, so one pass reports them all. The one
 * state carried between lines is which "<" has already checked the latest utterance, and adding a
 * step that brings a new utterance clears it.
 */
#include "tools/check/conversation_script.h"

#include "knowledge/line_file.h"

namespace ondri::check {
namespace {

// True for an empty line too, as nothing is found in it.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Without this return, substr would be given npos as its start and throw.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  // For "  Mary " first is 2 and last is 5, so 4 characters are kept.
  return text.substr(first, last - first + 1);
}

// The text after a one-character marker, less one space.
std::string_view AfterMarker(std::string_view line) {
  // The line must not be empty. Only one space goes: ">  hi" gives " hi", and ">" alone gives an
  // empty text.
  std::string_view rest = line.substr(1);
  if (rest.starts_with(' ')) rest.remove_prefix(1);
  return rest;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text).append("\"");
  return quoted;
}

class Parser {
 public:
  explicit Parser(std::string_view path) : path_(path) {}

  void Line(std::size_t number, std::string_view line) {
    // The blank test comes first because front() needs a non-empty line. Markers count only in the
    // first column: " # x" is reported as no conversation line.
    if (IsBlank(line) || line.front() == '#') return;
    switch (line.front()) {
      case '>':
        Add(StepKind::kSay, number, AfterMarker(line));
        return;
      case '<':
        Expect(number, AfterMarker(line));
        return;
      case '/':
        Directive(number, line);
        return;
      default:
        break;
    }
    Problem(number,
            Quoted(line).append(
                " is no conversation line: a line is \"> sentence\", "
                "\"< reply\", \"/idle\", \"/restart\", \"/name NAME\", a "
                "\"#\" comment or blank"));
  }

  ConversationScript Take() { return std::move(script_); }

 private:
  void Add(StepKind kind, std::size_t number, std::string_view text) {
    script_.steps.push_back({kind, number, std::string(text)});
    if (kind == StepKind::kSay || kind == StepKind::kIdle ||
        kind == StepKind::kRestart) {
      checked_by_ = 0;
    }
  }

  void Expect(std::size_t number, std::string_view text) {
    // Line numbers start at 1, so 0 can stand for unchecked. A rejected "<" leaves the mark as it
    // is, and a third one names the first line again.
    if (checked_by_ != 0) {
      std::string message = "a second \"<\" for the utterance that line ";
      message.append(std::to_string(checked_by_)).append(" already checks");
      Problem(number, std::move(message));
      return;
    }
    Add(StepKind::kExpect, number, text);
    checked_by_ = number;
  }

  void Directive(std::size_t number, std::string_view line) {
    const std::size_t space = line.find_first_of(" \t");
    // When there is no blank, `space` is npos and the whole line is the word.
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos
                                      ? std::string_view()
                                      : TrimBlanks(line.substr(space));
    if (word == "/name") {
      if (rest.empty()) {
        Problem(number, "\"/name\" needs a name");
      } else {
        Add(StepKind::kName, number, rest);
      }
      return;
    }
    if (word != "/idle" && word != "/restart") {
      Problem(number,
              std::string("unknown directive ")
                  .append(Quoted(word))
                  .append(": the directives are /idle, /restart and /name "
                          "NAME"));
      return;
    }
    if (word == "/idle") {
      // An empty rest is kept as an empty text, which the run takes as a request for no starter in
      // particular.
      Add(StepKind::kIdle, number, rest);
      return;
    }
    if (!rest.empty()) {
      Problem(number, Quoted(word).append(" takes nothing after it"));
      return;
    }
    // Only "/restart" with nothing after it gets this far.
    Add(StepKind::kRestart, number, {});
  }

  void Problem(std::size_t number, std::string message) {
    script_.problems.push_back({std::string(path_), number, Severity::kError,
                                std::move(message),
                                std::string(kConversationRule)});
  }

  std::string_view path_;
  ConversationScript script_;
  // The "<" line that checks the latest utterance (the opening line at
  // first), or 0 while it is unchecked.
  std::size_t checked_by_ = 0;
};

}  // namespace

ConversationScript ParseConversation(std::string_view path,
                                     std::string_view text) {
  Parser parser(path);
  LineReader reader(text);
  std::string_view line;
  while (reader.Next(line)) parser.Line(reader.line_number(), line);
  return parser.Take();
}

}  // namespace ondri::check
