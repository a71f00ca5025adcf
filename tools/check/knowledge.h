// A DATA folder as the checker reads it: each knowledge file's bytes and
// lines, and each line as the engine's own readers take it, with its number
// as an editor shows it.
#ifndef ONDRI_TOOLS_CHECK_KNOWLEDGE_H_
#define ONDRI_TOOLS_CHECK_KNOWLEDGE_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/starters.h"
#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"
#include "knowledge/phrase_table.h"
#include "knowledge/special_store.h"

namespace ondri::check {

// Three bytes some editors put first in a UTF-8 file; the engine reads them
// as part of the first line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct NumberedLine {
  std::size_t number = 0;
  std::string_view text;
};

struct KnowledgeFile {
  DataFile id = DataFile::kBrain;
  std::string path;  // as diagnostics show it
  ReadOutcome outcome = ReadOutcome::kMissing;
  std::string problem;  // why it could not be read
  std::string bytes;
  // The lines the engine's readers look at: not empty, not spaces only.
  std::vector<NumberedLine> lines;

  bool read() const { return outcome == ReadOutcome::kRead; }
};

// A BRN.data or JNT.data line that CutBrainLine takes.
struct BrainEntry {
  std::size_t number = 0;
  BrainLine fields;
  std::string pattern;  // upper-cased, as the scan matches it
};

struct PhraseLine {
  std::size_t number = 0;
  PhraseEntry entry;
};

struct SpecialLine {
  std::size_t number = 0;
  SpecialVar record;
};

struct StarterLine {
  std::size_t number = 0;
  StarterEntry entry;
};

class Knowledge {
 public:
  explicit Knowledge(const DataFolder& folder);
  Knowledge(const Knowledge&) = delete;
  Knowledge& operator=(const Knowledge&) = delete;

  // Any file of kReadFiles.
  const KnowledgeFile& file(DataFile id) const;
  std::span<const KnowledgeFile> files() const { return files_; }

  // BRN.data or JNT.data.
  const std::vector<BrainEntry>& brain(DataFile id) const;
  // One of the five phrase tables.
  const std::vector<PhraseLine>& phrases(DataFile id) const;
  const std::vector<SpecialLine>& specials() const { return specials_; }
  const std::vector<StarterLine>& starters() const { return starters_; }

  // Whether a template's reference to `name` finds a record, as the store
  // looks it up.
  bool HasSpecial(std::string_view name) const;

 private:
  // Views into the files' bytes: the object never moves.
  std::array<KnowledgeFile, kReadFiles.size()> files_;
  std::vector<BrainEntry> brain_;
  std::vector<BrainEntry> follow_up_brain_;
  std::array<std::vector<PhraseLine>, kReadFiles.size()> phrases_;
  std::vector<SpecialLine> specials_;
  std::vector<StarterLine> starters_;
  SpecialStore store_;
};

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_KNOWLEDGE_H_
