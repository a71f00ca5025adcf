// Rules for the lines of BRN.data and JNT.data: their fields, patterns and
// replies, and lines that repeat an earlier one.
#include <string>
#include <unordered_map>

#include "engine/pattern_parts.h"
#include "knowledge/line_file.h"
#include "knowledge/text.h"
#include "tools/check/message.h"
#include "tools/check/pattern_rules.h"
#include "tools/check/rules.h"
#include "tools/check/template_rules.h"

namespace ondri::check {
namespace {

void CheckFields(const KnowledgeFile& file, Report& report) {
  for (const NumberedLine& line : file.lines) {
    BrainLine fields;
    if (!CutBrainLine(line.text, fields)) {
      report.Add(file, line.number, Severity::kError, "missing-arrow",
                 "no \">\" between the pattern and the reply: the line is "
                 "passed over");
    } else if (CountPieces(line.text, '>') > 3) {
      report.Add(file, line.number, Severity::kWarning, "extra-field",
                 "three or more \">\": only a line of exactly three fields "
                 "has a follow-up, so its follow-up field is ignored");
    }
  }
}

// In BRN.data the text before the first bar is no topic: the scan never
// looks at it.
void CheckIgnoredTopic(const KnowledgeFile& file, const BrainEntry& entry,
                       Report& report) {
  if (file.id != DataFile::kBrain) return;
  const std::string_view topic = PatternTopic(entry.fields.pattern);
  if (topic.empty() || topic.size() == entry.fields.pattern.size()) return;
  if (topic == kByteOrderMark) return;  // reported as what it is
  report.Add(file, entry.number, Severity::kWarning, "ignored-topic",
             Cat({Quote(topic),
                  " before the pattern's first bar is ignored in BRN.data "
                  "(topics belong to JNT.data lines)"}));
}

// A line whose pattern, reply and follow-up all repeat an earlier line's
// only makes that line win more ties.
void CheckRepeats(const KnowledgeFile& file,
                  const std::vector<BrainEntry>& entries, Report& report) {
  std::unordered_map<std::string_view, const BrainEntry*> first;
  for (const BrainEntry& entry : entries) {
    const auto [at, added] = first.emplace(entry.pattern, &entry);
    if (added) continue;
    const BrainEntry& earlier = *at->second;
    if (earlier.fields.reply != entry.fields.reply ||
        ToUpper(earlier.fields.follow_up) != ToUpper(entry.fields.follow_up)) {
      continue;  // the same pattern with another answer: chosen at random
    }
    report.Add(file, entry.number, Severity::kWarning, "duplicate-line",
               Cat({"repeats line ", std::to_string(earlier.number),
                    " (pattern, reply and follow-up): an identical pattern "
                    "can only win a tie, so this only doubles that line's "
                    "chance"}));
  }
}

void CheckBrain(const Knowledge& knowledge, const PatternChecker& patterns,
                DataFile id, Report& report) {
  const KnowledgeFile& file = knowledge.file(id);
  CheckFields(file, report);
  for (const BrainEntry& entry : knowledge.brain(id)) {
    CheckIgnoredTopic(file, entry, report);
    const PatternShape shape = patterns.Check(file, entry, report);
    TemplateSite site{file, entry.number, entry.fields.reply, std::nullopt};
    if (shape.matches) site.last_capture = shape.last_capture;
    CheckTemplateBars(site, "reply", "reply-bars", report);
    CheckSegments(knowledge, site, report);
  }
  CheckRepeats(file, knowledge.brain(id), report);
}

}  // namespace

void CheckBrains(const Knowledge& knowledge, Report& report) {
  const PatternChecker patterns(knowledge);
  CheckBrain(knowledge, patterns, DataFile::kBrain, report);
  CheckBrain(knowledge, patterns, DataFile::kFollowUpBrain, report);
}

}  // namespace ondri::check
