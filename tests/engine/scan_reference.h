// A plain brain scan written straight from the rules, for checking the fast
// one: split the buffer into lines, cut each at ">", upper-case the
// pattern, match it with MatchPattern and keep the best line with the same
// tie rules. Slow and simple on purpose; tests and fuzz targets only.
#ifndef ONDRI_TESTS_ENGINE_SCAN_REFERENCE_H_
#define ONDRI_TESTS_ENGINE_SCAN_REFERENCE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/conversation_state.h"
#include "engine/pattern.h"
#include "engine/platform.h"

namespace ondri::testing {

// The same contract as ScanBrain, equal lines included.
BrainChoice ReferenceScan(std::string_view brain, std::string_view normalised,
                          std::string_view cased, FollowUpMode mode,
                          std::span<const std::string> expected,
                          RandomSource& random, Captures& captures,
                          std::vector<EqualLine>* equals = nullptr);

// Draws from a fixed sequence given by its seed, and writes down every
// call: "R" for a reseed, "D" for a draw.
class RecordingRandom : public RandomSource {
 public:
  explicit RecordingRandom(std::uint64_t seed) : state_(seed) {}

  double Draw() override;
  void Reseed() override { calls += 'R'; }

  std::string calls;

 private:
  std::uint64_t state_;
};

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_ENGINE_SCAN_REFERENCE_H_
