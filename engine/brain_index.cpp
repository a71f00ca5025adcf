#include "engine/brain_index.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <string>

#include "engine/brain_lines.h"
#include "engine/pattern_parts.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

// What a line needs of the sentence before it can score.
enum class Need : std::uint8_t {
  kNothing,   // it scores 0 on any sentence
  kAnything,  // the lone wildcard: it scores on any sentence
  kWhole,     // the sentence is the literal
  kStart,     // the sentence starts with the literal
  kEnd,       // the sentence ends with the literal
  kWithin,    // the sentence holds the literal somewhere
};

struct Requirement {
  Need need = Need::kNothing;
  std::string literal;  // not empty for the last four needs
};

// A key is a hash of a kind and a gram: the whole literal for a whole
// sentence, and for the other kinds a gram of up to kGram bytes of it (its
// start, its end, or its end for a literal found anywhere). Two grams may
// share a key; that only makes a lookup give more lines.
constexpr std::size_t kGram = 16;
enum class Kind : std::uint64_t {
  kWhole = 0,
  kStart = 1,
  kEnd = 2,
  kWithin = 3
};
constexpr std::uint64_t kNoKey = ~std::uint64_t{0};

// The hash of a gram, extended a byte at a time.
constexpr std::uint64_t kGramSeed = 0xcbf29ce484222325u;
constexpr std::uint64_t Extend(std::uint64_t hash, char byte) {
  return (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
}

std::uint64_t KeyOf(Kind kind, std::size_t length, std::uint64_t hash) {
  std::uint64_t key = (hash ^ (static_cast<std::uint64_t>(kind) << 56) ^
                       (std::uint64_t{length} << 48)) *
                      0x9E3779B97F4A7C15u;
  key ^= key >> 29;
  return key == kNoKey ? 0 : key;
}

std::uint64_t GramKey(Kind kind, std::string_view gram) {
  std::uint64_t hash = kGramSeed;
  for (const char byte : gram) hash = Extend(hash, byte);
  return KeyOf(kind, gram.size(), hash);
}

std::uint64_t WholeKey(std::string_view text) {
  return KeyOf(Kind::kWhole, 0, std::hash<std::string_view>{}(text));
}

// The requirement read from the upper-cased pattern as Matcher::Match reads
// it: runs of "*" pieces and of literal pieces, the short forms for up to
// three runs, the general walk otherwise.
Requirement RequirementOf(std::string_view pattern) {
  const std::vector<std::string_view> pieces = InnerPieces(pattern);
  if (pieces.empty()) return {};
  struct Run {
    bool stars;
    std::size_t first;
    std::size_t end;
  };
  std::vector<Run> runs;
  for (std::size_t k = 0; k < pieces.size();) {
    const bool stars = pieces[k] == kWildcard;
    std::size_t j = k + 1;
    while (j < pieces.size() && (pieces[j] == kWildcard) == stars) ++j;
    runs.push_back({stars, k, j});
    k = j;
  }
  auto is_star = [&](std::size_t r) {
    return runs[r].stars && runs[r].end - runs[r].first == 1;
  };
  auto joined = [&](std::size_t r) {
    std::string text;
    for (std::size_t k = runs[r].first; k < runs[r].end; ++k) {
      text += pieces[k];
    }
    return text;
  };
  auto needing = [](Need need, std::string literal) {
    if (literal.empty()) return Requirement{};
    return Requirement{need, std::move(literal)};
  };
  const std::size_t count = runs.size();
  const bool general =
      count >= 4 || (count == 3 && !(is_star(0) && is_star(2)) && !is_star(1));
  if (!general) {
    if (count == 1) {
      if (is_star(0)) return {Need::kAnything, {}};
      return needing(Need::kWhole, joined(0));
    }
    if (count == 2) {
      if (is_star(0)) return needing(Need::kEnd, joined(1));
      if (is_star(1)) return needing(Need::kStart, joined(0));
      return {};
    }
    if (is_star(0)) return needing(Need::kWithin, joined(1));
    std::string head = joined(0);
    if (!head.empty()) return {Need::kStart, std::move(head)};
    return needing(Need::kEnd, joined(2));
  }
  // The general walk: a literal first piece starts the sentence, a literal
  // last piece ends it, and every literal piece occurs in it.
  if (pieces.front() != kWildcard && !pieces.front().empty()) {
    return {Need::kStart, std::string(pieces.front())};
  }
  if (pieces.back() != kWildcard && !pieces.back().empty()) {
    return {Need::kEnd, std::string(pieces.back())};
  }
  std::string_view longest;
  for (const std::string_view piece : pieces) {
    if (piece != kWildcard && piece.size() > longest.size()) longest = piece;
  }
  return needing(Need::kWithin, std::string(longest));
}

std::uint64_t KeyOf(const Requirement& r) {
  const std::string_view literal = r.literal;
  const std::size_t gram = std::min(literal.size(), kGram);
  switch (r.need) {
    case Need::kWhole:
      return WholeKey(literal);
    case Need::kStart:
      return GramKey(Kind::kStart, literal.substr(0, gram));
    case Need::kEnd:
      return GramKey(Kind::kEnd, literal.substr(literal.size() - gram));
    default:
      return GramKey(Kind::kWithin, literal.substr(literal.size() - gram));
  }
}

// The pattern field of a line with fields, without spaces at its ends.
bool PatternOf(std::string_view line, std::string_view& pattern) {
  const std::size_t field_end = line.find('>');
  if (field_end == std::string_view::npos) return false;
  pattern = TrimSpaces(line.substr(0, field_end));
  return true;
}

}  // namespace

BrainIndex::BrainIndex(std::string_view brain) {
  if (brain.size() >= std::numeric_limits<std::uint32_t>::max()) return;
  std::vector<std::uint64_t> keys;  // by line id; kNoKey for the lone "*"
  std::string upper;
  brain_lines::ForEachLine(brain, [&](const brain_lines::WalkedLine& line) {
    std::string_view pattern;
    if (!PatternOf(line.text, pattern)) return;
    ToUpperInto(pattern, upper);
    const Requirement r = RequirementOf(upper);
    if (r.need == Need::kNothing) return;
    const auto id = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(
        static_cast<std::uint32_t>(line.text.data() - brain.data()));
    numbers_.push_back(static_cast<std::uint32_t>(line.number));
    if (r.need == Need::kAnything) {
      always_.push_back(id);
      keys.push_back(kNoKey);
      return;
    }
    keys.push_back(KeyOf(r));
    if (r.need != Need::kWhole) {
      const auto kind = static_cast<std::size_t>(r.need) -
                        static_cast<std::size_t>(Need::kWhole);
      lengths_[kind] |= 1u << std::min(r.literal.size(), kGram);
    }
  });
  // The line ids grouped by key; a stable sort keeps each group in file
  // order.
  for (std::uint32_t id = 0; id < keys.size(); ++id) {
    if (keys[id] != kNoKey) postings_.push_back(id);
  }
  std::stable_sort(
      postings_.begin(), postings_.end(),
      [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  for (std::uint32_t at = 0; at < postings_.size();) {
    const std::uint64_t key = keys[postings_[at]];
    std::uint32_t end = at + 1;
    while (end < postings_.size() && keys[postings_[end]] == key) ++end;
    keys_.emplace(key, Range{at, end});
    at = end;
  }
  usable_ = true;
}

void BrainIndex::Add(std::uint64_t key) {
  const auto found = keys_.find(key);
  if (found == keys_.end()) return;
  ids_.insert(ids_.end(), postings_.begin() + found->second.begin,
              postings_.begin() + found->second.end);
}

bool BrainIndex::Candidates(std::string_view s,
                            std::vector<BrainLineRef>& out) {
  out.clear();
  if (!usable_ || s.size() > kLongestLookedUp) return false;
  ids_.assign(always_.begin(), always_.end());
  if (!s.empty()) {
    Add(WholeKey(s));
    const std::size_t most = std::min(s.size(), kGram);
    const unsigned starts = lengths_[static_cast<std::size_t>(Kind::kStart)];
    const unsigned ends = lengths_[static_cast<std::size_t>(Kind::kEnd)];
    const unsigned within = lengths_[static_cast<std::size_t>(Kind::kWithin)];
    std::uint64_t hash = kGramSeed;
    for (std::size_t length = 1; length <= most; ++length) {
      hash = Extend(hash, s[length - 1]);
      if ((starts >> length) & 1) Add(KeyOf(Kind::kStart, length, hash));
      if ((ends >> length) & 1) {
        Add(GramKey(Kind::kEnd, s.substr(s.size() - length)));
      }
    }
    if (within != 0) {
      for (std::size_t at = 0; at < s.size(); ++at) {
        const std::size_t longest = std::min(s.size() - at, kGram);
        hash = kGramSeed;
        for (std::size_t length = 1; length <= longest; ++length) {
          hash = Extend(hash, s[at + length - 1]);
          if ((within >> length) & 1) {
            Add(KeyOf(Kind::kWithin, length, hash));
          }
        }
      }
    }
  }
  std::sort(ids_.begin(), ids_.end());
  ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
  out.reserve(ids_.size());
  for (const std::uint32_t id : ids_) {
    out.push_back({starts_[id], numbers_[id],
                   std::binary_search(always_.begin(), always_.end(), id)});
  }
  return true;
}

std::size_t BrainIndex::MemoryUsed() const {
  const std::size_t id = sizeof(std::uint32_t);
  return (starts_.capacity() + numbers_.capacity() + postings_.capacity() +
          always_.capacity()) *
             id +
         keys_.bucket_count() * sizeof(void*) +
         keys_.size() *
             (sizeof(std::uint64_t) + sizeof(Range) + 2 * sizeof(void*));
}

}  // namespace ondri
