/*
 * Builds one Knowledge from the folder, lets each group of rules add its findings to a shared
 * Report, and returns them sorted, along with how many of the files were read.
 */
#include "tools/check/check_folder.h"

#include "tools/check/knowledge.h"
#include "tools/check/report.h"
#include "tools/check/rules.h"

namespace ondri::check {

CheckResult CheckDataFolder(const DataFolder& folder) {
  const Knowledge knowledge(folder);
  Report report;
  CheckFileForm(knowledge, report);
  CheckBrains(knowledge, report);
  CheckFollowUps(knowledge, report);
  CheckPhraseTables(knowledge, report);
  CheckSpecials(knowledge, report);
  CheckStarters(knowledge, report);
  CheckResult result;
  result.diagnostics = report.Sorted();
  for (const KnowledgeFile& file : knowledge.files()) {
    if (file.read()) ++result.files_read;
  }
  return result;
}

}  // namespace ondri::check
