/*
 * Runs a special record's value through the engine's own parsers and reports one they turn down; a
 * record under any other name adds no finding.
 */
#include "tools/check/setting_rules.h"

#include <string>

#include "engine/clauses.h"
#include "engine/variety.h"
#include "knowledge/text.h"
#include "tools/check/message.h"

namespace ondri::check {

void CheckSetting(const KnowledgeFile& file, const SpecialLine& line,
                  Report& report) {
  const SpecialVar& record = line.record;
  if (record.name == kClausesSpecial && !ParseClauseRule(record.value)) {
    report.Add(file, line.number, Severity::kError, "bad-setting",
               Cat({Quote(record.value), " names a cut that ", kClausesSpecial,
                    " does not know: it takes \"sentences\", \"commas\", "
                    "\"but\" and \"and\", and anything else leaves it "
                    "off"}));
  }
  if (record.name == kVarietySpecial) {
    // A depth of 0 can mean switched off or unreadable, so the text itself decides: at depth 0, "
    // 0 " trims to "0" and passes, while "00" or an empty value is reported.
    if (VarietyDepth(record.value) == 0 && TrimSpaces(record.value) != "0") {
      report.Add(file, line.number, Severity::kError, "bad-setting",
                 Cat({Quote(record.value), " is no number of replies: ",
                      kVarietySpecial, " takes a whole number from 1 to ",
                      std::to_string(kMaxVariety),
                      " (0 for off), and anything else leaves it off"}));
    }
  }
}

}  // namespace ondri::check
