/*
 * Steers draws away from options picked lately, using two separate memories, one of reply
 * templates and one of starter texts. Both Variety methods first ask Age about the draw already
 * made, turn to ChooseFresh only when it is recent, and Remember the outcome last. Remembering
 * earlier would make the pick itself look recent. A depth of 0 takes the same path: nothing counts
 * as recent and the memory is emptied.
 */
#include "engine/variety.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "knowledge/text.h"

namespace ondri {

std::size_t VarietyDepth(std::string_view value) {
  const std::string_view digits = TrimSpaces(value);
  std::size_t depth = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), depth);
  // The whole trimmed text must be digits: "4x" stops early, "-1" fails to parse, and "101" is
  // refused, not lowered to 100.
  if (digits.empty() || error != std::errc() ||
      end != digits.data() + digits.size() || depth > kMaxVariety) {
    return 0;
  }
  return depth;
}

void RecentChoices::Remember(std::string_view key, std::size_t depth) {
  latest_.emplace_front(key);
  if (latest_.size() > depth) latest_.resize(depth);
}

// The search runs from the latest entry, so a key remembered twice reports its smaller age.
std::size_t RecentChoices::Age(std::string_view key, std::size_t depth) const {
  const std::size_t seen = std::min(depth, latest_.size());
  for (std::size_t i = 0; i < seen; ++i) {
    if (latest_[i] == key) return i + 1;
  }
  return 0;
}

FreshChoice ChooseFresh(std::span<const std::string_view> keys,
                        const RecentChoices& recent, std::size_t depth,
                        RandomSource& random) {
  FreshChoice choice;
  std::vector<std::size_t> fresh;
  std::size_t oldest = 0;
  std::size_t oldest_age = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::size_t age = recent.Age(keys[i], depth);
    if (age == 0) {
      fresh.push_back(i);
    } else if (age > oldest_age) {
      // The strict comparison keeps the first of several options with the same age.
      oldest = i;
      oldest_age = age;
    }
  }
  if (fresh.empty()) {
    choice.index = oldest;
    choice.all_recent = true;
  } else if (fresh.size() == 1) {
    choice.index = fresh.front();
  } else {
    random.Reseed();
    const double r = random.Draw();
    const auto k = static_cast<std::size_t>(
        std::floor(r * static_cast<double>(fresh.size())));
    // With ages 2, 0, 1, 0, fresh is {1, 3}; r = 0.6 gives k = 1, so index 3 is taken and 0 and 2
    // are passed over. The min keeps k in range should the product reach the size.
    choice.index = fresh[std::min(k, fresh.size() - 1)];
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i != choice.index && recent.Age(keys[i], depth) != 0) {
      choice.passed_over.push_back(i);
    }
  }
  return choice;
}

PassedOver Variety::TakeEqualLine(std::size_t depth,
                                  std::vector<EqualLine>& equals,
                                  RandomSource& random, BrainChoice& choice,
                                  Captures& captures) {
  PassedOver passed;
  // The scan's own draw stands unless it fell on a line chosen lately.
  if (replies_.Age(choice.reply, depth) == 0) {
    replies_.Remember(choice.reply, depth);
    return passed;
  }
  std::vector<std::string_view> keys;
  keys.reserve(equals.size());
  for (const EqualLine& line : equals) keys.emplace_back(line.reply);
  const FreshChoice fresh = ChooseFresh(keys, replies_, depth, random);
  EqualLine& taken = equals[fresh.index];
  // The keys view these strings, so moving them out has to wait until ChooseFresh has returned.
  choice.reply = std::move(taken.reply);
  choice.follow_up = std::move(taken.follow_up);
  choice.line_number = taken.line_number;
  captures = std::move(taken.captures);
  replies_.Remember(choice.reply, depth);
  passed.all_recent = fresh.all_recent;
  for (const std::size_t i : fresh.passed_over) {
    passed.lines.push_back(equals[i].line_number);
  }
  return passed;
}

std::size_t Variety::KeepOrRedrawStarter(std::size_t depth,
                                         std::span<const StarterEntry> starters,
                                         std::size_t drawn,
                                         RandomSource& random) {
  std::size_t k = drawn;
  if (starters_.Age(starters[k].text, depth) != 0) {
    std::vector<std::string_view> keys;
    keys.reserve(starters.size() - 1);
    for (std::size_t i = 1; i < starters.size(); ++i) {
      keys.emplace_back(starters[i].text);
    }
    // Entry 0 is the fixed "No valid starters." text and is left out of the keys, so key 2 is
    // starter 3.
    k = ChooseFresh(keys, starters_, depth, random).index + 1;
  }
  starters_.Remember(starters[k].text, depth);
  return k;
}

}  // namespace ondri
