// Whole reply cycles with VARIETY and CLAUSES set, beside the same cycles
// without them, on two DATA folders made from the same input (laid out as
// for the reply target). Until VARIETY passes a line over or CLAUSES cuts
// a sentence, the two runs must say the same and take the same lines: the
// settings change nothing, and draw nothing, when they have nothing to do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/reply_trace.h"
#include "engine/std_platform.h"
#include "fuzz/fuzz_support.h"
#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"

namespace {

using ondri::DataFile;
using ondri::fuzz::Check;

constexpr DataFile kSliceFiles[] = {
    DataFile::kBrain,     DataFile::kFollowUpBrain, DataFile::kConversions,
    DataFile::kCaseFixes, DataFile::kSwap1,         DataFile::kSwap2,
    DataFile::kSwapF,     DataFile::kSpecials,      DataFile::kStarters,
};
constexpr std::size_t kMaxSentences = 4;

// The settings come first, so that they are the records the engine finds;
// the plain run has them too, off, so that both files hold records alike.
constexpr std::string_view kSettingsOff =
    "|VARIETY|>|0|\r\n|CLAUSES|>|none|\r\n";
constexpr std::string_view kSettings[] = {
    "|VARIETY|>|3|\r\n|CLAUSES|>|sentences commas but and|\r\n",
    "|VARIETY|>|1|\r\n|CLAUSES|>|but|\r\n",
    "|VARIETY|>|100|\r\n|CLAUSES|>||\r\n",
};

struct Run {
  explicit Run(const ondri::testing::TempDataFolder& files, std::size_t seed)
      : random(seed), engine(files.folder(), {clock, random}) {
    engine.set_trace(
        [this](const ondri::ReplyTrace& trace) { traces.push_back(trace); });
  }
  ondri::fuzz::FixedClock clock;
  ondri::SharedRandom random;
  ondri::Engine engine;
  std::vector<ondri::ReplyTrace> traces;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto slices = ondri::fuzz::Slices(data, size, 10);
  static const ondri::testing::TempDataFolder plain_files;
  static const ondri::testing::TempDataFolder set_files;
  for (std::size_t i = 0; i < std::size(kSliceFiles); ++i) {
    std::string plain_contents(slices[i + 1]);
    std::string contents(slices[i + 1]);
    if (kSliceFiles[i] == DataFile::kSpecials) {
      plain_contents.insert(0, kSettingsOff);
      contents.insert(0, kSettings[size % std::size(kSettings)]);
    }
    plain_files.Write(kSliceFiles[i], plain_contents);
    set_files.Write(kSliceFiles[i], contents);
  }
  plain_files.Remove(DataFile::kLog);
  set_files.Remove(DataFile::kLog);

  Run plain(plain_files, size);
  Run set(set_files, size);
  for (Run* run : {&plain, &set}) {
    static_cast<void>(run->engine.InitEngine());
    static_cast<void>(run->engine.SetSpecialTitled("USER_NAME", "mary ann"));
  }

  ondri::LineReader reader(slices[0]);
  std::string_view sentence;
  bool acted = false;
  for (std::size_t sentences = 0;
       sentences < kMaxSentences && reader.Next(sentence); ++sentences) {
    plain.traces.clear();
    set.traces.clear();
    const std::string plain_reply = plain.engine.GetReply(sentence);
    const std::string set_reply = set.engine.GetReply(sentence);
    for (const ondri::ReplyTrace& trace : set.traces) {
      acted = acted || !trace.passed_over.lines.empty() ||
              trace.passed_over.all_recent || trace.parts > 0;
    }
    if (acted) break;
    Check(plain.traces.size() == set.traces.size(), "the same cycles");
    for (std::size_t i = 0; i < set.traces.size(); ++i) {
      Check(plain.traces[i].choice.line_number ==
                    set.traces[i].choice.line_number &&
                plain.traces[i].brain == set.traces[i].brain,
            "the same lines are taken");
    }
    Check(plain_reply == set_reply, "the same replies");
  }
  // A first starter has nothing to pass over either.
  if (!acted) {
    Check(plain.engine.GetStarter() == set.engine.GetStarter(),
          "the same first starter");
  }
  return 0;
}
