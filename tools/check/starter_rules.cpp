// Rules for STR.data's starters; their follow-up fields are checked with
// the others.
#include "tools/check/rules.h"
#include "tools/check/template_rules.h"

namespace ondri::check {

void CheckStarters(const Knowledge& knowledge, Report& report) {
  const KnowledgeFile& file = knowledge.file(DataFile::kStarters);
  for (const StarterLine& line : knowledge.starters()) {
    const TemplateSite site{file, line.number, line.entry.text, std::nullopt};
    CheckTemplateBars(site, "starter", "starter-bars", report);
    CheckSegments(knowledge, site, report);
  }
}

}  // namespace ondri::check
