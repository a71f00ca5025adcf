#include "engine/pattern.h"

#include <string.h>

#include <algorithm>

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

constexpr std::string_view kStar = "*";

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
  const std::size_t first_bar = p.find('|');
  const std::size_t last_bar = p.rfind('|');
  if (first_bar == std::string_view::npos || first_bar == last_bar) {
    return false;
  }
  inner_.clear();
  std::string_view inner = p.substr(first_bar + 1, last_bar - first_bar - 1);
  while (true) {
    const std::size_t bar = inner.find('|');
    inner_.push_back(inner.substr(0, bar));
    if (bar == std::string_view::npos) break;
    inner = inner.substr(bar + 1);
  }
  // The captures are re-created as one empty entry.
  touched_ = true;
  lone_ = false;
  entries_.clear();
  whole_ = {};
  return true;
}

Score Matcher::Match(std::string_view s, std::string_view p,
                     std::string_view c) {
  // Fewer than two bars cannot match and leave the captures alone.
  if (!SplitInner(p)) return 0;

  // Segments, up to four (four stands for "four or more").
  segment_count_ = 0;
  for (std::size_t i = 0; i < inner_.size() && segment_count_ < 4;) {
    const bool star = inner_[i] == kStar;
    std::size_t j = i + 1;
    while (j < inner_.size() && (inner_[j] == kStar) == star) ++j;
    Segment& segment = segments_[segment_count_];
    segment.wildcard_run = star;
    segment.pieces = j - i;
    if (segment_count_ < 3 && j - i > 1) {
      std::string& buffer = joined_[segment_count_];
      buffer.clear();
      for (std::size_t k = i; k < j; ++k) buffer += inner_[k];
      segment.text = buffer;
    } else {
      segment.text = inner_[i];
    }
    ++segment_count_;
    i = j;
  }

  const std::string_view cased = TrimSpaces(c);
  if (segment_count_ >= 4) return MatchGeneralForm(s, cased);
  if (segment_count_ == 3 &&
      !(segments_[0].IsStar() && segments_[2].IsStar()) &&
      !segments_[1].IsStar()) {
    return MatchGeneralForm(s, cased);
  }
  return MatchShort(s, cased);
}

Score Matcher::MatchShort(std::string_view s, std::string_view c) {
  const Segment* seg = segments_;
  if (segment_count_ == 1) {
    if (seg[0].IsStar()) {
      lone_ = true;
      whole_ = c;
      return 1;
    }
    const std::string_view literal = seg[0].text;
    if (literal.empty() || s != literal) return 0;
    return kExact;
  }
  if (segment_count_ == 2) {
    if (seg[0].IsStar()) {  // suffix
      const std::string_view literal = seg[1].text;
      if (literal.empty() || s.size() <= literal.size() ||
          !EndsWith(s, literal)) {
        return 0;
      }
      entries_.push_back(Cut(c, 0, c.size() - literal.size()));
      return static_cast<Score>(literal.size());
    }
    if (seg[1].IsStar()) {  // prefix
      const std::string_view literal = seg[0].text;
      if (literal.empty() || !StartsWith(s, literal)) return 0;
      entries_.push_back(Cut(c, literal.size()));
      return static_cast<Score>(literal.size());
    }
    return 0;
  }
  // Three segments.
  if (seg[0].IsStar() && seg[2].IsStar()) {  // infix
    const std::string_view literal = seg[1].text;
    const std::size_t at = Find(s, literal);
    if (literal.empty() || at == std::string_view::npos) return 0;
    entries_.push_back(Cut(c, 0, at));
    entries_.push_back(Cut(c, at + literal.size()));
    return static_cast<Score>(literal.size());
  }
  // bracket
  const std::string_view head = seg[0].text;
  const std::string_view tail = seg[2].text;
  if (head.empty() && tail.empty()) return 0;
  if (s.size() <= tail.size() || !EndsWith(s, tail) || !StartsWith(s, head) ||
      s.size() < head.size() + tail.size()) {
    return 0;
  }
  entries_.push_back(Cut(c, head.size(), s.size() - head.size() - tail.size()));
  return static_cast<Score>(head.size() + tail.size());
}

Score Matcher::MatchGeneralForm(std::string_view s, std::string_view c) {
  const bool leading = inner_.front() == kStar;
  const bool trailing = inner_.back() == kStar;

  // The literal pieces, each on its own; the score is their total length.
  Score score = 0;
  std::size_t first = inner_.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < inner_.size(); ++i) {
    if (inner_[i] == kStar) continue;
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
    if (inner_[i] == kStar) continue;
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
