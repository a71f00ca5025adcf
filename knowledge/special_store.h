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

class SpecialStore {
 public:
  explicit SpecialStore(std::filesystem::path file) : file_(std::move(file)) {}

  // Replaces the list with the records of SPC.data, in file order. A missing
  // file gives an empty list. A file that exists but cannot be read leaves
  // the list as it was (the last one read, with this run's changes), and so
  // does every load while the latest save failed: the file is known to be
  // stale then, and the list in memory is what the user told Ondri.
  void LoadSpecials();
  // Rewrites SPC.data with every record, in order, safely: on failure the
  // old file stays as it was and false is returned. A file that already
  // holds exactly those bytes is left alone. Nothing is written before a
  // load has succeeded (the list would not be the file's), so a file that
  // cannot be read is never replaced by an empty list.
  [[nodiscard]] bool SaveSpecials();
  // False while the latest save failed (true before any save).
  bool last_save_ok() const { return last_save_ok_; }
  // Why the latest load or save failed, with the path and the system's
  // reason; empty while both went well.
  const std::string& problem() const { return problem_; }

  // The first record whose name equals `name` upper-cased, or null.
  SpecialVar* Find(std::string_view name);
  const SpecialVar* Find(std::string_view name) const;

  // Gives the first record of the name the value, with CR and LF replaced by
  // spaces. False (and no change) when no record has the name.
  bool SetValue(std::string_view name, std::string_view value);

  // The first record named exactly "VERSION" gets `version`; no record is
  // added when there is none.
  void ApplyVersionRule(std::string_view version);

  const std::vector<SpecialVar>& specials() const { return specials_; }
  std::vector<SpecialVar>& specials() { return specials_; }
  const std::filesystem::path& file() const { return file_; }

  // Tests only: passed to RewriteLines by every save.
  void set_commit_hook(CommitHook hook) { commit_hook_ = std::move(hook); }

 private:
  std::filesystem::path file_;
  std::vector<SpecialVar> specials_;
  CommitHook commit_hook_;
  bool loaded_ = false;  // a load has succeeded: the list is the file's
  bool last_save_ok_ = true;
  std::string load_problem_;
  std::string save_problem_;
  std::string problem_;
};

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_SPECIAL_STORE_H_
