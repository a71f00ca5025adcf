/*
 * Loads a data folder into memory once, in the constructor, and answers lookups from it
 * afterwards. ReadFile fills each file's bytes and its numbered lines; the entries for brains,
 * phrases, specials and starters are then parsed from those lines and keep their numbers. The
 * special store loads separately and serves only HasSpecial.
 */
#include "tools/check/knowledge.h"

#include "knowledge/text.h"

namespace ondri::check {
namespace {

// The enumerator's value is the slot in files_ and phrases_, so each file of kReadFiles needs a
// value below kReadFiles.size().
std::size_t IndexOf(DataFile id) { return static_cast<std::size_t>(id); }

bool IsPhraseTable(DataFile id) {
  return id == DataFile::kConversions || id == DataFile::kCaseFixes ||
         id == DataFile::kSwap1 || id == DataFile::kSwap2 ||
         id == DataFile::kSwapF;
}

void ReadFile(const DataFolder& folder, DataFile id, KnowledgeFile& file) {
  file.id = id;
  file.path = folder.PathOf(id).string();
  file.outcome = ReadWholeFile(folder.PathOf(id), file.bytes, file.problem);
  LineReader reader(file.bytes);
  std::string_view line;
  while (reader.Next(line)) {
    // Every reader passes over a line of spaces only.
    if (TrimSpaces(line).empty()) continue;
    // The text is a view into file.bytes, which must not change or move afterwards.
    file.lines.push_back({reader.line_number(), line});
  }
}

std::vector<BrainEntry> BrainEntries(const KnowledgeFile& file) {
  std::vector<BrainEntry> entries;
  for (const NumberedLine& line : file.lines) {
    BrainEntry entry;
    // A line that CutBrainLine refuses gives no entry, so rules working on entries never see it.
    if (!CutBrainLine(line.text, entry.fields)) continue;
    entry.number = line.number;
    entry.pattern = ToUpper(entry.fields.pattern);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

Knowledge::Knowledge(const DataFolder& folder)
    : store_(folder.PathOf(DataFile::kSpecials)) {
  for (DataFile id : kReadFiles) ReadFile(folder, id, files_[IndexOf(id)]);
  brain_ = BrainEntries(file(DataFile::kBrain));
  follow_up_brain_ = BrainEntries(file(DataFile::kFollowUpBrain));
  for (DataFile id : kReadFiles) {
    if (!IsPhraseTable(id)) continue;
    for (const NumberedLine& line : file(id).lines) {
      for (PhraseEntry& entry : ParsePhraseTable(line.text)) {
        phrases_[IndexOf(id)].push_back({line.number, std::move(entry)});
      }
    }
  }
  for (const NumberedLine& line : file(DataFile::kSpecials).lines) {
    if (std::optional<SpecialVar> record = ParseSpecialLine(line.text)) {
      specials_.push_back({line.number, std::move(*record)});
    }
  }
  for (const NumberedLine& line : file(DataFile::kStarters).lines) {
    std::vector<StarterEntry> entries = ParseStarters(line.text);
    // Entry 0 is the fixed "No valid starters." entry.
    for (std::size_t i = 1; i < entries.size(); ++i) {
      starters_.push_back({line.number, std::move(entries[i])});
    }
  }
  store_.LoadSpecials();
}

const KnowledgeFile& Knowledge::file(DataFile id) const {
  return files_[IndexOf(id)];
}

const std::vector<BrainEntry>& Knowledge::brain(DataFile id) const {
  // Any other id gets the entries of BRN.data.
  return id == DataFile::kFollowUpBrain ? follow_up_brain_ : brain_;
}

const std::vector<PhraseLine>& Knowledge::phrases(DataFile id) const {
  // An id that is no phrase table gives an empty list, as the constructor fills only those slots.
  return phrases_[IndexOf(id)];
}

bool Knowledge::HasSpecial(std::string_view name) const {
  return store_.Find(name) != nullptr;
}

}  // namespace ondri::check
