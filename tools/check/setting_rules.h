// Rules for the SPC.data records that are settings of the engine rather
// than text: values it cannot read leave the setting off.
#ifndef ONDRI_TOOLS_CHECK_SETTING_RULES_H_
#define ONDRI_TOOLS_CHECK_SETTING_RULES_H_

#include "tools/check/knowledge.h"
#include "tools/check/report.h"

namespace ondri::check {

// Checks the record's value when its name is a setting's (bad-setting).
void CheckSetting(const KnowledgeFile& file, const SpecialLine& line,
                  Report& report);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_SETTING_RULES_H_
