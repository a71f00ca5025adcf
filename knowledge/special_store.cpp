/*
 * Holds named values in memory and merges changes to them into a file of |NAME|>|VALUE| lines.
 * SetValue and ApplyVersionRule write to specials_ and note the change in pending_. LoadSpecials
 * replaces specials_ with the file's records and lays pending_ over them; SaveSpecials does the
 * same under a folder lock, then rewrites the file. Since only the pending changes are merged,
 * values another run saved under other names survive.
 */
#include "knowledge/special_store.h"

#include <chrono>
#include <system_error>

#include "knowledge/folder_lock.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

// The first record of `records` named `name` upper-cased; shared by both
// Find overloads.
template <typename Records>
auto FindIn(Records& records, std::string_view name) -> decltype(&records[0]) {
  // Only the wanted name is converted; the records must already hold upper-case names, as
  // ParseSpecialLine gives them.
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
  if (!value.empty() && value.front() == '|') value.remove_prefix(1);
  // One bar at most goes from each end, so |mood|>|a|b| gives MOOD the value "a|b". A field of a
  // single bar is already empty here, hence the second test.
  if (!value.empty() && value.back() == '|') value.remove_suffix(1);
  return SpecialVar{std::string(PhraseOf(name_field)), std::string(value)};
}

std::string FormatSpecialLine(const SpecialVar& record) {
  std::string line;
  line.reserve(record.name.size() + record.value.size() + 5);
  line += '|';
  line += record.name;
  line += "|>|";
  line += record.value;
  line += '|';
  return line;
}

namespace {

// How long a save waits for another run on the folder to finish its own.
constexpr std::chrono::milliseconds kLockWait{5000};

// Compares names exactly, unlike FindIn: pending names are copied from records, and "VERSION" is
// written in upper case.
SpecialVar* FirstNamed(std::vector<SpecialVar>& records,
                       std::string_view name) {
  for (SpecialVar& record : records) {
    if (record.name == name) return &record;
  }
  return nullptr;
}

}  // namespace

bool SpecialStore::Read(OnDisk& disk, std::string& why) const {
  std::error_code ec;
  if (std::filesystem::is_symlink(file_, ec) &&
      !std::filesystem::exists(file_, ec)) {
    why.assign(file_.string()).append(" is a link to ");
    why.append(std::filesystem::read_symlink(file_, ec).string());
    why.append(", which is missing: left as it is");
    return false;
  }
  const ReadOutcome outcome = ReadWholeFile(file_, disk.bytes, why);
  if (outcome == ReadOutcome::kFailed) return false;
  disk.exists = outcome == ReadOutcome::kRead;
  LineReader reader(disk.bytes);
  std::string_view line;
  bool any_record = false;
  while (reader.Next(line)) {
    // Both vectors grow together, so index i means the same line in each; SaveSpecials relies on
    // that.
    disk.lines.emplace_back(line);
    disk.records.push_back(ParseSpecialLine(line));
    any_record = any_record || disk.records.back().has_value();
  }
  // A skipped line is not in disk.lines, so a save built from them would lose it.
  if (reader.skipped() > 0) {
    why.assign(file_.string()).append(" has a line longer than ");
    why.append(std::to_string(kMaxLineBytes >> 20));
    why.append(" MiB: left as it is");
    return false;
  }
  if (!disk.lines.empty() && !any_record) {
    why.assign(file_.string());
    why.append(" holds no record of the form |NAME|>|VALUE|: left as it is");
    return false;
  }
  return true;
}

void SpecialStore::LoadSpecials() {
  OnDisk disk;
  std::string why;
  readable_ = Read(disk, why);
  if (!readable_) {
    // The fallback serves only until a first successful read; after that a failed load keeps the
    // values already in memory.
    if (!ever_read_ && specials_.empty()) specials_ = fallback_;
    load_problem_ = std::move(why);
    UpdateProblem();
    return;
  }
  ever_read_ = true;
  load_problem_.clear();
  UpdateProblem();
  specials_.clear();
  for (std::optional<SpecialVar>& record : disk.records) {
    if (record) specials_.push_back(std::move(*record));
  }
  // Changes not saved yet are still what the user told Ondri.
  for (const SpecialVar& change : pending_) {
    // A change whose name has no record in the file is not added to the list.
    if (SpecialVar* record = FirstNamed(specials_, change.name)) {
      record->value = change.value;
    }
  }
}

bool SpecialStore::SaveSpecials() {
  // Leaves pending_ alone, so the next save tries the same changes again.
  const auto failed = [this](std::string why) {
    last_save_ok_ = false;
    save_problem_ = std::move(why);
    UpdateProblem();
    return false;
  };
  // Another run on the folder may be saving: wait for it, then read what it
  // wrote. A folder that cannot be locked at all (a read-only one, or one
  // whose file system has no locks) is saved to without.
  const FolderLock lock(FolderOf(file_), kLockWait);
  if (lock.busy()) return failed(lock.problem());
  // Read again under the lock instead of trusting specials_, which may be older than what another
  // run wrote.
  OnDisk disk;
  std::string why;
  if (!Read(disk, why)) {
    readable_ = false;
    return failed(std::move(why));
  }
  std::vector<SpecialVar> records;
  for (const std::optional<SpecialVar>& record : disk.records) {
    if (record) records.push_back(*record);
  }
  for (const SpecialVar& change : pending_) {
    if (SpecialVar* record = FirstNamed(records, change.name)) {
      record->value = change.value;
    }
  }
  // Records in written form; lines that are none kept as they are.
  std::vector<std::string> lines;
  lines.reserve(disk.lines.size());
  // Counts records apart from lines: with a record, a plain line and a record, i runs 0, 1, 2
  // while next is used as 0 and 1.
  std::size_t next = 0;
  for (std::size_t i = 0; i < disk.lines.size(); ++i) {
    lines.push_back(disk.records[i] ? FormatSpecialLine(records[next++])
                                    : std::move(disk.lines[i]));
  }
  // Most saves find the file holding exactly what they would write: then
  // nothing is written.
  if (!disk.exists || disk.bytes != JoinLines(lines)) {
    std::string error;
    if (!RewriteLines(file_, lines, commit_hook_, &error)) {
      return failed(std::move(error));
    }
  }
  // Reached only when the file holds the merged lines; clearing earlier would lose the changes if
  // the rewrite failed. The assignment below invalidates pointers obtained from Find.
  pending_.clear();
  specials_ = std::move(records);
  ever_read_ = true;
  readable_ = true;
  last_save_ok_ = true;
  load_problem_.clear();
  save_problem_.clear();
  UpdateProblem();
  return true;
}

void SpecialStore::UpdateProblem() {
  // A save problem hides a load problem, and a later successful load does not clear it; only a
  // successful save does.
  problem_ = save_problem_.empty() ? load_problem_ : save_problem_;
}

void SpecialStore::Remember(std::string_view name, std::string_view value) {
  // Keeps one entry a name with its latest value, so a merge never meets two values for it.
  for (SpecialVar& change : pending_) {
    if (change.name == name) {
      change.value = std::string(value);
      return;
    }
  }
  pending_.push_back({std::string(name), std::string(value)});
}

SpecialVar* SpecialStore::Find(std::string_view name) {
  return FindIn(specials_, name);
}

const SpecialVar* SpecialStore::Find(std::string_view name) const {
  return FindIn(specials_, name);
}

bool SpecialStore::SetValue(std::string_view name, std::string_view value) {
  std::string text = ReplaceLineBreaks(value);
  // A ">" separates the fields of a line, so one inside the value would cut it short when read
  // back.
  std::erase(text, '>');
  SpecialVar* record = Find(name);
  if (record == nullptr) {
    // With a readable file an unknown name is refused; without one, the name is taken into memory.
    if (readable_) return false;
    specials_.push_back({ToUpper(name), std::string()});
    record = &specials_.back();
  }
  record->value = std::move(text);
  Remember(record->name, record->value);
  return true;
}

void SpecialStore::ApplyVersionRule(std::string_view version) {
  if (SpecialVar* record = FirstNamed(specials_, "VERSION")) {
    record->value = std::string(version);
    Remember(record->name, record->value);
  }
}

}  // namespace ondri
