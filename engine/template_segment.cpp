/*
 * Classifies a template segment by its prefix and derives from that kind which capture it takes
 * and whether its case step runs. The functions keep no state, and the segments returned are views
 * into the template.
 */
#include "engine/template_segment.h"

#include "knowledge/line_file.h"

namespace ondri {
namespace {

constexpr std::string_view kCapturePrefix = "*";
constexpr std::string_view kSpecialPrefix = "SPC:";
constexpr std::string_view kSetPrefix = "SET:";
constexpr std::string_view kSetIndexedPrefix = "SET_";

// Reads one character only, so "*_12" names capture 1.
std::optional<std::size_t> DigitAt(std::string_view segment,
                                   std::size_t position) {
  if (position >= segment.size()) return std::nullopt;
  const char digit = segment[position];
  if (digit < '0' || digit > '9') return std::nullopt;
  return static_cast<std::size_t>(digit - '0');
}

}  // namespace

SegmentKind KindOfSegment(std::string_view segment) {
  if (segment.starts_with(kCapturePrefix)) return SegmentKind::kCapture;
  if (segment.starts_with(kSpecialPrefix)) return SegmentKind::kSpecial;
  if (segment.starts_with(kSetPrefix) ||
      segment.starts_with(kSetIndexedPrefix)) {
    return SegmentKind::kSet;
  }
  return SegmentKind::kText;
}

std::vector<std::string_view> TemplateSegments(std::string_view tmpl) {
  std::vector<std::string_view> pieces = Split(tmpl, '|');
  // The first and last pieces lack a bar on one side and are dropped below, so fewer than three
  // pieces, as in "a|b", leave no segment.
  if (pieces.size() < 3) return {};
  pieces.pop_back();
  pieces.erase(pieces.begin());
  return pieces;
}

std::optional<std::size_t> CaptureIndexOf(std::string_view segment) {
  switch (KindOfSegment(segment)) {
    case SegmentKind::kCapture:
      // "*" and "*:codes" name capture 0; any other second character means
      // the third one is the index.
      if (segment.size() < 2 || segment[1] == ':') return 0;
      return DigitAt(segment, 2);
    case SegmentKind::kSet:
      if (segment.starts_with(kSetPrefix)) return 0;
      // The digit follows the prefix directly: "SET_2:NAME" takes capture 2.
      return DigitAt(segment, kSetIndexedPrefix.size());
    case SegmentKind::kSpecial:
    case SegmentKind::kText:
      break;
  }
  return std::nullopt;
}

CaseStep CaseStepOf(SegmentKind kind, std::size_t elements) {
  // "SPC:NAME:HF" has three elements and runs the step; "SPC:NAME" with two, or a form with four,
  // skips it.
  if (kind == SegmentKind::kCapture || elements == 3) return CaseStep::kRun;
  return CaseStep::kSkip;
}

}  // namespace ondri
