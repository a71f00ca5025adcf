// Rules for the phrase tables: lines the reader skips, empty phrases,
// entries the engine never applies, and swaps that are not undone.
#include <span>
#include <string>
#include <vector>

#include "knowledge/phrase_table.h"
#include "knowledge/text.h"
#include "tools/check/message.h"
#include "tools/check/rules.h"

namespace ondri::check {
namespace {

constexpr DataFile kTables[] = {DataFile::kConversions, DataFile::kCaseFixes,
                                DataFile::kSwap1, DataFile::kSwap2,
                                DataFile::kSwapF};

bool IsSwapTable(DataFile id) {
  return id == DataFile::kSwap1 || id == DataFile::kSwap2 ||
         id == DataFile::kSwapF;
}

// The engine drops an entry whose padded, upper-cased replacement holds its
// padded phrase and is longer; a swap table's entry is used in two passes.
bool NeverApplies(DataFile id, const PhraseEntry& entry) {
  const std::span<const PhraseEntry> one(&entry, 1);
  if (!IsSwapTable(id)) return PrepareOnePass(one).front().never_ends;
  const PreparedSwapTable passes = PrepareTwoPasses(one);
  return passes.wrap.front().never_ends || passes.unwrap.front().never_ends;
}

// A replacement with a letter in it is a word that echoed text may hold as
// well; one without (a number with its marker taken off) needs no way back.
bool HoldsLetter(std::string_view text) {
  return ToUpper(text) != ToLower(text);
}

// Whether the table, applied as a swap code applies it, changes the text.
bool SwapsBack(const PreparedSwapTable& swap, std::string_view text) {
  const std::string swapped = RunPass(swap.unwrap, RunPass(swap.wrap, text));
  return ToUpper(swapped) != ToUpper(TrimSpaces(text));
}

void CheckTable(const Knowledge& knowledge, DataFile id, Report& report) {
  const KnowledgeFile& file = knowledge.file(id);
  for (const NumberedLine& line : file.lines) {
    if (!ParsePhraseTable(line.text).empty()) continue;
    report.Add(file, line.number, Severity::kError, "malformed-entry",
               "the line needs a |PHRASE| field and a |REPLACEMENT| field, "
               "cut by \">\": it is passed over");
  }
  std::vector<PhraseEntry> entries;
  for (const PhraseLine& line : knowledge.phrases(id)) {
    entries.push_back(line.entry);
  }
  const PreparedSwapTable swap = PrepareTwoPasses(entries);
  for (const PhraseLine& line : knowledge.phrases(id)) {
    const PhraseEntry& entry = line.entry;
    if (TrimSpaces(entry.phrase).empty()) {
      report.Add(file, line.number, Severity::kError, "empty-phrase",
                 "the phrase is empty: it matches no word");
      continue;
    }
    if (NeverApplies(id, entry)) {
      report.Add(file, line.number, Severity::kError, "never-applies",
                 Cat({"the replacement ", Quote(entry.replacement),
                      " holds the phrase ", Quote(entry.phrase),
                      ": every step would bring it back, so Ondri never "
                      "applies this entry"}));
      continue;
    }
    if (IsSwapTable(id) && HoldsLetter(entry.replacement) &&
        !SwapsBack(swap, entry.replacement)) {
      report.Add(file, line.number, Severity::kNote, "missing-reverse",
                 Cat({"no entry of ", FileName(id), " swaps ",
                      Quote(entry.replacement),
                      " back: echoed text keeps "
                      "it as it is"}));
    }
  }
}

}  // namespace

void CheckPhraseTables(const Knowledge& knowledge, Report& report) {
  for (DataFile id : kTables) CheckTable(knowledge, id, report);
}

}  // namespace ondri::check
