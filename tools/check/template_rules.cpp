/*
 * Cuts a template into segments and reports the references that insert or store nothing and the
 * modifier codes that have no effect. CheckSegments sorts the segments by kind, splits each at ":"
 * and passes the elements on to the checks for captures, names and codes. These run independently,
 * so one segment can bring several findings. The check of the bars is a separate call and does not
 * stop the segment checks. The code keeps no state between calls: the template's text has to live
 * only until the call returns, since messages are built as strings of their own.
 */
#include "tools/check/template_rules.h"

#include <string>
#include <vector>

#include "engine/modifiers.h"
#include "engine/template_segment.h"
#include "knowledge/line_file.h"
#include "knowledge/text.h"
#include "tools/check/message.h"

namespace ondri::check {
namespace {

constexpr std::string_view kCodeList = "P1 P2 PF H HF L HC HFC LC C";

// The capture that a capture reference or an assignment takes.
void CheckCapture(const TemplateSite& site, SegmentKind kind,
                  std::string_view segment, std::string_view head,
                  Report& report) {
  const bool is_set = kind == SegmentKind::kSet;
  const std::string_view effect =
      is_set ? std::string_view("stores empty text") : "inserts nothing";
  const std::optional<std::size_t> index = CaptureIndexOf(segment);
  if (!index) {
    report.Add(
        site.file, site.line, Severity::kError, "capture-reference",
        Cat({Quote(head), " names no capture and ", effect,
             is_set ? ": write SET:NAME or SET_N:NAME" : ": write * or *_N"}));
    return;
  }
  // The index is the one digit that follows "*?" or "SET_".
  const std::size_t digit_end = is_set ? 5 : 3;
  // The size test guards head[1]: a bare "*" has no second character and passes without a warning.
  // "*2" gets this one, since its digit follows the star directly.
  if (!is_set && head.size() >= 2 && head[1] != '_') {
    report.Add(site.file, site.line, Severity::kWarning, "capture-reference",
               Cat({Quote(head), " reads as \"*_", std::to_string(*index),
                    "\": write that"}));
  } else if (head.size() > digit_end) {
    // "*_12" is 4 characters long, past the 3 that "*_1" takes, so the 2 is reported as having no
    // effect.
    report.Add(site.file, site.line, Severity::kWarning, "capture-reference",
               Cat({Quote(head), " takes capture ", std::to_string(*index),
                    ": only the first digit counts"}));
  }
  // An unset last_capture means there is no matching pattern to compare with, as for a starter, so
  // the range is left unchecked. With a last capture of 2, "*_2" passes and "*_3" is an error,
  // even if the head already got a warning above.
  if (site.last_capture && *index > *site.last_capture) {
    const std::string last = std::to_string(*site.last_capture);
    report.Add(site.file, site.line, Severity::kError, "capture-index",
               Cat({Quote(head), " takes capture ", std::to_string(*index),
                    ", but the pattern fills ",
                    *site.last_capture == 0 ? "only capture 0"
                                            : Cat({"captures 0 to ", last}),
                    ": it ", effect}));
  }
}

void CheckName(const Knowledge& knowledge, const TemplateSite& site,
               SegmentKind kind, std::string_view segment,
               const std::vector<std::string_view>& elements, Report& report) {
  const bool is_set = kind == SegmentKind::kSet;
  // This test must come first, because elements[1] exists only when something follows the first
  // ":".
  if (elements.size() < 2) {
    report.Add(
        site.file, site.line, Severity::kError, "unknown-special",
        Cat({Quote(segment), " names no variable and stores nothing: write ",
             segment, ":NAME"}));
    return;
  }
  if (knowledge.HasSpecial(elements[1])) return;
  report.Add(
      site.file, site.line, Severity::kError, "unknown-special",
      Cat({"SPC.data holds no ", Quote(elements[1]), ": ", Quote(segment),
           is_set ? " stores nothing" : " inserts nothing"}));
}

std::string_view IgnoredCodeReason(SegmentKind kind) {
  if (kind == SegmentKind::kCapture) {
    return "a capture takes a swap code and then a case code, as its last "
           "elements";
  }
  return "a SPC: or SET: reference takes one code (with two, a case code "
         "after the swap code is ignored)";
}

// Reports each element in a code's place that FindModifierCodes did not pick. In "SPC:NAME:hc" the
// check starts at element 2, past the name; "hc" is no code but its upper-case form is, so the
// message offers "HC".
void CheckCodes(const TemplateSite& site, SegmentKind kind,
                std::string_view segment,
                const std::vector<std::string_view>& elements, Report& report) {
  // Codes follow "*" or "*_n", or the name of SPC:, SET: and SET_n:.
  const std::size_t first_code = kind == SegmentKind::kCapture ? 1 : 2;
  const ModifierCodes codes =
      FindModifierCodes(elements, CaseStepOf(kind, elements.size()));
  for (std::size_t i = first_code; i < elements.size(); ++i) {
    if (codes.swap == i || codes.case_code == i) continue;
    const std::string_view element = elements[i];
    const std::string upper = ToUpper(element);
    std::string message;
    // The order of these tests matters: a real code is its own upper-case form too, and would get
    // the wrong message from the next branch.
    if (IsModifierCode(element)) {
      message = Cat({Quote(element), " in ", Quote(segment),
                     " cannot act where it stands: ", IgnoredCodeReason(kind)});
    } else if (IsModifierCode(upper)) {
      message = Cat({Quote(element), " in ", Quote(segment),
                     " is no code: codes are upper case (", upper, ")"});
    } else {
      message = Cat({Quote(element), " in ", Quote(segment),
                     " is no modifier code (", kCodeList, ")"});
    }
    // A real code in the wrong place and a word that is no code are filed under different rules.
    report.Add(site.file, site.line, Severity::kError,
               IsModifierCode(element) ? "ignored-code" : "unknown-code",
               std::move(message));
  }
}

}  // namespace

void CheckTemplateBars(const TemplateSite& site, std::string_view what,
                       std::string_view rule, Report& report) {
  const std::vector<std::string_view> pieces = Split(site.tmpl, '|');
  // Two bars cut the text into three pieces: "|Hello!|" gives an empty piece, "Hello!" and another
  // empty piece. With fewer, front and back would not be the text outside a pair of bars.
  if (pieces.size() < 3) {
    report.Add(site.file, site.line, Severity::kError, rule,
               Cat({"the ", what,
                    " needs two bars, as in |Hello!|: without them it "
                    "renders empty"}));
    return;
  }
  for (std::string_view outside : {pieces.front(), pieces.back()}) {
    // A byte-order mark before the first bar is reported as what it is.
    if (outside.empty() || outside == kByteOrderMark) continue;
    report.Add(site.file, site.line, Severity::kWarning, "text-outside-bars",
               Cat({Quote(outside), " stands outside the bars of the ", what,
                    " and is never shown"}));
  }
}

void CheckSegments(const Knowledge& knowledge, const TemplateSite& site,
                   Report& report) {
  for (std::string_view segment : TemplateSegments(site.tmpl)) {
    const SegmentKind kind = KindOfSegment(segment);
    if (kind == SegmentKind::kText) continue;
    const std::vector<std::string_view> elements = Split(segment, ':');
    if (kind != SegmentKind::kSpecial) {
      CheckCapture(site, kind, segment, elements.front(), report);
    }
    // An assignment passes both this test and the one above, as it takes a capture and names a
    // variable; a capture reference has no name to look up.
    if (kind != SegmentKind::kCapture) {
      CheckName(knowledge, site, kind, segment, elements, report);
    }
    CheckCodes(site, kind, segment, elements, report);
  }
}

}  // namespace ondri::check
