// Benchmarks of the reply engine's hot path. Reading the brain file is the
// baseline: a brain scan should cost little more than reading what it scans.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/sample_knowledge.h"
#include "engine/brain.h"
#include "engine/engine.h"
#include "engine/std_platform.h"
#include "engine/version.h"
#include "knowledge/line_file.h"
#include "knowledge/phrase_table.h"
#include "knowledge/text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_data_folder.h"

namespace ondri::bench {
namespace {

using testing::FixedClock;
using testing::QuietTimer;

void SetLineCounters(benchmark::State& state, const std::string& brain) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(brain.size()));
}

// The file read alone, into a buffer whose capacity is reused (as the
// engine does).
void BM_ReadWholeFile(benchmark::State& state) {
  const std::string brain =
      MakeBrain(static_cast<std::size_t>(state.range(0)), BrainMix::kTypical);
  testing::TempDataFolder data;
  data.Write(DataFile::kBrain, brain);
  const std::filesystem::path path = data.PathOf(DataFile::kBrain);
  std::string buffer;
  for (auto _ : state) {
    ReadWholeFile(path, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  SetLineCounters(state, brain);
}

// Walking the buffer's lines alone, the floor under any scan.
void BM_WalkLines(benchmark::State& state) {
  const std::string brain =
      MakeBrain(static_cast<std::size_t>(state.range(0)), BrainMix::kTypical);
  for (auto _ : state) {
    LineReader reader(brain);
    std::string_view line;
    std::size_t count = 0;
    while (reader.Next(line)) ++count;
    benchmark::DoNotOptimize(count);
  }
  SetLineCounters(state, brain);
}

void ScanWith(benchmark::State& state, BrainMix mix) {
  const std::string brain =
      MakeBrain(static_cast<std::size_t>(state.range(0)), mix);
  SharedRandom random(42);
  Captures captures;
  for (auto _ : state) {
    BrainChoice choice =
        ScanBrain(brain, kTypicalNormalised, kTypicalSentence,
                  FollowUpMode::kOrdinary, {}, random, captures);
    benchmark::DoNotOptimize(choice);
  }
  SetLineCounters(state, brain);
}

// The scan over a buffer already in memory: a realistic mix of forms, some
// lines scoring, ties drawn.
void BM_ScanBrain(benchmark::State& state) {
  ScanWith(state, BrainMix::kTypical);
}

// The same forms, no line scoring: the cost of rejecting lines.
void BM_ScanBrainNoMatch(benchmark::State& state) {
  ScanWith(state, BrainMix::kNoMatch);
}

// Follow-up mode over ten topics with two expected: most lines cost only
// the topic comparison.
void BM_ScanBrainFollowUp(benchmark::State& state) {
  const std::string brain = MakeBrain(static_cast<std::size_t>(state.range(0)),
                                      BrainMix::kTypical, 10);
  SharedRandom random(42);
  Captures captures;
  const std::vector<std::string> expected = {"T7", "T0"};
  for (auto _ : state) {
    BrainChoice choice =
        ScanBrain(brain, kTypicalNormalised, kTypicalSentence,
                  FollowUpMode::kAwaiting, expected, random, captures);
    benchmark::DoNotOptimize(choice);
  }
  SetLineCounters(state, brain);
}

// Read and scan together: the brain's share of one sentence.
void BM_ReadAndScanBrain(benchmark::State& state) {
  const std::string brain =
      MakeBrain(static_cast<std::size_t>(state.range(0)), BrainMix::kTypical);
  testing::TempDataFolder data;
  data.Write(DataFile::kBrain, brain);
  const std::filesystem::path path = data.PathOf(DataFile::kBrain);
  SharedRandom random(42);
  Captures captures;
  std::string buffer;
  for (auto _ : state) {
    ReadWholeFile(path, buffer);
    BrainChoice choice =
        ScanBrain(buffer, kTypicalNormalised, kTypicalSentence,
                  FollowUpMode::kOrdinary, {}, random, captures);
    benchmark::DoNotOptimize(choice);
  }
  SetLineCounters(state, brain);
}

// One whole reply cycle: log, clean-up with a 50-entry conversion table,
// read and scan, render with a swap table and the store, log again.
void BM_GetReply(benchmark::State& state) {
  const std::string brain =
      MakeBrain(static_cast<std::size_t>(state.range(0)), BrainMix::kTypical);
  testing::TempDataFolder data;
  data.Write(DataFile::kBrain, brain);
  data.Write(DataFile::kConversions, PhraseTableText(MakePhraseTable(50)));
  data.Write(DataFile::kCaseFixes, "|i|>|I|\r\n|ondri|>|Ondri|\r\n");
  data.Write(DataFile::kSwap1,
             "|I|>|you|\r\n|MY|>|your|\r\n|ME|>|you|\r\n|AM|>|are|\r\n");
  std::string specials = "|USER_NAME|>|Mary|\r\n|VERSION|>|";
  specials.append(kVersion).append(
      "|\r\n|ERR|>|Sorry?|\r\n|START|>|Hello.|\r\n");
  data.Write(DataFile::kSpecials, specials);
  FixedClock clock;
  SharedRandom random(42);
  Engine engine(data.folder(), {clock, random});
  if (!engine.InitEngine()) {
    state.SkipWithError("SPC.data could not be saved");
    return;
  }
  std::size_t cycles = 0;
  for (auto _ : state) {
    std::string reply = engine.GetReply(kTypicalSentence);
    benchmark::DoNotOptimize(reply);
    // Keep the appended log small so that its growth does not skew the run.
    if (++cycles % 4096 == 0) {
      state.PauseTiming();
      std::filesystem::remove(data.PathOf(DataFile::kLog));
      state.ResumeTiming();
    }
  }
  SetLineCounters(state, brain);
}

constexpr std::string_view kChattySentence =
    "dont worry im sure u r right and i cant say it isnt so";

void BM_ReplacePhrase(benchmark::State& state) {
  for (auto _ : state) {
    std::string out = ReplacePhrase("dont", kChattySentence, "do not");
    benchmark::DoNotOptimize(out);
  }
}

void BM_ApplyOnePass(benchmark::State& state) {
  const std::vector<PhraseEntry> table = MakePhraseTable(50);
  for (auto _ : state) {
    std::string out = ApplyOnePass(table, kChattySentence);
    benchmark::DoNotOptimize(out);
  }
}

void BM_ApplyTwoPasses(benchmark::State& state) {
  const std::vector<PhraseEntry> table = MakePhraseTable(50);
  for (auto _ : state) {
    std::string out = ApplyTwoPasses(table, kChattySentence);
    benchmark::DoNotOptimize(out);
  }
}

// Upper-casing one sentence into a reused buffer, as the brain scan does for
// every pattern: plain ASCII, and text with two-byte letters among ASCII.
void CaseMappingWith(benchmark::State& state, std::string_view text) {
  std::string out;
  for (auto _ : state) {
    ToUpperInto(text, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(text.size()));
}

void BM_ToUpperIntoAscii(benchmark::State& state) {
  CaseMappingWith(state, kTypicalSentence);
}

void BM_ToUpperIntoTwoByte(benchmark::State& state) {
  CaseMappingWith(state,
                  "știu că ţi-am spus, dar Ελένη и Ольга ещё не ŵyddant çà");
}

BENCHMARK(BM_ReadWholeFile)->Arg(1000)->Arg(10000);
BENCHMARK(BM_WalkLines)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_ScanBrain)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_ScanBrainNoMatch)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000);
BENCHMARK(BM_ScanBrainFollowUp)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000);
BENCHMARK(BM_ReadAndScanBrain)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_GetReply)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_ReplacePhrase);
BENCHMARK(BM_ApplyOnePass);
BENCHMARK(BM_ApplyTwoPasses);
BENCHMARK(BM_ToUpperIntoAscii);
BENCHMARK(BM_ToUpperIntoTwoByte);

}  // namespace
}  // namespace ondri::bench

BENCHMARK_MAIN();
