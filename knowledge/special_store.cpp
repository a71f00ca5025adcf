/*
 * Keeps an ordered list of named values in memory, filled from a line file and written back to it.
 * Lookups and setters touch only the list, so a change lasts only once a save has succeeded. A
 * save is refused until a load has succeeded, and after a failed save the loads of a filled list
 * are skipped until a save works. Load and save problems are kept apart and merged into the one
 * message that callers see.
 */
#include "knowledge/special_store.h"

#include "knowledge/text.h"

namespace ondri {
namespace {

// The first record of `records` named `name` upper-cased; shared by both
// Find overloads.
template <typename Records>
auto FindIn(Records& records, std::string_view name) -> decltype(&records[0]) {
  // Only the wanted name is upper-cased here. A record given a lower-case name through specials()
  // is therefore not found.
  const std::string wanted = ToUpper(name);
  for (auto& record : records) {
    if (record.name == wanted) return &record;
  }
  return nullptr;
}

}  // namespace

std::optional<SpecialVar> ParseSpecialLine(std::string_view line) {
  if (CountPieces(line, '>') < 2) return std::nullopt;
  const std::string name_field = ToUpper(TrimSpaces(PieceAt(line, '>', 0)));
  if (name_field.find('|') == std::string::npos) return std::nullopt;
  std::string_view value = TrimSpaces(PieceAt(line, '>', 1));
  // One bar goes from each end and inner bars stay: "|Hello |SPC:USER_NAME|, welcome back.|"
  // becomes "Hello |SPC:USER_NAME|, welcome back.". A lone "|" is used up by the first test, so
  // the second must check for empty again.
  if (!value.empty() && value.front() == '|') value.remove_prefix(1);
  if (!value.empty() && value.back() == '|') value.remove_suffix(1);
  return SpecialVar{std::string(PhraseOf(name_field)), std::string(value)};
}

std::string FormatSpecialLine(const SpecialVar& record) {
  std::string line;
  // The 5 counts the added characters: the opening bar, the three of "|>|" and the closing bar.
  line.reserve(record.name.size() + record.value.size() + 5);
  line += '|';
  line += record.name;
  line += "|>|";
  line += record.value;
  line += '|';
  return line;
}

void SpecialStore::LoadSpecials() {
  // A list that could not be saved holds what the file lacks: keep it, and
  // let the next save try again.
  if (loaded_ && !last_save_ok_) return;
  std::string buffer;
  std::string error;
  // The read goes to a local buffer and the list is cleared only further down, so a failure here
  // keeps the old records.
  if (ReadWholeFile(file_, buffer, error) == ReadOutcome::kFailed) {
    load_problem_ = std::move(error);
    problem_ = load_problem_;
    return;
  }
  loaded_ = true;
  load_problem_.clear();
  // A save refused before the first successful load has left its message, which stays visible
  // until a save succeeds.
  problem_ = save_problem_;
  specials_.clear();
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) {
    if (std::optional<SpecialVar> record = ParseSpecialLine(line)) {
      specials_.push_back(std::move(*record));
    }
  }
}

bool SpecialStore::SaveSpecials() {
  if (!loaded_) {
    last_save_ok_ = false;
    save_problem_.assign("not saving ").append(file_.string());
    save_problem_.append(": it could not be read");
    if (!load_problem_.empty()) save_problem_ = load_problem_;
    problem_ = save_problem_;
    return false;
  }
  std::vector<std::string> lines;
  lines.reserve(specials_.size());
  for (const SpecialVar& record : specials_) {
    lines.push_back(FormatSpecialLine(record));
  }
  // Most saves find the file holding exactly what they would write (a
  // rendering loads it just before): then nothing is written.
  std::string current;
  if (ReadWholeFile(file_, current) && current == JoinLines(lines)) {
    last_save_ok_ = true;
  } else {
    save_problem_.clear();
    last_save_ok_ = RewriteLines(file_, lines, commit_hook_, &save_problem_);
  }
  if (last_save_ok_) save_problem_.clear();
  // A good save does not hide an earlier load failure: that message returns once no save problem
  // is left.
  problem_ = save_problem_.empty() ? load_problem_ : save_problem_;
  return last_save_ok_;
}

SpecialVar* SpecialStore::Find(std::string_view name) {
  return FindIn(specials_, name);
}

const SpecialVar* SpecialStore::Find(std::string_view name) const {
  return FindIn(specials_, name);
}

bool SpecialStore::SetValue(std::string_view name, std::string_view value) {
  SpecialVar* record = Find(name);
  if (record == nullptr) return false;
  record->value = ReplaceLineBreaks(value);
  return true;
}

void SpecialStore::ApplyVersionRule(std::string_view version) {
  for (SpecialVar& record : specials_) {
    if (record.name == "VERSION") {
      record.value = std::string(version);
      return;
    }
  }
}

}  // namespace ondri
