#include "engine/pattern.h"

#include <string.h>

#include <algorithm>

#include "engine/pattern_parts.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

// The first occurrence of `needle` in `hay`, as string_view::find gives it,
// by memmem's two-way search: linear, and fast on a long sentence that
// holds the needle's first letter everywhere.
std::size_t Find(std::string_view hay, std::string_view needle) {
  if (needle.empty()) return 0;
  const void* at =
      ::memmem(hay.data(), hay.size(), needle.data(), needle.size());
  if (at == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.substr(text.size() - suffix.size()) == suffix;
}

// A view of `text` from `pos` for at most `count` characters, empty when
// `pos` lies beyond the end. S and C have the same length in every call the
// engine makes; clamping keeps odd callers safe.
std::string_view Cut(std::string_view text, std::size_t pos,
                     std::size_t count = std::string_view::npos) {
  if (pos > text.size()) return {};
  return text.substr(pos, count);
}

}  // namespace

bool Matcher::SplitInner(std::string_view p) {
  touched_ = false;
  if (!SplitInnerPieces(p, inner_)) return false;
  // The captures are re-created as one empty entry.
  touched_ = true;
  lone_ = false;
  entries_.clear();
  whole_ = {};
  return true;
}

std::string_view Matcher::RunText(PieceRun run, std::string& buffer) const {
  if (run.size() == 1) return inner_[run.first];
  buffer.clear();
  for (std::size_t k = run.first; k < run.end; ++k) buffer += inner_[k];
  return buffer;
}

Score Matcher::Match(std::string_view s, std::string_view p,
                     std::string_view c) {
  // Fewer than two bars cannot match and leave the captures alone.
  if (!SplitInner(p)) return 0;
  const PatternLayout layout = LayoutOf(inner_);
  const std::string_view cased = TrimSpaces(c);
  switch (layout.form) {
    case PatternForm::kNever:
      return 0;
    case PatternForm::kLone:
      lone_ = true;
      whole_ = cased;
      return 1;
    case PatternForm::kExact: {
      const std::string_view literal = RunText(layout.head, head_);
      if (literal.empty() || s != literal) return 0;
      return kExact;
    }
    case PatternForm::kSuffix: {
      const std::string_view literal = RunText(layout.tail, tail_);
      if (literal.empty() || s.size() <= literal.size() ||
          !EndsWith(s, literal)) {
        return 0;
      }
      entries_.push_back(Cut(cased, 0, cased.size() - literal.size()));
      return static_cast<Score>(literal.size());
    }
    case PatternForm::kPrefix: {
      const std::string_view literal = RunText(layout.head, head_);
      if (literal.empty() || !StartsWith(s, literal)) return 0;
      entries_.push_back(Cut(cased, literal.size()));
      return static_cast<Score>(literal.size());
    }
    case PatternForm::kInfix: {
      const std::string_view literal = RunText(layout.head, head_);
      const std::size_t at = Find(s, literal);
      if (literal.empty() || at == std::string_view::npos) return 0;
      entries_.push_back(Cut(cased, 0, at));
      entries_.push_back(Cut(cased, at + literal.size()));
      return static_cast<Score>(literal.size());
    }
    case PatternForm::kBracket: {
      const std::string_view head = RunText(layout.head, head_);
      const std::string_view tail = RunText(layout.tail, tail_);
      if (head.empty() && tail.empty()) return 0;
      if (s.size() <= tail.size() || !EndsWith(s, tail) ||
          !StartsWith(s, head) || s.size() < head.size() + tail.size()) {
        return 0;
      }
      entries_.push_back(
          Cut(cased, head.size(), s.size() - head.size() - tail.size()));
      return static_cast<Score>(head.size() + tail.size());
    }
    case PatternForm::kGeneral:
      break;
  }
  return MatchGeneralForm(s, cased);
}

Score Matcher::MatchGeneralForm(std::string_view s, std::string_view c) {
  const bool leading = inner_.front() == kWildcard;
  const bool trailing = inner_.back() == kWildcard;

  // The literal pieces, each on its own; the score is their total length.
  Score score = 0;
  std::size_t first = inner_.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < inner_.size(); ++i) {
    if (inner_[i] == kWildcard) continue;
    score += static_cast<Score>(inner_[i].size());
    first = std::min(first, i);
    last = i;
  }
  if (first == inner_.size()) return 0;  // no literal at all

  // R is tracked as its start position in S; C shares S's positions.
  std::size_t r = 0;
  const std::string_view l0 = inner_[first];
  if (leading) {
    entries_.emplace_back();
    const std::size_t at = Find(s, l0);
    if (at == std::string_view::npos) return 0;
    entries_.back() = Cut(c, 0, at);
    r = at + l0.size();
  } else {
    if (!StartsWith(s, l0)) return 0;
    r = l0.size();
  }

  for (std::size_t i = first + 1; i < last; ++i) {
    if (inner_[i] == kWildcard) continue;
    const std::string_view literal = inner_[i];
    entries_.emplace_back();
    const std::size_t at = Find(s.substr(r), literal);
    if (at == std::string_view::npos) return 0;
    entries_.back() = Cut(c, r, at);
    r += at + literal.size();
  }

  entries_.emplace_back();  // the text before the last literal
  const std::string_view lz = inner_[last];
  const std::string_view rest = s.substr(r);
  const std::string_view a = Cut(c, r);
  if (trailing) {
    entries_.emplace_back();
    const std::size_t at = Find(rest, lz);
    if (at == std::string_view::npos) return 0;
    entries_[entries_.size() - 2] = Cut(a, 0, at);
    entries_.back() = Cut(a, at + lz.size());
  } else {
    if (!EndsWith(rest, lz)) return 0;
    entries_.back() = Cut(a, 0, rest.size() - lz.size());
  }
  return score;
}

Score Matcher::General(std::string_view s, std::string_view p,
                       std::string_view c) {
  if (!SplitInner(p)) return 0;
  return MatchGeneralForm(s, c);
}

void Matcher::CopyCaptures(Captures& out) const {
  out.clear();
  if (lone_) {
    out.emplace_back(whole_);
    return;
  }
  std::string& joined = out.emplace_back();
  for (std::string_view entry : entries_) joined += entry;
  for (std::string_view entry : entries_) out.emplace_back(entry);
}

namespace {

// Runs one of the matcher's entry points and copies its captures out as the
// matcher left them.
Score MatchAndCopy(Score (Matcher::*match)(std::string_view, std::string_view,
                                           std::string_view),
                   std::string_view s, std::string_view p, std::string_view c,
                   Captures& captures) {
  Matcher matcher;
  const Score score = (matcher.*match)(s, p, c);
  if (matcher.touched()) matcher.CopyCaptures(captures);
  return score;
}

}  // namespace

Score MatchPattern(std::string_view s, std::string_view p, std::string_view c,
                   Captures& captures) {
  return MatchAndCopy(&Matcher::Match, s, p, c, captures);
}

Score MatchGeneral(std::string_view s, std::string_view p, std::string_view c,
                   Captures& captures) {
  return MatchAndCopy(&Matcher::General, s, p, c, captures);
}

}  // namespace ondri
