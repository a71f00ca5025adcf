/*
 * Turns a text into its converted, case-fixed or swapped form by choosing a table file and running
 * its prepared entries over the text. Every path goes through Read, which refreshes the kept file
 * and rebuilds the prepared passes when the bytes changed or none were built yet. The free
 * functions build a PhraseTables for one call, so nothing they prepare outlives it.
 */
#include "knowledge/phrase_tables.h"

namespace ondri {
namespace {

DataFile SwapTableFile(SwapTable table) {
  switch (table) {
    case SwapTable::kP1:
      return DataFile::kSwap1;
    case SwapTable::kP2:
      return DataFile::kSwap2;
    case SwapTable::kPF:
      return DataFile::kSwapF;
  }
  // Reached only by a value that is none of the enumerators; it is treated as kP1.
  return DataFile::kSwap1;
}

bool IsSwapTable(DataFile file) {
  return file == DataFile::kSwap1 || file == DataFile::kSwap2 ||
         file == DataFile::kSwapF;
}

}  // namespace

PhraseTables::Kept& PhraseTables::Read(DataFile file) {
  Kept& kept = kept_[static_cast<std::size_t>(file)];
  if (block_.empty()) block_.resize(KeptFile::kBlock);
  // A file that cannot be read counts as one without entries.
  if (kept.file.Refresh(folder_.PathOf(file), block_).changed || !kept.read) {
    // Set on the first use whatever Refresh reports, so the passes are built once even if it
    // reports no change.
    kept.read = true;
    const std::vector<PhraseEntry> entries =
        ParsePhraseTable(kept.file.bytes());
    // A file serves one use: conversions and case fixes one pass, a swap
    // table two; only that use is prepared.
    if (IsSwapTable(file)) {
      PreparedSwapTable passes = PrepareTwoPasses(entries);
      kept.wrap = IndexedPass(std::move(passes.wrap));
      kept.unwrap = IndexedPass(std::move(passes.unwrap));
      kept.one_pass = {};
    } else {
      kept.one_pass = IndexedPass(PrepareOnePass(entries));
      kept.wrap = {};
      kept.unwrap = {};
    }
  }
  return kept;
}

std::string PhraseTables::OnePass(DataFile file, std::string_view text) {
  return Read(file).one_pass.Run(text);
}

std::string PhraseTables::ApplyConversions(std::string_view text) {
  return OnePass(DataFile::kConversions, text);
}

std::string PhraseTables::ApplyCaseFixes(std::string_view text) {
  return OnePass(DataFile::kCaseFixes, text);
}

std::string PhraseTables::ApplySwapTable(SwapTable table,
                                         std::string_view text) {
  const DataFile file = SwapTableFile(table);
  // The bars keep a swap from undoing itself: with |you|>|me| and |me|>|you|, "you and me" becomes
  // "|me| and |you|" here, and the second pass makes it "me and you".
  const std::string first = Read(file).wrap.Run(text);
  return Read(file).unwrap.Run(first);
}

std::string ApplyConversions(const DataFolder& folder, std::string_view text) {
  return PhraseTables(folder).ApplyConversions(text);
}

std::string ApplyCaseFixes(const DataFolder& folder, std::string_view text) {
  return PhraseTables(folder).ApplyCaseFixes(text);
}

std::string ApplySwapTable(const DataFolder& folder, SwapTable table,
                           std::string_view text) {
  return PhraseTables(folder).ApplySwapTable(table, text);
}

}  // namespace ondri
