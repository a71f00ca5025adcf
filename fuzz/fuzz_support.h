// What every fuzz target shares: cutting the input into slices, checking an
// invariant, and a DATA folder with a quiet platform for whole-engine runs.
#ifndef ONDRI_FUZZ_FUZZ_SUPPORT_H_
#define ONDRI_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tests/support/fake_platform.h"
#include "tests/support/temp_data_folder.h"

namespace ondri::fuzz {

// Slices of one input are separated by this byte; an input with fewer
// separators gives fewer slices, the rest empty.
inline constexpr char kSliceSeparator = '`';

// The input cut at every separator into exactly `count` slices; the last
// slice keeps any further separators.
inline std::vector<std::string_view> Slices(const std::uint8_t* data,
                                            std::size_t size,
                                            std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> slices;
  while (slices.size() + 1 < count) {
    const std::size_t at = rest.find(kSliceSeparator);
    if (at == std::string_view::npos) break;
    slices.push_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  slices.push_back(rest);
  slices.resize(count);
  return slices;
}

// Stops the run with a message when an invariant does not hold, so that
// libFuzzer and the corpus replay both report it as a crash.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

using testing::FixedClock;
using testing::QuietTimer;

// One DATA folder for the whole run, in the temporary directory; each input
// rewrites the files it needs. Removed when the process ends normally.
inline const testing::TempDataFolder& RunDataFolder() {
  static const testing::TempDataFolder folder;
  return folder;
}

}  // namespace ondri::fuzz

#endif  // ONDRI_FUZZ_FUZZ_SUPPORT_H_
