#include "knowledge/special_store.h"

#include "knowledge/text.h"

namespace ondri {
namespace {

// The first record of `records` named `name` upper-cased; shared by both
// Find overloads.
template <typename Records>
auto FindIn(Records& records, std::string_view name) -> decltype(&records[0]) {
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

void SpecialStore::LoadSpecials() {
  specials_.clear();
  std::string buffer;
  ReadWholeFile(file_, buffer);
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) {
    if (std::optional<SpecialVar> record = ParseSpecialLine(line)) {
      specials_.push_back(std::move(*record));
    }
  }
}

bool SpecialStore::SaveSpecials() {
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
    return true;
  }
  last_save_ok_ = RewriteLines(file_, lines, commit_hook_);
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

bool SpecialStore::SetSpecialTitled(std::string_view name,
                                    std::string_view value) {
  // Without a record of the name nothing is stored; the save runs anyway.
  SetValue(name, TitleCase(value));
  return SaveSpecials();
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
