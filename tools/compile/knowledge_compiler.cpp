/*
 * Turns knowledge source text into the lines of the nine data files and records, for each line,
 * the source place it came from. CompileKnowledge runs a Compiler over the sources in name order,
 * twice: the first pass gathers lists, tails, slot and special names and the slots' parts of
 * {known}, the second writes lines. A rule stays in pending_ while its further replies are read,
 * so whatever ends it has to call Flush first. References to topics and specials are only noted on
 * the way and checked after the last file. A problem becomes a diagnostic and reading goes on, so
 * one run can report several.
 */
#include "tools/compile/knowledge_compiler.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>

#include "engine/pattern_parts.h"
#include "tools/compile/source_pattern.h"

namespace ondri {
namespace {

// The constructor makes an entry for each of these, so a file that gets no lines is still in the
// result, and a raw line's target is checked by looking it up among those entries.
constexpr std::string_view kFileNames[] = {"BRN.data", "CAS.data", "CNV.data",
                                           "JNT.data", "PN1.data", "PN2.data",
                                           "PNF.data", "SPC.data", "STR.data"};

// Takes off spaces only; a tab at either end stays.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix compares unequal
  // instead of being read past its end.
  return text.substr(0, prefix.size()) == prefix;
}

// Cuts "a => b => c" at its top-level arrows.
std::vector<std::string> SplitArrows(std::string_view text) {
  // There is at least one part: text without an arrow comes back whole, and empty text gives one
  // empty part, so callers may read parts[0] unchecked. "a =>" gives "a" and "".
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find("=>", start);
    if (at == std::string_view::npos) break;
    parts.emplace_back(Trim(text.substr(start, at - start)));
    start = at + 2;
  }
  parts.emplace_back(Trim(text.substr(start)));
  return parts;
}

// A source phrase ("my name is *") as a runtime pattern ("|MY NAME IS |*|"):
// every "*" is a wildcard piece, the text between them literal pieces.
std::string RuntimePattern(std::string_view phrase) {
  // Spaces next to a "*" stay in the literal pieces: "my name is * and *" becomes "|MY NAME IS |*|
  // AND |*|".
  std::vector<std::string> pieces;
  std::string literal;
  for (char c : Upper(phrase)) {
    if (c == '*') {
      if (!literal.empty()) pieces.push_back(std::move(literal));
      // A moved-from string has an unspecified value, so it is cleared before it gathers the next
      // literal.
      literal.clear();
      pieces.emplace_back(kWildcard);
    } else {
      literal += c;
    }
  }
  if (!literal.empty()) pieces.push_back(std::move(literal));
  std::string out = "|";
  for (const auto& piece : pieces) out += piece + "|";
  return out;
}

std::size_t WildcardCount(std::string_view pattern) {
  std::size_t count = 0;
  for (auto piece : InnerPieces(pattern)) count += piece == kWildcard;
  return count;
}

// A reply in source notation ("Oh, {*:P1}!") as a runtime template
// ("|Oh, |*:P1|!|"): each {segment} is a piece of its own, the text
// between them literal pieces.
std::string RuntimeTemplate(std::string_view text) {
  std::vector<std::string> pieces;
  std::string literal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      std::size_t close = text.find('}', i);
      // A "{" with no "}" after it is kept as ordinary text.
      if (close != std::string_view::npos) {
        if (!literal.empty()) pieces.push_back(std::move(literal));
        literal.clear();
        pieces.emplace_back(text.substr(i + 1, close - i - 1));
        // The loop's own step then moves past the closing brace.
        i = close;
        continue;
      }
    }
    literal += text[i];
  }
  if (!literal.empty()) pieces.push_back(std::move(literal));
  std::string out = "|";
  for (const auto& piece : pieces) out += piece + "|";
  // With no pieces the loop above would leave a single bar; an empty reply has to be "||", one
  // empty piece.
  return pieces.empty() ? "||" : out;
}

// Makes a template's references to capture 0 name capture index instead:
// a tail that adds a wildcard after the capture moves it from entry 0.
std::string MoveCapture(std::string_view runtime, std::size_t index) {
  // With index 1, "|Oh, |*:P1|!|" becomes "|Oh, |*_1:P1|!|" and a piece "SET:NAME:LC" becomes
  // "SET_1:NAME:LC". Pieces that already carry a number, such as "*_2", match none of the cases
  // and are copied as they are.
  std::string out;
  std::string n = std::to_string(index);
  std::size_t start = 0;
  bool first = true;
  for (;;) {
    std::size_t bar = runtime.find('|', start);
    auto piece = runtime.substr(start, bar == std::string_view::npos
                                           ? std::string_view::npos
                                           : bar - start);
    std::string shaped(piece);
    // What stands before the first bar or after the last is no piece of the template, so it is
    // copied unchanged.
    if (!first && bar != std::string_view::npos) {
      if (piece == "*") {
        shaped = "*_" + n;
      } else if (StartsWith(piece, "*:")) {
        shaped = "*_" + n + std::string(piece.substr(1));
      } else if (StartsWith(piece, "SET:")) {
        shaped = "SET_" + n + std::string(piece.substr(3));
      }
    }
    out += shaped;
    first = false;
    if (bar == std::string_view::npos) break;
    out += '|';
    start = bar + 1;
  }
  return out;
}

struct ReplyItem {
  std::string reply;   // runtime template
  std::string follow;  // ">|...|", or empty
  // The reply's own line, given as the origin of the lines written with it. The rule's place,
  // PendingRule::at, serves the same-pattern warning instead.
  SourcePlace at;
};

// Four lists read with one index. BuildRule adds to all of them together but clears only patterns
// when the rule is too large, so loops have to be bounded by patterns.size().
struct Rule {
  std::vector<std::string> patterns;        // runtime patterns, tails applied
  std::vector<std::size_t> base_wildcards;  // per pattern: of its base
  std::vector<std::size_t> wildcards;       // per pattern
  // A phrase's tailed patterns share its index, so that dealt replies give a phrase and its tails
  // the same turn.
  std::vector<std::size_t> phrases;         // per pattern: its phrase's index
};

struct PendingRule {
  Rule rule;
  // Chosen when the rule is read, from the section it stands in; a later change of section does
  // not move it.
  std::string file;
  std::vector<ReplyItem> replies;
  SourcePlace at;
  // Replies given with "~>": dealt in turn over the rule's phrases, one
  // reply a phrase, rather than every reply to every phrase.
  bool dealt = false;
  bool stacked = false;  // a further reply given with "=>"
};

// Good for one run: Run moves the result out, and the tables gathered from the sources are not
// reset.
class Compiler {
 public:
  explicit Compiler(const CompileOptions& options) : options_(options) {
    for (auto name : kFileNames) result_.files[std::string(name)];
  }

  CompileResult Run(const std::vector<SourceFile>& sources) {
    std::vector<const SourceFile*> ordered;
    for (const auto& file : sources) ordered.push_back(&file);
    // Sorting by name makes the order of the output lines independent of the order in which the
    // sources were handed over.
    std::sort(ordered.begin(), ordered.end(),
              [](auto* a, auto* b) { return a->name < b->name; });
    // Declarations first, so that a list or slot may be used in any file.
    for (auto* file : ordered) Pass(*file, /*declare=*/true);
    for (auto* file : ordered) Pass(*file, /*declare=*/false);
    // Has to come last, since a follow-up may name a topic that only a later file answers.
    CheckReferences();
    return std::move(result_);
  }

 private:
  // text is a view, into the source file or into repeated_, so either has to outlive the line.
  struct Line {
    std::string_view text;  // without indentation
    std::size_t number;
    // Counted in characters, a tab as one; a deeper indent than the line above is what puts a line
    // in the body of a for or slot.
    std::size_t indent;
  };

  void Report(const SourcePlace& place, std::size_t column, bool error,
              std::string message, std::string rule) {
    result_.diagnostics.push_back(
        {place, column, error, false, std::move(message), std::move(rule)});
  }

  // Lines and origins grow together, so origins[k] is the source of lines[k]. That pairing is what
  // lets a finding on compiled line n be moved to origins[n - 1]; adding to one alone would shift
  // all later places.
  void Emit(std::string_view file, std::string line, const SourcePlace& at) {
    auto& out = result_.files[std::string(file)];
    out.lines.push_back(std::move(line));
    out.origins.push_back(at);
  }

  static std::vector<Line> Lines(const SourceFile& file) {
    std::vector<Line> lines;
    std::size_t start = 0;
    std::size_t number = 0;
    std::string_view text = file.text;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      auto raw = text.substr(start, end - start);
      // Files with CRLF line ends would otherwise keep the carriage return as part of the text.
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      // Counted before blank lines and comments are dropped, so numbers match the source file,
      // from 1.
      ++number;
      std::size_t indent = 0;
      while (indent < raw.size() && (raw[indent] == ' ' || raw[indent] == '\t'))
        ++indent;
      auto body = raw.substr(indent);
      while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
      // "#" opens a comment only as the first character after the indent. As such lines vanish
      // here, an unindented comment does not end the body of a for or slot.
      if (!body.empty() && body.front() != '#') {
        lines.push_back({body, number, indent});
      }
      if (end == text.size()) break;
      start = end + 1;
    }
    return lines;
  }

  // "word NAME: rest" -> NAME and rest, when the line has that shape.
  static bool Declaration(std::string_view text, std::string_view word,
                          std::string_view& name, std::string_view& rest) {
    if (!StartsWith(text, word) || text.size() <= word.size() ||
        text[word.size()] != ' ')
      return false;
    auto after = text.substr(word.size() + 1);
    std::size_t colon = after.find(':');
    if (colon == std::string_view::npos) return false;
    name = Trim(after.substr(0, colon));
    // A name is one word, so "list my things: ..." is no declaration and goes on to be read as a
    // statement. Name may have been set by then; it counts only when the result is true.
    if (name.empty() || name.find(' ') != std::string_view::npos) return false;
    rest = Trim(after.substr(colon + 1));
    return true;
  }

  std::vector<std::string> ExpandAt(std::string_view text,
                                    const SourcePlace& at, std::size_t column) {
    auto expansion = Expand(text, lists_, options_.expansion_limit);
    if (!expansion.error.empty()) {
      // Both columns count from 1, hence the minus one: text starting at column 5 with an error at
      // its column 3 is reported at column 7.
      Report(at, column + expansion.error_column - 1, true, expansion.error,
             expansion.error_rule);
    }
    return std::move(expansion.phrases);
  }

  void Pass(const SourceFile& file, bool declare) {
    auto lines = Lines(file);
    // A topic section ends with its file; without this the next file's first rules would fall
    // under the last topic.
    section_topic_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto& line = lines[i];
      SourcePlace at{file.name, line.number};
      std::string_view name;
      std::string_view rest;
      std::size_t col = line.indent + 1;
      if (Declaration(line.text, "list", name, rest) ||
          Declaration(line.text, "tails", name, rest)) {
        // The lists are complete by now, but the line still ends the rule above it, so a "=>"
        // below it cannot add to that rule.
        if (!declare) {
          Flush();
          continue;
        }
        bool tails = StartsWith(line.text, "tails");
        auto& table = tails ? tails_ : lists_;
        std::vector<std::string> entries;
        for (const auto& item : SplitTopLevel(rest, '|')) {
          // Expanded with the lists read so far: an entry that uses another list needs it declared
          // earlier, in this file or in one whose name sorts before it.
          auto phrases = ExpandAt(item, at, col);
          entries.insert(entries.end(), phrases.begin(), phrases.end());
        }
        if (table.count(name)) {
          Report(at, col, true,
                 "\"" + std::string(name) + "\" is declared twice",
                 "duplicate-name");
        }
        // After a duplicate the later entries replace the earlier ones; the error reported above
        // still makes the compile fail.
        table[std::string(name)] = std::move(entries);
        continue;
      }
      if (Declaration(line.text, "for", name, rest)) {
        std::vector<Line> body;
        // The body is taken in both passes, or the first would read its lines on their own. They
        // reach only Statement, which knows no declarations, so a list, slot or special inside a
        // for is not declared.
        while (i + 1 < lines.size() && lines[i + 1].indent > line.indent) {
          body.push_back(lines[++i]);
        }
        if (!declare) {
          Flush();
          Repeat(file, name, rest, body, at, col);
        }
        continue;
      }
      if (Declaration(line.text, "slot", name, rest)) {
        std::vector<Line> body;
        while (i + 1 < lines.size() && lines[i + 1].indent > line.indent) {
          body.push_back(lines[++i]);
        }
        if (declare) {
          known_specials_.insert(Upper(name));
          // Its part of "what do you know about me", for {known}.
          std::string known = Key(body, "known");
          // For a slot called name, "You are {value}." becomes "You are {SPC:NAME:P1}.". The loop
          // ends because the text put in holds no "{value}" in small letters.
          for (std::size_t p;
               (p = known.find("{value}")) != std::string::npos;) {
            known.replace(p, 7, "{SPC:" + Upper(name) + ":P1}");
          }
          // As this is done in the first pass, a {known} in any file sees the parts of the slots
          // of all files.
          if (!known.empty()) known_.push_back(known);
        } else {
          Flush();
          Slot(file, at, name, rest, body);
        }
        continue;
      }
      if (Declaration(line.text, "special", name, rest)) {
        if (declare) {
          known_specials_.insert(Upper(name));
        } else {
          Flush();
          Emit("SPC.data", "|" + Upper(name) + "|>" + RuntimeTemplate(rest),
               at);
        }
        continue;
      }
      if (declare) continue;
      Statement(file, line, at);
    }
    // The last rule of a file has no line after it to end it.
    Flush();
  }

  // for NAME: a | b | c, then indented lines: the lines once for each
  // value, with {NAME} replaced by it.
  void Repeat(const SourceFile& file, std::string_view name,
              std::string_view values, const std::vector<Line>& body,
              const SourcePlace& at, std::size_t col) {
    if (body.empty()) {
      Report(at, col, true, "a for holds the indented lines it repeats",
             "syntax");
      return;
    }
    std::string marker = "{" + std::string(name) + "}";
    for (const auto& value : SplitTopLevel(values, '|')) {
      // All lines for one value come before the next value, which keeps a rule's "=>" lines right
      // below their own copy of the rule.
      for (const auto& line : body) {
        std::string text(line.text);
        // The search goes on after the inserted value, so a value that itself holds the marker is
        // not replaced again and cannot loop forever.
        for (std::size_t p = 0; (p = text.find(marker, p)) != std::string::npos;
             p += value.size()) {
          text.replace(p, marker.size(), value);
        }
        // A deque does not move its elements when it grows at the end, so views of earlier lines
        // stay valid.
        repeated_.push_back(std::move(text));
        Statement(file, {repeated_.back(), line.number, line.indent},
                  {file.name, line.number});
      }
    }
    // Otherwise a "=>" line after the body would add its reply to the rule of the last value
    // alone.
    Flush();
  }

  void Statement(const SourceFile& file, const Line& line,
                 const SourcePlace& at) {
    (void)file;
    std::string_view text = line.text;
    std::size_t col = line.indent + 1;
    // Tested before anything else because these are the only lines that extend the pending rule;
    // every other statement ends it at the Flush below.
    if (StartsWith(text, "=>") || StartsWith(text, "~>")) {
      if (!pending_) {
        Report(at, col, true, "a reply with no rule above it", "syntax");
        return;
      }
      // The reply on the rule's own line sets neither flag, so replies of either kind may follow
      // it; only a mix of the two is an error.
      bool dealt = text[0] == '~';
      (dealt ? pending_->dealt : pending_->stacked) = true;
      if (pending_->dealt && pending_->stacked) {
        Report(at, col, true,
               "a rule's further replies are all given with => or all with ~>",
               "syntax");
      }
      AddReply(SplitArrows(text.substr(2)), at, col);
      return;
    }
    Flush();
    if (text == "brain") {
      section_topic_.clear();
      return;
    }
    if (StartsWith(text, "topic ")) {
      section_topic_ = Upper(Trim(text.substr(6)));
      // The section itself counts as the answer: follow-ups may name the topic even if no rule
      // comes after this line.
      answered_topics_.insert(section_topic_);
      return;
    }
    if (StartsWith(text, "raw ")) {
      std::size_t colon = text.find(':');
      std::string target =
          colon == std::string_view::npos
              ? ""
              : std::string(Trim(text.substr(4, colon - 4))) + ".data";
      // This also catches a line without a colon, whose target is empty, so below this point colon
      // is a real position.
      if (!result_.files.count(target)) {
        Report(at, col, true, "raw lines name one of the nine files", "syntax");
        return;
      }
      auto body = text.substr(colon + 1);
      // Only one space after the colon is dropped; any further ones belong to the raw line.
      if (!body.empty() && body.front() == ' ') body.remove_prefix(1);
      Emit(target, std::string(body), at);
      if (target == "JNT.data") {
        // A raw line can be the only one that answers a topic, so its topic is noted, or
        // follow-ups to it would be reported as unknown.
        answered_topics_.insert(std::string(PatternTopic(body)));
      }
      return;
    }
    static const std::pair<std::string_view, std::string_view> kTables[] = {
        {"convert:", "CNV.data"},
        {"case:", "CAS.data"},
        {"swap1:", "PN1.data"},
        {"swap2:", "PN2.data"},
        {"swapf:", "PNF.data"}};
    for (const auto& [word, target] : kTables) {
      if (!StartsWith(text, word)) continue;
      // The column moves on by the length of the keyword, to where the remaining text starts.
      Table(text.substr(word.size()), {target}, at, col + word.size());
      return;
    }
    if (StartsWith(text, "swap:")) {
      Table(text.substr(5), {"PN1.data", "PN2.data", "PNF.data"}, at, col + 5);
      return;
    }
    if (StartsWith(text, "starter:")) {
      auto parts = SplitArrows(text.substr(8));
      std::string line_text = RuntimeTemplate(parts[0]);
      if (parts.size() > 1 && !parts[1].empty()) {
        line_text += ">|" + parts[1] + "|";
        NoteFollow(parts[1], at, col);
      } else {
        line_text += ">||";  // the starters' own way of saying "no topics"
      }
      Emit("STR.data", line_text, at);
      return;
    }
    for (std::string_view keyword : {"mark", "unmark", "capitals"}) {
      // The space is required, so a pattern that merely begins with these letters, such as "marked
      // *", goes on to be read as a rule.
      if (StartsWith(text, keyword) && text.size() > keyword.size() &&
          text[keyword.size()] == ' ') {
        Words(keyword, text.substr(keyword.size() + 1), at, col);
        return;
      }
    }
    auto parts = SplitArrows(text);
    if (parts.size() < 2 || parts.size() > 3) {
      Report(at, col, true,
             "a rule is written PATTERN => REPLY, or PATTERN => REPLY => "
             "FOLLOW-UP",
             "syntax");
      return;
    }
    // BuildRule puts the section's topic into the patterns here, and the file follows from the
    // same topic: none means BRN.data, any other JNT.data.
    pending_ = PendingRule{BuildRule(parts[0], at, col),
                           section_topic_.empty() ? "BRN.data" : "JNT.data",
                           {},
                           at};
    // With the pattern gone, one or two parts remain, the same shape AddReply gets from a line
    // starting with "=>".
    parts.erase(parts.begin());
    AddReply(parts, at, col);
  }

  // PHRASE => REPLACEMENT, into each of the tables named.
  void Table(std::string_view text,
             std::initializer_list<std::string_view> targets,
             const SourcePlace& at, std::size_t col) {
    auto parts = SplitArrows(text);
    if (parts.size() != 2) {
      Report(at, col, true, "a table entry is written PHRASE => REPLACEMENT",
             "syntax");
      return;
    }
    for (const auto& phrase : ExpandAt(parts[0], at, col)) {
      // Each phrase goes to every target with the same replacement, which is put between its bars
      // as written, without expansion.
      for (auto target : targets) {
        Emit(target, "|" + phrase + "|>|" + parts[1] + "|", at);
      }
    }
  }

  // The runtime patterns of one source pattern, with its tails.
  // With `tails_where_possible` (a slot's patterns), a phrase that does not
  // end with a capture simply gets no tails.
  Rule BuildRule(std::string_view pattern, const SourcePlace& at,
                 std::size_t col, bool tails_where_possible = false) {
    Rule rule;
    std::string_view tail_name;
    // "my name is * ~more" gives the tail name "more" and the pattern "my name is *". If what
    // follows the last " ~" holds a space or pattern sign, it is no name and the whole stays
    // pattern text.
    std::size_t tilde = pattern.rfind(" ~");
    if (tilde != std::string_view::npos &&
        pattern.substr(tilde + 2).find_first_of(" *|()[]{}") ==
            std::string_view::npos) {
      tail_name = pattern.substr(tilde + 2);
      pattern = Trim(pattern.substr(0, tilde));
    }
    const std::vector<std::string>* tails = nullptr;
    if (!tail_name.empty()) {
      auto found = tails_.find(tail_name);
      if (found == tails_.end()) {
        // tilde is the offset of the space, so one more gives the column of the "~" itself. Tails
        // stay null and the patterns are built without them.
        Report(at, col + tilde + 1, true,
               "no clause tails are called \"" + std::string(tail_name) + "\"",
               "unknown-tails");
      } else {
        tails = &found->second;
      }
    }
    std::string topic = section_topic_;
    std::size_t phrase_index = 0;
    for (const auto& phrase : ExpandAt(pattern, at, col)) {
      std::size_t index = phrase_index++;
      std::string base = topic + RuntimePattern(phrase);
      std::size_t base_wild = WildcardCount(base);
      // The phrase without a tail comes first and is kept even when the tails cannot be applied.
      rule.patterns.push_back(base);
      rule.base_wildcards.push_back(base_wild);
      rule.wildcards.push_back(base_wild);
      rule.phrases.push_back(index);
      if (!tails) continue;
      if (phrase.empty() || phrase.back() != '*') {
        if (tails_where_possible) continue;
        Report(at, col, true,
               "clause tails follow a capture: the pattern must end with *",
               "tails");
        continue;
      }
      for (const auto& tail : *tails) {
        // "my name is *" with the tail "and *" becomes "|MY NAME IS |*| AND |*|": one wildcard in
        // the base, two in the whole. Shaped and Slot use that difference to find the capture that
        // is meant.
        std::string full = topic + RuntimePattern(phrase + " " + tail);
        rule.patterns.push_back(full);
        rule.base_wildcards.push_back(base_wild);
        rule.wildcards.push_back(WildcardCount(full));
        rule.phrases.push_back(index);
      }
    }
    // The limit counts tails too: 100 phrases with 9 tails each make 1000 patterns, though the
    // phrases alone may be well within it.
    if (rule.patterns.size() > options_.expansion_limit) {
      Report(at, col, true,
             "the rule expands to " + std::to_string(rule.patterns.size()) +
                 " patterns, more than the limit of " +
                 std::to_string(options_.expansion_limit),
             "expansion-limit");
      // With no patterns left, Flush writes nothing for the rule, while its further replies can
      // still be read and checked.
      rule.patterns.clear();
    }
    return rule;
  }

  void NoteFollow(std::string_view follow, const SourcePlace& at,
                  std::size_t col) {
    for (const auto& topic : SplitTopLevel(follow, ',')) {
      std::string upper = Upper(topic);
      // These name no topic, so there is nothing to look up at the end.
      if (upper == "*" || upper == "*:CONT" || upper.empty()) continue;
      follows_.push_back({upper, at, col});
    }
  }

  // Adds one reply (with its follow-up) to the rule being read.
  void AddReply(const std::vector<std::string>& parts, const SourcePlace& at,
                std::size_t col) {
    // Expects a pending rule. A malformed reply is left out, and a rule left with no replies
    // writes no lines.
    if (parts.empty() || parts.size() > 2) {
      Report(at, col, true, "a reply is written => REPLY [=> FOLLOW-UP]",
             "syntax");
      return;
    }
    std::string reply = parts[0];
    if (std::size_t p = reply.find("{known}"); p != std::string::npos) {
      std::string all;
      // The slots' parts are joined with single spaces and put in before RuntimeTemplate runs,
      // because they hold {SPC:...} segments in source notation that still have to be cut into
      // pieces.
      for (const auto& part : known_) all += (all.empty() ? "" : " ") + part;
      reply.replace(p, 7, all);
    }
    ReplyItem item{RuntimeTemplate(reply), "", at};
    NoteTemplate(item.reply, at, col);
    if (parts.size() == 2 && !parts[1].empty()) {
      item.follow = ">|" + parts[1] + "|";
      NoteFollow(parts[1], at, col);
    }
    pending_->replies.push_back(std::move(item));
  }

  // Writes the rule being read: each of its patterns with every reply, or,
  // when the replies are dealt, the patterns of phrase n (its tails too)
  // with reply n, going round the replies.
  void Flush() {
    // Does nothing without a pending rule, so callers need not ask first.
    if (!pending_) return;
    const auto& rule = pending_->rule;
    const auto& file = pending_->file;
    const auto& replies = pending_->replies;
    for (std::size_t i = 0; i < rule.patterns.size(); ++i) {
      std::size_t first = 0;
      std::size_t end = replies.size();
      if (pending_->dealt && !replies.empty()) {
        // With three phrases and two replies, phrases 0 and 2 start at reply 0 and phrase 1 at
        // reply 1.
        first = rule.phrases[i] % replies.size();
        // A reply that would repeat a line written already passes the
        // pattern to the next one: a repeated line only doubles a chance.
        for (std::size_t turn = 0; turn < replies.size(); ++turn) {
          std::size_t r = (first + turn) % replies.size();
          if (!written_.count(file + "\n" + rule.patterns[i] + ">" +
                              Shaped(rule, i, replies[r]))) {
            first = r;
            break;
          }
        }
        // A dealt pattern gets this one reply. If all replies were written already, first is still
        // the one dealt, and the check against written_ below drops it.
        end = first + 1;
      }
      for (std::size_t r = first; r < end; ++r) {
        const auto& item = replies[r];
        std::string shaped = Shaped(rule, i, item);
        // A line written already by another rule is not written twice.
        if (!written_.insert(file + "\n" + rule.patterns[i] + ">" + shaped)
                 .second) {
          continue;
        }
        NotePattern(file, rule.patterns[i], shaped, pending_->at);
        // The origin is the reply's line, not the pattern's, so a finding on this line leads to
        // the reply that made it.
        Emit(file, rule.patterns[i] + ">" + shaped, item.at);
      }
    }
    pending_.reset();
  }

  // The reply and follow-up of item for pattern i of rule.
  static std::string Shaped(const Rule& rule, std::size_t i,
                            const ReplyItem& item) {
    std::string shaped = item.reply;
    // Only a base with one capture is adjusted: there an unnumbered reference can mean just that
    // capture, and the tail's wildcard would take its place. "|Hi, |*:P1|!|" then becomes "|Hi,
    // |*_1:P1|!|". With several captures in the base the reply stays as written.
    if (rule.base_wildcards[i] == 1 && rule.wildcards[i] > 1) {
      shaped = MoveCapture(shaped, 1);
    }
    return shaped + item.follow;
  }

  // Two rules that give one pattern different replies: the later one
  // only ever wins a tie, which is rarely what its author meant.
  void NotePattern(const std::string& file, const std::string& pattern,
                   const std::string& reply, const SourcePlace& at) {
    auto key = file + "\n" + pattern;
    auto found = patterns_.find(key);
    if (found == patterns_.end()) {
      // The first reply stays on record, so later ones are compared with it and not with each
      // other.
      patterns_.emplace(key, std::make_pair(reply, at));
      return;
    }
    const auto& [first_reply, first_at] = found->second;
    // Several replies to one rule are normal. The lines a for repeats share a place too, so they
    // count as one rule here.
    bool same_rule = first_at.file == at.file && first_at.line == at.line;
    // One warning for each pattern and file, however many rules repeat it. Being no error, it does
    // not stop the output.
    if (first_reply != reply && !same_rule && !warned_.count(key)) {
      warned_.insert(key);
      Report(at, 1, false,
             "the pattern " + pattern + " is also written at " + first_at.file +
                 ":" + std::to_string(first_at.line) + " with another reply",
             "same-pattern");
    }
  }

  // Names used by {SPC:...} and {SET...} segments, checked at the end.
  void NoteTemplate(std::string_view runtime, const SourcePlace& at,
                    std::size_t col) {
    std::size_t start = 0;
    while ((start = runtime.find('|', start)) != std::string_view::npos) {
      ++start;
      std::size_t end = runtime.find('|', start);
      if (end == std::string_view::npos) break;
      auto piece = runtime.substr(start, end - start);
      if (StartsWith(piece, "SPC:") || StartsWith(piece, "SET:") ||
          StartsWith(piece, "SET_")) {
        // "SPC:NAME:P1" and "SET_1:NAME:LC" both give NAME: the text after the first colon, up to
        // the next one if there is one.
        std::size_t colon = piece.find(':');
        auto name = piece.substr(colon + 1);
        name = name.substr(0, name.find(':'));
        specials_used_.push_back({Upper(name), at, col});
      }
      // The bar that closes this piece also opens the next, so the search starts on it again.
      start = end;
    }
  }

  static std::string Capital(std::string_view word) {
    std::string out(word);
    if (!out.empty()) {
      out[0] =
          static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
  }

  // What a list does to the tables:
  //   mark LIST PREFIX [FORMS] [capital]: CNV.data turns each word (in each
  //     of its typed forms) into its marked form, "navy blue" into
  //     "c~navy c~blue";
  //   unmark LIST PREFIX [capital]: the swap tables turn the marked word
  //     back, "c~red" into "red";
  //   capitals LIST: CAS.data writes each word with its capital letters.
  void Words(std::string_view keyword, std::string_view text,
             const SourcePlace& at, std::size_t col) {
    auto args = SplitTopLevel(text, ' ');
    // Two spaces in a row leave an empty argument, which would upset the counts below.
    args.erase(std::remove(args.begin(), args.end(), ""), args.end());
    bool capital = !args.empty() && args.back() == "capital";
    if (capital) args.pop_back();
    // Counted after "capital" is taken off: mark takes two or three arguments, unmark two,
    // capitals one.
    std::size_t most = keyword == "mark" ? 3 : keyword == "unmark" ? 2 : 1;
    std::size_t least = keyword == "capitals" ? 1 : 2;
    if (args.size() < least || args.size() > most) {
      Report(at, col, true,
             "written mark LIST PREFIX [FORMS] [capital], unmark LIST PREFIX "
             "[capital] or capitals LIST",
             "syntax");
      return;
    }
    auto list_named =
        [&](const std::string& name) -> const std::vector<std::string>* {
      auto found = lists_.find(name);
      if (found != lists_.end()) return &found->second;
      Report(at, col, true, "no word list is called \"" + name + "\"",
             "unknown-list");
      return nullptr;
    };
    const auto* list = list_named(args[0]);
    const std::vector<std::string> plain{""};
    // Without FORMS the one empty form makes the loop below write each word once, as it stands.
    // Both lists are looked up before the test, so two unknown names are both reported.
    const auto* forms = args.size() == 3 ? list_named(args[2]) : &plain;
    if (!list || !forms) return;
    std::string prefix = args.size() > 1 ? args[1] : "";
    for (const auto& word : *list) {
      std::string shaped;
      for (const auto& part : SplitTopLevel(word, ' ')) {
        if (part.empty()) continue;
        if (!shaped.empty()) shaped += ' ';
        if (keyword == "mark") shaped += prefix;
        shaped += capital || keyword == "capitals" ? Capital(part) : part;
      }
      if (keyword == "mark") {
        for (const auto& form : *forms) {
          // The form is joined to the word without a space, and the marked side leaves it out:
          // "red" with the form "s" and the prefix "c~" gives "|reds|>|c~red|".
          Emit("CNV.data", "|" + word + form + "|>|" + shaped + "|", at);
        }
      } else if (keyword == "unmark") {
        for (auto table : {"PN1.data", "PN2.data", "PNF.data"}) {
          Emit(table, "|" + prefix + word + "|>|" + shaped + "|", at);
        }
      } else {
        Emit("CAS.data", "|" + word + "|>|" + shaped + "|", at);
      }
    }
  }

  std::string Key(const std::vector<Line>& body, std::string_view key,
                  std::size_t* line = nullptr) {
    for (const auto& entry : body) {
      // The colon has to follow at once, which keeps "correct" from matching a "corrected:" line
      // and "recall" a "recalled:" one.
      if (StartsWith(entry.text, key) && entry.text.size() > key.size() &&
          entry.text[key.size()] == ':') {
        // Set only when the key is found, so a caller's starting value remains for a missing key.
        // An absent key and an empty one both return "".
        if (line) *line = entry.number;
        return std::string(Trim(entry.text.substr(key.size() + 1)));
      }
    }
    return "";
  }

  // A memory slot: the record, and every line that asks for, stores,
  // corrects, recalls and offers it.
  void Slot(const SourceFile& file, const SourcePlace& at,
            std::string_view raw_name, std::string_view default_value,
            const std::vector<Line>& body) {
    static const std::set<std::string_view> kKeys = {
        "topic",    "tails",   "ask",     "told",      "answer",
        "unsure",   "stored",  "correct", "corrected", "recall",
        "recalled", "starter", "known"};
    // A wrong line is reported, and the rest of the slot is still compiled.
    for (const auto& entry : body) {
      auto key = entry.text.substr(0, entry.text.find(':'));
      if (entry.text.find(':') == std::string_view::npos || !kKeys.count(key)) {
        Report({file.name, entry.number}, entry.indent + 1, true,
               "a slot holds only topic, tails, ask, told, answer, unsure, "
               "stored, "
               "correct, corrected, recall, recalled, starter and known",
               "syntax");
      }
    }
    std::string name = Upper(raw_name);
    Emit("SPC.data", "|" + name + "|>" + RuntimeTemplate(default_value), at);
    std::string topic = Upper(Key(body, "topic"));
    // A slot called name without a topic line asks under NAME, and its corrections go under
    // FIX_NAME.
    if (topic.empty()) topic = name;
    std::string fix = "FIX_" + topic;
    std::string tails = Key(body, "tails");
    // Written as in a source pattern, so BuildRule finds the tails the same way as for a rule.
    std::string tail_suffix = tails.empty() ? "" : " ~" + tails;
    auto place = [&](std::string_view key) {
      // For a key that is missing the slot's own line stands in.
      std::size_t number = at.line;
      Key(body, key, &number);
      return SourcePlace{file.name, number};
    };
    auto value_in = [](std::string text, std::string_view with) {
      for (std::size_t p; (p = text.find("{value}")) != std::string::npos;)
        text.replace(p, 7, std::string(with));
      return text;
    };
    // Stores the capture at the end of each pattern, then replies.
    auto storing = [&](std::string_view patterns, std::string_view reply,
                       std::string_view follow, const SourcePlace& where) {
      // Half a pair writes nothing: told or answer need stored, and correct needs corrected.
      if (patterns.empty() || reply.empty()) return;
      Rule rule =
          BuildRule(std::string(patterns) + tail_suffix, where, 1, true);
      for (std::size_t i = 0; i < rule.patterns.size(); ++i) {
        // The value is the capture that ends the base, so counted from 1 its number is the base's
        // count of wildcards. "my name is *" with the tail "and *" has one in the base and two in
        // all, giving "_1"; with a single wildcard in all no number is needed.
        std::size_t index = rule.base_wildcards[i];
        std::string n =
            rule.wildcards[i] > 1 ? "_" + std::to_string(index) : "";
        // For a slot called name, the reply "Hello, {value}!" becomes "|SET:NAME:LC|Hello,
        // |*:P1:LC|!|", or with a tail "and *" "|SET_1:NAME:LC|Hello, |*_1:P1:LC|!|".
        std::string text = "{SET" + n + ":" + name + ":LC}" +
                           value_in(std::string(reply), "{*" + n + ":P1:LC}");
        std::string line = rule.patterns[i] + ">" + RuntimeTemplate(text);
        if (!follow.empty()) line += ">|" + std::string(follow) + "|";
        Emit(section_topic_.empty() ? "BRN.data" : "JNT.data", line, where);
      }
    };
    // BuildRule and storing both read section_topic_, so the slot sets it before each group of
    // lines: none for told, recall and ask, then the slot's topic, then the fix topic. The section
    // around the slot is put back at the end.
    std::string saved_topic = section_topic_;
    std::string stored = Key(body, "stored");
    std::string corrected = Key(body, "corrected");
    // The fix topic is offered only when corrected is given, since without it no lines would
    // answer there.
    std::string follow = corrected.empty() ? "" : fix + ",*";
    section_topic_.clear();
    storing(Key(body, "told"), stored, follow, place("told"));
    std::string recall = Key(body, "recall");
    std::string recalled = Key(body, "recalled");
    if (!recall.empty() && !recalled.empty()) {
      Rule rule = BuildRule(recall, place("recall"), 1);
      std::string reply =
          RuntimeTemplate(value_in(recalled, "{SPC:" + name + ":P1}"));
      for (const auto& pattern : rule.patterns) {
        Emit("BRN.data", pattern + ">" + reply, place("recall"));
      }
    }
    std::string ask = Key(body, "ask");
    auto ask_parts = SplitArrows(ask);
    // A missing ask still splits into one empty part, so it is passed over here.
    if (ask_parts.size() == 2) {
      Rule rule = BuildRule(ask_parts[0], place("ask"), 1);
      for (const auto& pattern : rule.patterns) {
        // The follow-up names the slot's topic, under which the answer patterns below are written.
        Emit("BRN.data",
             pattern + ">" + RuntimeTemplate(ask_parts[1]) + ">|" + topic +
                 ",*|",
             place("ask"));
      }
    }
    section_topic_ = topic;
    answered_topics_.insert(topic);
    storing(Key(body, "answer"), stored, follow, place("answer"));
    // Answers that tell nothing, kept from being stored.
    auto unsure = SplitArrows(Key(body, "unsure"));
    if (unsure.size() == 2) {
      // These patterns are built under the slot's topic like the answers, but their reply gets no
      // SET segment, so the capture is not stored.
      Rule rule = BuildRule(unsure[0], place("unsure"), 1);
      for (const auto& pattern : rule.patterns) {
        Emit("JNT.data", pattern + ">" + RuntimeTemplate(unsure[1]),
             place("unsure"));
      }
    }
    if (!corrected.empty()) {
      section_topic_ = fix;
      answered_topics_.insert(fix);
      // No follow-up here: a corrected value does not lead back to the fix topic.
      storing(Key(body, "correct"), corrected, "", place("correct"));
    }
    section_topic_ = saved_topic;
    std::string starter = Key(body, "starter");
    if (!starter.empty()) {
      Emit("STR.data", RuntimeTemplate(starter) + ">|" + topic + ",*|",
           place("starter"));
    }
  }

  void CheckReferences() {
    // Names were put in capitals both when noted and when declared, so a plain lookup ignores how
    // the source wrote ASCII letters.
    for (const auto& [topic, at, col] : follows_) {
      if (!answered_topics_.count(topic)) {
        Report(at, col, true,
               "no answers are written for the topic \"" + topic + "\"",
               "unknown-topic");
      }
    }
    for (const auto& [name, at, col] : specials_used_) {
      if (!known_specials_.count(name)) {
        Report(at, col, true, "no special or slot is called \"" + name + "\"",
               "unknown-slot");
      }
    }
  }

  struct Use {
    std::string name;
    SourcePlace at;
    std::size_t col;
  };

  CompileOptions options_;
  CompileResult result_;
  WordLists lists_;
  WordLists tails_;
  // Empty in a brain section; otherwise it goes in front of each pattern built and sends rules to
  // JNT.data.
  std::string section_topic_;
  std::optional<PendingRule> pending_;
  std::vector<std::string> known_;    // slots' parts of {known}, in order
  std::deque<std::string> repeated_;  // the lines a for wrote, kept alive
  std::set<std::string> answered_topics_;
  std::set<std::string> known_specials_;
  std::vector<Use> follows_;
  std::vector<Use> specials_used_;
  // From "FILE\nPATTERN" to the first reply written for it and the place of its rule.
  std::map<std::string, std::pair<std::string, SourcePlace>> patterns_;
  std::set<std::string> warned_;
  std::set<std::string> written_;  // "FILE\nLINE" of the rules' lines
};

}  // namespace

// Warnings and notes do not count, so they leave the compile free to write its output.
bool CompileResult::HasErrors() const {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const auto& d) { return d.error; });
}

CompileResult CompileKnowledge(const std::vector<SourceFile>& sources,
                               const CompileOptions& options) {
  // Each call gets a new Compiler, so nothing carries over from one compile to the next.
  return Compiler(options).Run(sources);
}

// Gives, for example, "a.ondri:3:1: error: a reply with no rule above it [syntax]". An error is
// shown as such even if it is also marked as a note.
std::string FormatDiagnostic(const CompileDiagnostic& d) {
  return d.place.file + ":" + std::to_string(d.place.line) + ":" +
         std::to_string(d.column) + ": " +
         (d.error  ? "error"
          : d.note ? "note"
                   : "warning") +
         ": " + d.message + " [" + d.rule + "]";
}

std::string FileBytes(const CompiledFile& file) {
  std::string bytes;
  // The last line gets its CRLF too, and a file without lines gives no bytes at all.
  for (const auto& line : file.lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace ondri
