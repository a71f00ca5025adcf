#include "tools/check/pattern_rules.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "engine/pattern.h"
#include "engine/pattern_parts.h"
#include "knowledge/text.h"
#include "tools/check/message.h"

namespace ondri::check {
namespace {

// What the clean-up of a sentence removes wherever it stands, and what it
// strips from its end.
constexpr std::string_view kRemoved = ",:;";
constexpr std::string_view kStrippedAtEnd = ".?!";

bool IsWildcard(std::string_view piece) { return piece == kWildcard; }

// The sentence a pattern spells out, each wildcard standing for `filler`,
// trimmed and upper-cased as a cleaned sentence is.
std::string SentenceOf(std::span<const std::string_view> pieces,
                       std::string_view filler) {
  std::string joined;
  for (std::string_view piece : pieces) {
    joined.append(IsWildcard(piece) ? filler : piece);
  }
  return ToUpper(TrimSpaces(joined));
}

// Whether the matcher matches the pattern to some sentence it spells out,
// and the captures it fills then. Each wildcard stands for a word, then for
// "*" (a pair of wildcards in a short pattern is the text "**"), then for
// the pattern's literal text (a lone literal between wildcard pairs has to
// be found twice).
PatternShape MatchOwnSentence(std::string_view pattern,
                              std::span<const std::string_view> pieces) {
  std::string literals;
  for (std::string_view piece : pieces) {
    if (!IsWildcard(piece)) literals.append(piece);
  }
  PatternShape shape;
  Matcher matcher;
  for (std::string_view filler : {std::string_view("X"), std::string_view("*"),
                                  std::string_view(literals)}) {
    const std::string sentence = SentenceOf(pieces, filler);
    if (matcher.Match(sentence, pattern, sentence) == 0) continue;
    Captures captures;
    matcher.CopyCaptures(captures);
    shape.matches = true;
    shape.last_capture = captures.empty() ? 0 : captures.size() - 1;
    break;
  }
  return shape;
}

}  // namespace

PatternChecker::PatternChecker(const Knowledge& knowledge) {
  for (DataFile id : {DataFile::kConversions, DataFile::kCaseFixes}) {
    for (const PhraseLine& line : knowledge.phrases(id)) {
      if (TrimSpaces(line.entry.phrase).empty()) continue;
      PreparedEntry prepared =
          PrepareEntry(line.entry.phrase, line.entry.replacement);
      // The engine drops an entry that never ends; one that changes only
      // the case changes nothing that the upper-cased match sees.
      if (prepared.never_ends ||
          prepared.upper_replacement == prepared.phrase) {
        continue;
      }
      rewrites_.push_back({id, line.number, &line.entry, std::move(prepared)});
    }
  }
}

bool PatternChecker::CheckRewrites(const KnowledgeFile& file,
                                   const BrainEntry& entry,
                                   Report& report) const {
  for (std::string_view piece : InnerPieces(entry.pattern)) {
    const std::string_view literal = TrimSpaces(piece);
    if (IsWildcard(piece) || literal.empty()) continue;
    // A phrase is found as a whole word run; a wildcard next to the piece
    // counts as a word boundary.
    const std::string padded = Cat({" ", literal, " "});
    for (const Rewrite& rewrite : rewrites_) {
      if (padded.find(rewrite.prepared.phrase) == std::string::npos) continue;
      const std::string rewritten =
          RunPass(std::span(&rewrite.prepared, 1), literal);
      if (ToUpper(rewritten) == literal) continue;
      report.Add(
          file, entry.number, Severity::kError, "rewritten-word",
          Cat({FileName(rewrite.file), " line ", std::to_string(rewrite.line),
               " rewrites ", Quote(rewrite.entry->phrase), " to ",
               Quote(rewrite.entry->replacement),
               " before matching, so the pattern's ", Quote(literal),
               " never matches as written"}));
      return true;
    }
  }
  return false;
}

PatternShape PatternChecker::Check(const KnowledgeFile& file,
                                   const BrainEntry& entry,
                                   Report& report) const {
  const std::string_view pattern = entry.pattern;
  const std::size_t line = entry.number;
  if (std::count(pattern.begin(), pattern.end(), '|') < 2) {
    report.Add(file, line, Severity::kError, "pattern-bars",
               "the pattern needs two bars, as in |HELLO|: it never matches");
    return {};
  }
  const std::vector<std::string_view> pieces = InnerPieces(pattern);
  bool never = false;  // an error already says that it never matches
  const auto error = [&](std::string_view rule, std::string message) {
    report.Add(file, line, Severity::kError, rule, std::move(message));
    never = true;
  };

  bool any_literal = false;
  bool all_empty = true;
  for (std::string_view piece : pieces) {
    if (IsWildcard(piece)) continue;
    any_literal = true;
    if (!piece.empty()) all_empty = false;
  }
  if (any_literal && all_empty) {
    error("empty-pattern",
          "the pattern's literal pieces are all empty: it never scores");
  }
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (IsWildcard(pieces[i]) && IsWildcard(pieces[i + 1])) {
      report.Add(file, line, Severity::kWarning, "adjacent-wildcards",
                 "two wildcards side by side: use one (the pair does not "
                 "act as one wildcard, and the pattern may not match what it "
                 "seems to)");
      break;
    }
  }
  for (std::string_view piece : pieces) {
    if (!IsWildcard(piece) && TrimSpaces(piece) == kWildcard) {
      report.Add(file, line, Severity::kWarning, "literal-wildcard",
                 Cat({"the piece ", Quote(piece),
                      " is literal text, not a wildcard: a wildcard is \"*\" "
                      "alone between two bars"}));
    }
  }

  const std::string_view first = pieces.front();
  const std::string_view last = pieces.back();
  if (!IsWildcard(first) && first.starts_with(' ')) {
    error("edge-space",
          "the pattern begins with a space, but a sentence is trimmed "
          "before matching: it never matches");
  } else if (!IsWildcard(last) && last.ends_with(' ')) {
    error("edge-space",
          "the pattern ends with a space, but a sentence is trimmed before "
          "matching: it never matches");
  }

  for (std::string_view piece : pieces) {
    const std::size_t at = IsWildcard(piece) ? std::string_view::npos
                                             : piece.find_first_of(kRemoved);
    if (at == std::string_view::npos) continue;
    error("stripped-punctuation",
          Cat({Quote(piece.substr(at, 1)),
               " in the pattern: the clean-up removes every \",\", \":\" and "
               "\";\" from a sentence, so it never matches"}));
    break;
  }
  if (!IsWildcard(last) && !last.empty() &&
      kStrippedAtEnd.find(last.back()) != std::string_view::npos) {
    error("stripped-punctuation",
          Cat({"the pattern ends with ", Quote(last.substr(last.size() - 1)),
               ", which the clean-up strips from the end of a sentence: it "
               "never matches"}));
  }

  if (CheckRewrites(file, entry, report)) never = true;

  const PatternShape shape = MatchOwnSentence(pattern, pieces);
  if (!shape.matches && !never) {
    error("never-matches",
          "the matcher cannot match this pattern to any sentence");
  }
  return shape;
}

}  // namespace ondri::check
