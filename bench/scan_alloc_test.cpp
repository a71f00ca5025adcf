// Counts heap allocations on the brain scan's path: scoring a line must not
// allocate, so a scan's allocations must not grow with the brain's length.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/sample_knowledge.h"
#include "engine/brain.h"
#include "engine/std_platform.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

// Every plain and array new of the program goes through here (the array
// forms call the plain one).
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ondri::bench {
namespace {

struct ScanCost {
  long allocations = 0;
  bool chosen = false;
};

ScanCost CountScan(const std::string& brain, FollowUpMode mode,
                   const std::vector<std::string>& expected) {
  SharedRandom random(7);
  Captures captures;
  allocations = 0;
  counting = true;
  const BrainChoice choice =
      ScanBrain(brain, kTypicalNormalised, kTypicalSentence, mode, expected,
                random, captures);
  counting = false;
  return {allocations.load(), choice.chosen};
}

// The scan may allocate a fixed number of times (reusable buffers warming
// up), never once more for every line.
TEST(ScanAllocationTest, NoAllocationPerLineWhenNothingMatches) {
  struct Case {
    const char* name;
    FollowUpMode mode;
    std::size_t topics;
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {"ordinary", FollowUpMode::kOrdinary, 0, {}},
      // Every line on an expected topic: each is scored.
      {"follow-up", FollowUpMode::kAwaiting, 1, {"T0"}},
      // No line on an expected topic: only the topic comparison.
      {"follow-up, off topic", FollowUpMode::kAwaiting, 3, {"NONE"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string small = MakeBrain(1000, BrainMix::kNoMatch, c.topics);
    const std::string large = MakeBrain(10000, BrainMix::kNoMatch, c.topics);
    const ScanCost small_cost = CountScan(small, c.mode, c.expected);
    const ScanCost large_cost = CountScan(large, c.mode, c.expected);
    EXPECT_FALSE(small_cost.chosen);
    EXPECT_FALSE(large_cost.chosen);
    EXPECT_EQ(large_cost.allocations, small_cost.allocations);
    EXPECT_LE(large_cost.allocations, 32);
  }
}

// The count must see the scan's allocations at all, or the test above
// proves nothing: a taken line copies its reply and captures.
TEST(ScanAllocationTest, CountsTheCopiesOfTakenLines) {
  const std::string brain = MakeBrain(1000, BrainMix::kTypical);
  const ScanCost cost = CountScan(brain, FollowUpMode::kOrdinary, {});
  EXPECT_TRUE(cost.chosen);
  EXPECT_GT(cost.allocations, 0);
}

}  // namespace
}  // namespace ondri::bench
