// The fast brain scan, and the scan of a kept, indexed brain, against the
// plain reference scan on any brain file. Input: the cased sentence, the
// expected topics cut at ",", and the brain, separated by "`". Both modes
// are scanned, then the same kept brain is given the file with one byte
// changed; the choice, its line, score, ties, reply, follow-up and
// captures, the equal lines handed back, and every call to the random
// source must be the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/kept_brain.h"
#include "fuzz/fuzz_support.h"
#include "knowledge/line_file.h"
#include "knowledge/text.h"
#include "tests/engine/scan_reference.h"

namespace {

using ondri::fuzz::Check;

void CompareChoices(const ondri::BrainChoice& fast,
                    const ondri::Captures& fast_captures,
                    const std::string& fast_calls,
                    const ondri::BrainChoice& plain,
                    const ondri::Captures& plain_captures,
                    const std::string& plain_calls) {
  Check(fast.chosen == plain.chosen, "the same line is chosen");
  Check(fast.line_number == plain.line_number, "the same line number");
  Check(fast.score == plain.score, "the same score");
  Check(fast.ties == plain.ties, "the same tie count");
  Check(fast.reply == plain.reply, "the same reply");
  Check(fast.follow_up == plain.follow_up, "the same follow-up");
  Check(fast_captures == plain_captures, "the same captures");
  Check(fast_calls == plain_calls, "the same calls to the random source");
}

void CompareEquals(const std::vector<ondri::EqualLine>& fast,
                   const std::vector<ondri::EqualLine>& plain) {
  Check(fast.size() == plain.size(), "the same number of equal lines");
  for (std::size_t i = 0; i < fast.size(); ++i) {
    Check(fast[i].line_number == plain[i].line_number,
          "the same equal line numbers");
    Check(fast[i].reply == plain[i].reply, "the same equal replies");
    Check(fast[i].follow_up == plain[i].follow_up, "the same equal follow-ups");
    Check(fast[i].captures == plain[i].captures, "the same equal captures");
  }
}

void CompareScans(std::string_view brain, std::string_view cased,
                  ondri::FollowUpMode mode,
                  const std::vector<std::string>& expected, std::uint64_t seed,
                  ondri::KeptBrain& kept) {
  const std::string normalised = ondri::ToUpper(ondri::TrimSpaces(cased));
  ondri::testing::RecordingRandom fast_random(seed);
  ondri::testing::RecordingRandom plain_random(seed);
  ondri::testing::RecordingRandom kept_random(seed);
  ondri::Captures fast_captures = {"left over"};
  ondri::Captures plain_captures = {"left over"};
  ondri::Captures kept_captures = {"left over"};
  const ondri::BrainChoice fast = ondri::ScanBrain(
      brain, normalised, cased, mode, expected, fast_random, fast_captures);
  const ondri::BrainChoice plain = ondri::testing::ReferenceScan(
      brain, normalised, cased, mode, expected, plain_random, plain_captures);
  kept.Use(brain);
  const ondri::BrainChoice from_kept =
      kept.Scan(normalised, cased, mode, expected, kept_random, kept_captures);
  CompareChoices(fast, fast_captures, fast_random.calls, plain, plain_captures,
                 plain_random.calls);
  CompareChoices(from_kept, kept_captures, kept_random.calls, plain,
                 plain_captures, plain_random.calls);

  // With the equal lines asked for, as VARIETY asks: the same choice, the
  // same draws, and the lines of the best score in file order.
  ondri::testing::RecordingRandom equal_random(seed);
  ondri::testing::RecordingRandom kept_equal_random(seed);
  ondri::testing::RecordingRandom plain_equal_random(seed);
  ondri::Captures equal_captures;
  ondri::Captures kept_equal_captures;
  ondri::Captures plain_equal_captures;
  std::vector<ondri::EqualLine> fast_equals = {{}};
  std::vector<ondri::EqualLine> kept_equals = {{}};
  std::vector<ondri::EqualLine> plain_equals;
  const ondri::BrainChoice with_equals =
      ondri::ScanBrain(brain, normalised, cased, mode, expected, equal_random,
                       equal_captures, &fast_equals);
  const ondri::BrainChoice kept_with_equals =
      kept.Scan(normalised, cased, mode, expected, kept_equal_random,
                kept_equal_captures, &kept_equals);
  ondri::testing::ReferenceScan(brain, normalised, cased, mode, expected,
                                plain_equal_random, plain_equal_captures,
                                &plain_equals);
  CompareChoices(with_equals, equal_captures, equal_random.calls, plain,
                 plain_captures, plain_random.calls);
  CompareChoices(kept_with_equals, kept_equal_captures, kept_equal_random.calls,
                 plain, plain_captures, plain_random.calls);
  CompareEquals(fast_equals, plain_equals);
  CompareEquals(kept_equals, plain_equals);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 3);
  std::vector<std::string> expected;
  for (std::string_view topic : ondri::Split(slices[1], ',')) {
    expected.emplace_back(topic);
  }
  ondri::KeptBrain kept;
  for (const auto mode :
       {ondri::FollowUpMode::kOrdinary, ondri::FollowUpMode::kAwaiting}) {
    const std::vector<std::string> topics =
        mode == ondri::FollowUpMode::kAwaiting ? expected
                                               : std::vector<std::string>();
    CompareScans(slices[2], slices[0], mode, topics, size, kept);
    if (slices[2].empty()) continue;
    // One byte changed, the size kept: the kept brain is parsed again.
    std::string edited(slices[2]);
    edited[size % edited.size()] ^= static_cast<char>(1 + size % 127);
    CompareScans(edited, slices[0], mode, topics, size, kept);
  }
  return 0;
}
