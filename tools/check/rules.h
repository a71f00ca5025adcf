// The checker's rules, by the files they look at. Each family adds what it
// finds to the report; the rule names in brackets are listed in README.md.
#ifndef ONDRI_TOOLS_CHECK_RULES_H_
#define ONDRI_TOOLS_CHECK_RULES_H_

#include "tools/check/knowledge.h"
#include "tools/check/report.h"

namespace ondri::check {

// Every file: missing or unreadable, byte-order mark, invalid UTF-8, lines
// of spaces only, mixed line ends.
void CheckFileForm(const Knowledge& knowledge, Report& report);

// BRN.data and JNT.data: the fields of each line, its pattern, its reply,
// and lines that repeat an earlier one.
void CheckBrains(const Knowledge& knowledge, Report& report);

// Follow-up fields and JNT.data topics: how they are written, topics asked
// but never answered, answered but never asked, and topics that store every
// answer.
void CheckFollowUps(const Knowledge& knowledge, Report& report);

// CNV.data, CAS.data, PN1.data, PN2.data, PNF.data.
void CheckPhraseTables(const Knowledge& knowledge, Report& report);

// SPC.data.
void CheckSpecials(const Knowledge& knowledge, Report& report);

// STR.data (its follow-up fields are CheckFollowUps' part).
void CheckStarters(const Knowledge& knowledge, Report& report);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_RULES_H_
