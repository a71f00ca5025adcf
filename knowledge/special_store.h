// The special-variable store: named values kept in SPC.data, one record a
// line in the written form |NAME|>|VALUE|.
//
// Names are upper case after loading; lookups upper-case the name asked for
// and take the first record of that name. The store never creates a record.
#ifndef ONDRI_KNOWLEDGE_SPECIAL_STORE_H_
#define ONDRI_KNOWLEDGE_SPECIAL_STORE_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/line_file.h"

namespace ondri {

struct SpecialVar {
  std::string name;
  std::string value;

  bool operator==(const SpecialVar&) const = default;
};

// One line of SPC.data as a record, with the loose reading rules: the name is
// the upper-cased, trimmed field before the first ">" taken between its bars;
// the value is the trimmed field up to the second ">" with one leading and
// one trailing bar removed. A line without ">", or whose name field holds no
// "|", gives no record.
std::optional<SpecialVar> ParseSpecialLine(std::string_view line);

// "|" + name + "|>|" + value + "|".
std::string FormatSpecialLine(const SpecialVar& record);

// The store keeps SPC.data as the authority shared with the user's hand
// edits and with other runs on the same folder: a save reads the file again
// under the folder's lock and writes back what it holds with only this
// run's changes applied, so values edited meanwhile are kept. Lines that
// are no record are kept as they are; a file that holds lines but no record
// at all, a line too long to read, a dangling link or a file that cannot be
// read is never written over: the values then live in memory for the run.
class SpecialStore {
 public:
  // `fallback` is the list to work with while SPC.data has never been read
  // (it cannot be): the records the program itself relies on.
  explicit SpecialStore(std::filesystem::path file,
                        std::vector<SpecialVar> fallback = {})
      : file_(std::move(file)), fallback_(std::move(fallback)) {}

  // Replaces the list with the records of SPC.data, in file order, and this
  // run's unsaved changes on top. A missing file gives an empty list. A file
  // that cannot be taken in (see above) leaves the list as it was, or the
  // fallback before any read.
  void LoadSpecials();
  // Applies this run's changes since the last save to SPC.data as it is on
  // disk now, safely: on failure the old file stays as it was, the changes
  // stay pending and false is returned. A file that already holds exactly
  // those bytes is left alone. Afterwards the list is the file's.
  [[nodiscard]] bool SaveSpecials();
  // False while the latest save failed (true before any save).
  bool last_save_ok() const { return last_save_ok_; }
  // Why the latest load or save failed, with the path and the reason;
  // empty while both went well.
  const std::string& problem() const { return problem_; }

  // The first record whose name equals `name` upper-cased, or null.
  SpecialVar* Find(std::string_view name);
  const SpecialVar* Find(std::string_view name) const;

  // Gives the first record of the name the value, with CR and LF replaced by
  // spaces and every ">" removed (the format has no escape for it), as a
  // change the next save applies. False (and no change) when no record has
  // the name, unless the file cannot be read: then the record is made in
  // memory, so that what the user said is remembered for the run.
  bool SetValue(std::string_view name, std::string_view value);

  // The first record named exactly "VERSION" gets `version`; no record is
  // added when there is none.
  void ApplyVersionRule(std::string_view version);

  const std::vector<SpecialVar>& specials() const { return specials_; }
  const std::filesystem::path& file() const { return file_; }

  // Tests only: passed to RewriteLines by every save.
  void set_commit_hook(CommitHook hook) { commit_hook_ = std::move(hook); }

 private:
  // The file's non-empty lines and its records, one entry a line (empty
  // when the line is no record).
  struct OnDisk {
    bool exists = false;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<std::optional<SpecialVar>> records;
  };
  // Reads SPC.data; false with `why` when it must not be written over.
  bool Read(OnDisk& disk, std::string& why) const;
  void Remember(std::string_view name, std::string_view value);
  void UpdateProblem();

  std::filesystem::path file_;
  std::vector<SpecialVar> fallback_;
  std::vector<SpecialVar> specials_;
  std::vector<SpecialVar> pending_;  // changes since the last save
  CommitHook commit_hook_;
  bool ever_read_ = false;
  bool readable_ = true;  // the latest load could take the file in
  bool last_save_ok_ = true;
  std::string load_problem_;
  std::string save_problem_;
  std::string problem_;
};

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_SPECIAL_STORE_H_
