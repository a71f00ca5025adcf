/*
 * Asks the given test about each sentence, then groups and counts those it turns down. Two maps
 * work side by side: one remembers verdicts by the exact text, the other gathers groups by the
 * trimmed, lower-case text. FormatUnanswered prints the groups in the order it finds them.
 */
#include "tools/check/unanswered.h"

#include <algorithm>
#include <map>

#include "knowledge/text.h"

namespace ondri::check {

UnansweredReport FindUnanswered(std::span<const std::string> sentences,
                                const AnswerTest& answers) {
  UnansweredReport report;
  std::map<std::string, bool, std::less<>> verdicts;  // by exact text
  std::map<std::string, UnansweredGroup> by_key;      // by folded text
  for (const std::string& typed : sentences) {
    const std::string_view trimmed = TrimSpaces(typed);
    if (trimmed.empty()) continue;
    ++report.sentences;
    // The key is the untrimmed text, so "Hi" and "hi " are asked about separately, though both
    // would count in the group "hi".
    auto verdict = verdicts.find(typed);
    if (verdict == verdicts.end()) {
      verdict = verdicts.emplace(typed, answers(typed)).first;
    }
    if (verdict->second) continue;
    ++report.unanswered;
    UnansweredGroup& group = by_key[ToLower(trimmed)];
    // A count of 0 means operator[] has just made the group, so later spellings do not replace the
    // first unanswered one.
    if (group.count == 0) group.sentence = std::string(trimmed);
    ++group.count;
  }
  for (auto& [key, group] : by_key) report.groups.push_back(std::move(group));
  // by_key is in alphabetical order already; a stable sort keeps it among
  // equal counts.
  std::stable_sort(report.groups.begin(), report.groups.end(),
                   [](const UnansweredGroup& a, const UnansweredGroup& b) {
                     return a.count > b.count;
                   });
  return report;
}

std::vector<std::string> FormatUnanswered(const UnansweredReport& report) {
  std::vector<std::string> lines;
  for (const UnansweredGroup& group : report.groups) {
    std::string line = std::to_string(group.count);
    line.append("  ").append(group.sentence);
    lines.push_back(std::move(line));
  }
  // The summary is added even without groups: "0 of 0 sentences unanswered, 0 different".
  std::string summary = std::to_string(report.unanswered);
  summary.append(" of ").append(std::to_string(report.sentences));
  summary.append(report.sentences == 1 ? " sentence" : " sentences");
  summary.append(" unanswered, ");
  summary.append(std::to_string(report.groups.size())).append(" different");
  lines.push_back(std::move(summary));
  return lines;
}

}  // namespace ondri::check
