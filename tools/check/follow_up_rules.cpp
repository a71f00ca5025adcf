// Rules for follow-ups: the fields of BRN.data, JNT.data and STR.data that
// name the topics Ondri waits for, and the topics of JNT.data lines that
// answer them.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/conversation_state.h"
#include "engine/pattern_parts.h"
#include "engine/template_segment.h"
#include "knowledge/text.h"
#include "tools/check/message.h"
#include "tools/check/rules.h"

namespace ondri::check {
namespace {

// A follow-up field and where it stands.
struct Asking {
  // The pointer and the views borrow from the Knowledge, which has to outlive the list of fields.
  const KnowledgeFile* file;
  std::size_t line;
  std::string_view field;
  // The topic of the JNT.data line that asks; none for BRN.data and STR.data.
  std::optional<std::string_view> from_topic;
};

// Topics that need no JNT.data line of their own: CheckField accepts them unanswered, and their
// presence softens its finding on the others.
bool IsEngineTopic(std::string_view topic) {
  return topic == kRetryTopic || topic == kContinueTopic;
}

// Collects BRN.data first, then JNT.data, then STR.data. An empty brain field counts as no
// follow-up, while a starter is judged by has_follow_up, so a field that is present but empty
// still reaches CheckField.
std::vector<Asking> FollowUpFields(const Knowledge& knowledge) {
  std::vector<Asking> fields;
  for (DataFile id : {DataFile::kBrain, DataFile::kFollowUpBrain}) {
    const KnowledgeFile& file = knowledge.file(id);
    for (const BrainEntry& entry : knowledge.brain(id)) {
      if (entry.fields.follow_up.empty()) continue;
      std::optional<std::string_view> from;
      if (id == DataFile::kFollowUpBrain) from = PatternTopic(entry.pattern);
      fields.push_back({&file, entry.number, entry.fields.follow_up, from});
    }
  }
  const KnowledgeFile& starters = knowledge.file(DataFile::kStarters);
  for (const StarterLine& line : knowledge.starters()) {
    if (!line.entry.has_follow_up) continue;
    fields.push_back(
        {&starters, line.number, line.entry.follow_up, std::nullopt});
  }
  return fields;
}

// The lines of each JNT.data topic, in file order.
using TopicLines = std::map<std::string_view, std::vector<const BrainEntry*>>;

// Keys and pointers refer into the Knowledge's entries. A topic comes into the map together with
// its first line, so no list is empty and callers may take front() unchecked.
TopicLines LinesByTopic(const Knowledge& knowledge) {
  TopicLines topics;
  for (const BrainEntry& entry : knowledge.brain(DataFile::kFollowUpBrain)) {
    topics[PatternTopic(entry.pattern)].push_back(&entry);
  }
  return topics;
}

void CheckField(const Asking& asking, const TopicLines& answered,
                Report& report) {
  const std::vector<std::string> topics = SetExpectations(asking.field);
  // No topics at all differs from a list holding an empty topic: the first is an error that ends
  // the check, the second a warning inside the loop below.
  if (topics.empty()) {
    report.Add(*asking.file, asking.line, Severity::kError, "empty-follow-up",
               Cat({"the follow-up field ", Quote(asking.field),
                    " names no topic: Ondri waits for an answer that no "
                    "JNT.data line can take, and the next sentence gets ERR"}));
    return;
  }
  // Worked out over the whole field before the loop, because one engine topic anywhere in it turns
  // each unanswered topic from an error into a warning, whatever their order.
  const bool falls_back =
      std::any_of(topics.begin(), topics.end(),
                  [](const std::string& t) { return IsEngineTopic(t); });
  for (const std::string& topic : topics) {
    if (topic.empty()) {
      report.Add(*asking.file, asking.line, Severity::kWarning, "empty-topic",
                 Cat({"an empty topic in the follow-up field ",
                      Quote(asking.field), ": no line answers it"}));
    } else if (TrimSpaces(topic) != topic) {
      // Tested before the lookup, so a topic such as " COLOR" is reported for its spaces alone and
      // not as unanswered too.
      report.Add(*asking.file, asking.line, Severity::kError, "topic-spaces",
                 Cat({"the topic ", Quote(topic),
                      " has spaces around it: topics are compared as "
                      "written, so it never matches ",
                      Quote(TrimSpaces(topic))}));
    } else if (!IsEngineTopic(topic) && !answered.contains(topic)) {
      if (falls_back) {
        report.Add(*asking.file, asking.line, Severity::kWarning,
                   "unanswered-topic",
                   Cat({"no JNT.data line answers the topic ", Quote(topic),
                        ": its answers fall back to the brain (a misspelt "
                        "topic?)"}));
      } else {
        report.Add(*asking.file, asking.line, Severity::kError,
                   "unanswered-topic",
                   Cat({"no JNT.data line answers the topic ", Quote(topic),
                        ", and without \"*\" or \"*:CONT\" an answer to it "
                        "gets ERR"}));
      }
    }
  }
}

// The topics that some conversation can reach: those that BRN.data and
// STR.data ask, then those that the lines of a reached topic ask.
std::set<std::string> ReachedTopics(const std::vector<Asking>& fields) {
  // Repeats passes until one adds nothing, because a line may stand before the line that makes its
  // topic reachable. Say BRN.data asks A, and JNT.data has a line of B asking C, then a line of A
  // asking B. Pass 1 adds A, skips the line of B, and adds B; pass 2 adds C; pass 3 adds nothing
  // and ends the loop. Topics that only ask for each other are never reached.
  std::set<std::string> reached;
  bool grew = true;
  while (grew) {
    grew = false;
    for (const Asking& asking : fields) {
      // A field without a from_topic is a root and always counts; a JNT.data field counts once its
      // own topic is in the set.
      if (asking.from_topic &&
          !reached.contains(std::string(*asking.from_topic))) {
        continue;
      }
      for (std::string& topic : SetExpectations(asking.field)) {
        // The second member is true only for a new topic. Setting the flag for repeats as well
        // would keep the loop running forever.
        if (reached.insert(std::move(topic)).second) grew = true;
      }
    }
  }
  return reached;
}

void CheckTopics(const KnowledgeFile& file, const TopicLines& topics,
                 const std::set<std::string>& reached, Report& report) {
  // Empty and badly spaced topics are reported on each of their lines, as each needs its own edit.
  // An unasked topic is reported once, at its first line, with the number of lines it has.
  for (const auto& [topic, lines] : topics) {
    const BrainEntry& first = *lines.front();
    if (topic.empty()) {
      for (const BrainEntry* entry : lines) {
        report.Add(file, entry->number, Severity::kWarning, "missing-topic",
                   "no topic before the pattern's first bar: the line "
                   "answers only an empty topic");
      }
    } else if (TrimSpaces(topic) != topic) {
      for (const BrainEntry* entry : lines) {
        report.Add(file, entry->number, Severity::kError, "topic-spaces",
                   Cat({"the topic ", Quote(topic),
                        " has spaces around it: topics are compared as "
                        "written, so no follow-up naming ",
                        Quote(TrimSpaces(topic)), " reaches this line"}));
      }
    } else if (!reached.contains(std::string(topic))) {
      report.Add(file, first.number, Severity::kWarning, "unasked-topic",
                 Cat({"no follow-up of BRN.data or STR.data leads to the "
                      "topic ",
                      Quote(topic), ": its ", std::to_string(lines.size()),
                      lines.size() == 1 ? " line never answers"
                                        : " lines never answer"}));
    }
  }
}

// Whether the reply stores, with SET: or SET_n, a capture no higher than
// `highest`.
bool StoresCapture(std::string_view reply, std::size_t highest) {
  // Segments that are not a set, or that give no capture index, are passed over. With `highest` 1,
  // a reply storing capture 0 or 1 counts and one storing only capture 2 does not.
  for (std::string_view segment : TemplateSegments(reply)) {
    if (KindOfSegment(segment) != SegmentKind::kSet) continue;
    const std::optional<std::size_t> index = CaptureIndexOf(segment);
    if (index && *index <= highest) return true;
  }
  return false;
}

// Wider than StoresCapture: a set segment counts here whatever it stores.
bool StoresAnything(std::string_view reply) {
  const std::vector<std::string_view> segments = TemplateSegments(reply);
  return std::any_of(segments.begin(), segments.end(), [](auto segment) {
    return KindOfSegment(segment) == SegmentKind::kSet;
  });
}

// A line led by a wildcard that stores what the wildcard caught, in a
// topic where no line answers without storing: every answer is stored,
// "I do not know" and "why?" among them.
void CheckStoredAnswers(const KnowledgeFile& file, const TopicLines& topics,
                        Report& report) {
  for (const auto& [topic, lines] : topics) {
    // One line that stores nothing clears the whole topic: with three lines of which two store, no
    // line is reported, because the third offers a way to answer without storing.
    if (!std::all_of(lines.begin(), lines.end(), [](const BrainEntry* e) {
          return StoresAnything(e->fields.reply);
        })) {
      continue;
    }
    for (const BrainEntry* entry : lines) {
      const std::vector<std::string_view> pieces = InnerPieces(entry->pattern);
      // The emptiness test has to come first, as front() on an empty list is undefined.
      if (pieces.empty() || pieces.front() != kWildcard) continue;
      // Capture 0 is all a pattern caught; 1 what its leading wildcard did.
      if (!StoresCapture(entry->fields.reply, 1)) continue;
      report.Add(file, entry->number, Severity::kWarning, "stores-every-answer",
                 Cat({"this line stores what its wildcard caught, and no "
                      "line of the topic ",
                      Quote(topic),
                      " answers without storing: every next sentence would "
                      "be stored, \"I do not know\" and \"why?\" among "
                      "them"}));
    }
  }
}

}  // namespace

// The fields and the topic map are built once and shared by the checks. CheckField looks from the
// asking side for lines that answer, CheckTopics from the answering side for fields that ask; the
// stored-answer check runs on unreached topics too.
void CheckFollowUps(const Knowledge& knowledge, Report& report) {
  const std::vector<Asking> fields = FollowUpFields(knowledge);
  const TopicLines topics = LinesByTopic(knowledge);
  for (const Asking& asking : fields) CheckField(asking, topics, report);
  const KnowledgeFile& file = knowledge.file(DataFile::kFollowUpBrain);
  CheckTopics(file, topics, ReachedTopics(fields), report);
  CheckStoredAnswers(file, topics, report);
}

}  // namespace ondri::check
