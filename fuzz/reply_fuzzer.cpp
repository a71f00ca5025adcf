// Whole reply cycles and starters on a DATA folder made from the input.
// Input: sentences (one a line), then BRN.data, JNT.data, CNV.data,
// CAS.data, PN1.data, PN2.data, PNF.data, SPC.data and STR.data, separated
// by "`".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/std_platform.h"
#include "fuzz/fuzz_support.h"
#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"

namespace {

using ondri::DataFile;

constexpr DataFile kSliceFiles[] = {
    DataFile::kBrain,     DataFile::kFollowUpBrain, DataFile::kConversions,
    DataFile::kCaseFixes, DataFile::kSwap1,         DataFile::kSwap2,
    DataFile::kSwapF,     DataFile::kSpecials,      DataFile::kStarters,
};
constexpr std::size_t kMaxSentences = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 10);
  const ondri::testing::TempDataFolder& files = ondri::fuzz::RunDataFolder();
  for (std::size_t i = 0; i < std::size(kSliceFiles); ++i) {
    files.Write(kSliceFiles[i], slices[i + 1]);
  }
  files.Remove(DataFile::kLog);

  ondri::fuzz::FixedClock clock;
  ondri::SharedRandom random(size);
  ondri::Engine engine(files.folder(), {clock, random});
  // Write failures do not matter here: only crashes and hangs do.
  static_cast<void>(engine.InitEngine());
  static_cast<void>(engine.SetSpecialTitled("USER_NAME", "mary ann"));

  ondri::LineReader reader(slices[0]);
  std::string_view sentence;
  std::size_t sentences = 0;
  while (sentences < kMaxSentences && reader.Next(sentence)) {
    engine.GetReply(sentence);
    ++sentences;
    // A starter between sentences, as the idle timer would offer one.
    if (sentences == 2) engine.GetStarter();
  }
  if (sentences < 2) engine.GetStarter();
  static_cast<void>(engine.ShutdownEngine());
  return 0;
}
