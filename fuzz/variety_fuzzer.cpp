// Less repetition, step by step, against a plain memory of the latest
// choices. Each step takes bytes of the input: a depth, a set of equal
// lines (or starters) with a few reply texts, the scan's own draw and the
// draw made when one is passed over. A choice not made lately must stand;
// otherwise one not made lately is drawn uniformly (the draw picks its
// place among them), and only when there is none is the oldest taken,
// without a draw.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/variety.h"
#include "fuzz/fuzz_support.h"

namespace {

using ondri::fuzz::Check;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Hands out one given draw and counts the calls.
class OneDraw : public ondri::RandomSource {
 public:
  explicit OneDraw(double value) : value_(value) {}
  double Draw() override {
    ++draws;
    return value_;
  }
  void Reseed() override { ++reseeds; }
  int draws = 0;
  int reseeds = 0;

 private:
  double value_;
};

// The latest choices, the latest first, each remember keeping the latest
// `depth`.
struct PlainMemory {
  std::deque<std::string> latest;
  std::size_t Age(const std::string& key, std::size_t depth) const {
    for (std::size_t i = 0; i < std::min(depth, latest.size()); ++i) {
      if (latest[i] == key) return i + 1;
    }
    return 0;
  }
  void Remember(const std::string& key, std::size_t depth) {
    latest.push_front(key);
    while (latest.size() > depth) latest.pop_back();
  }
};

// Which option the rule takes among `keys` when `drawn` was chosen lately;
// `draws` says whether it may draw.
std::size_t PlainRedraw(const std::vector<std::string>& keys,
                        const PlainMemory& memory, std::size_t depth, double r,
                        bool& draws) {
  std::vector<std::size_t> fresh;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (memory.Age(keys[i], depth) == 0) fresh.push_back(i);
  }
  draws = fresh.size() > 1;
  if (fresh.size() == 1) return fresh[0];
  if (!fresh.empty()) {
    const auto k = static_cast<std::size_t>(
        std::floor(r * static_cast<double>(fresh.size())));
    return fresh[std::min(k, fresh.size() - 1)];
  }
  std::size_t oldest = 0;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (memory.Age(keys[i], depth) > memory.Age(keys[oldest], depth)) {
      oldest = i;
    }
  }
  return oldest;
}

std::string Reply(unsigned byte) { return std::string(1, 'a' + byte % 6); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Bytes in(data, size);
  ondri::Variety variety;
  PlainMemory replies;
  PlainMemory starters;
  std::size_t depth = 1 + in.Next() % 5;
  for (int step = 0; step < 64 && !in.empty(); ++step) {
    const unsigned kind = in.Next();
    if (kind % 16 == 0) depth = 1 + in.Next() % 5;  // VARIETY was edited
    const std::size_t count = 1 + in.Next() % 5;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back(Reply(in.Next()));
    const std::size_t drawn = in.Next() % count;
    const double r = in.Next() / 256.0;
    OneDraw random(r);
    bool may_draw = false;
    const bool recent = (kind & 1 ? starters : replies).Age(keys[drawn], depth);
    std::size_t expected = drawn;
    if (recent) {
      expected =
          PlainRedraw(keys, kind & 1 ? starters : replies, depth, r, may_draw);
    }
    if (kind & 1) {
      // Starters: entry 0 is the list's fixed first entry.
      std::vector<ondri::StarterEntry> list(1);
      for (const std::string& key : keys) list.push_back({key, false, {}});
      if (kind & 2) {
        variety.RememberStarter(keys[drawn], depth);
        starters.Remember(keys[drawn], depth);
        continue;
      }
      const std::size_t taken =
          variety.KeepOrRedrawStarter(depth, list, drawn + 1, random);
      Check(taken == expected + 1, "the starter the rule takes");
      starters.Remember(keys[expected], depth);
    } else {
      std::vector<ondri::EqualLine> equals;
      for (std::size_t i = 0; i < count; ++i) {
        equals.push_back({10 + i, keys[i], "f" + keys[i], {keys[i], "c"}});
      }
      ondri::BrainChoice choice;
      choice.chosen = true;
      choice.reply = keys[drawn];
      choice.follow_up = "f" + keys[drawn];
      choice.line_number = 10 + drawn;
      ondri::Captures captures = {keys[drawn], "c"};
      const ondri::PassedOver passed =
          variety.TakeEqualLine(depth, equals, random, choice, captures);
      Check(choice.line_number == 10 + expected, "the line the rule takes");
      Check(choice.reply == keys[expected] &&
                choice.follow_up == "f" + keys[expected],
            "the taken line's reply and follow-up");
      Check(captures == ondri::Captures({keys[expected], "c"}),
            "the taken line's captures");
      std::vector<std::size_t> over;
      bool all_recent = recent;
      for (std::size_t i = 0; i < count && recent; ++i) {
        const bool lately = replies.Age(keys[i], depth) != 0;
        all_recent = all_recent && lately;
        if (i != expected && lately) over.push_back(10 + i);
      }
      Check(passed.lines == over,
            "the lines passed over are those chosen lately");
      Check(passed.all_recent == all_recent, "all were chosen lately");
      replies.Remember(keys[expected], depth);
    }
    Check(random.draws == (may_draw ? 1 : 0) && random.reseeds == random.draws,
          "one reseed and one draw only when several are left");
  }
  return 0;
}
