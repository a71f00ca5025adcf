// The rules for one template (a reply, a starter, a special's value): its
// bars, and each segment's capture, name and modifier codes.
#ifndef ONDRI_TOOLS_CHECK_TEMPLATE_RULES_H_
#define ONDRI_TOOLS_CHECK_TEMPLATE_RULES_H_

#include <cstddef>
#include <optional>
#include <string_view>

#include "tools/check/knowledge.h"
#include "tools/check/report.h"

namespace ondri::check {

struct TemplateSite {
  const KnowledgeFile& file;
  std::size_t line = 0;
  std::string_view tmpl;
  // For a reply whose pattern can match: the highest capture it fills.
  std::optional<std::size_t> last_capture;
};

// Two bars at least, and no text outside them (it is never shown). `what`
// names the template in messages ("reply", "starter"); `rule` is the rule
// for fewer than two bars.
void CheckTemplateBars(const TemplateSite& site, std::string_view what,
                       std::string_view rule, Report& report);

// Every capture reference, assignment, special reference and modifier code
// of the template.
void CheckSegments(const Knowledge& knowledge, const TemplateSite& site,
                   Report& report);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_TEMPLATE_RULES_H_
