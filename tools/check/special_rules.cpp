// Rules for SPC.data: lines the store cannot read or keeps only in part,
// names given twice, the names the program needs, and the values that are
// rendered as templates.
#include <map>
#include <string>

#include "engine/renderer.h"
#include "knowledge/line_file.h"
#include "tools/check/message.h"
#include "tools/check/rules.h"
#include "tools/check/setting_rules.h"
#include "tools/check/template_rules.h"

namespace ondri::check {
namespace {

// The names the program itself uses, and what goes wrong without each.
struct Needed {
  std::string_view name;
  Severity severity;
  std::string_view without;
};
constexpr Needed kNeeded[] = {
    {"ERR", Severity::kError,
     "a sentence that no line answers gets an empty reply"},
    {"START", Severity::kError, "Ondri opens with an empty line"},
    {"USER_NAME", Severity::kError, "the user's name is never stored"},
    {"VERSION", Severity::kWarning, "the running version is never recorded"},
};

}  // namespace

void CheckSpecials(const Knowledge& knowledge, Report& report) {
  const KnowledgeFile& file = knowledge.file(DataFile::kSpecials);
  for (const NumberedLine& line : file.lines) {
    if (!ParseSpecialLine(line.text)) {
      report.Add(file, line.number, Severity::kError, "malformed-special",
                 "the store cannot take this line apart (it needs "
                 "|NAME|>|VALUE|): it is passed over, and the next save "
                 "drops it");
    } else if (CountPieces(line.text, '>') > 2) {
      report.Add(file, line.number, Severity::kError, "arrow-in-value",
                 "a \">\" in the value: the store cuts the value there, and "
                 "the next save keeps only the part before it");
    }
  }
  std::map<std::string_view, std::size_t> first;
  for (const SpecialLine& line : knowledge.specials()) {
    const auto [at, added] = first.emplace(line.record.name, line.number);
    if (!added) {
      report.Add(file, line.number, Severity::kWarning, "duplicate-special",
                 Cat({Quote(line.record.name), " is named on line ",
                      std::to_string(at->second),
                      " already: only the first is read and stored"}));
    }
    CheckSetting(file, line, report);
    // A value inserted by name is rendered as a template.
    const std::string tmpl = SpecialTemplate(line.record.value);
    CheckSegments(knowledge, {file, line.number, tmpl, std::nullopt}, report);
  }
  for (const Needed& needed : kNeeded) {
    if (knowledge.HasSpecial(needed.name)) continue;
    report.Add(file, 0, needed.severity, "missing-special",
               Cat({"no ", needed.name, " record: ", needed.without}));
  }
}

}  // namespace ondri::check
