/*
 * Pins how a reply template is cut at its bars and how each segment is read. TemplateSegments does
 * the cutting, KindOfSegment and CaptureIndexOf class a single segment, and CaseStepOf decides
 * from the kind and the element count.
 */
#include "engine/template_segment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/line_file.h"

namespace ondri {
namespace {

TEST(TemplateSegmentTest, OnlyPiecesBetweenTwoBarsAreSegments) {
  struct Case {
    std::string_view tmpl;
    std::vector<std::string_view> segments;
  };
  // Text outside the outer bars is dropped: "Hi |*|!" leaves only "*". Two adjacent bars still
  // enclose one empty segment, while a single bar encloses none.
  const Case kCases[] = {
      {"|Hi |*:HF|!|", {"Hi ", "*:HF", "!"}},
      {"Hi |*|!", {"*"}},
      {"||", {""}},
      {"|only one bar", {}},
      {"no bars", {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(TemplateSegments(c.tmpl), c.segments) << c.tmpl;
  }
}

TEST(TemplateSegmentTest, KindAndCaptureIndexOfEachSegment) {
  struct Case {
    std::string_view segment;
    SegmentKind kind;
    std::optional<std::size_t> index;
  };
  // A bare "*" means index 0, but "*_" has no index at all, since a number was announced and is
  // absent. Prefixes are case-sensitive, so "spc:NAME" is plain text.
  const Case kCases[] = {
      {"*", SegmentKind::kCapture, 0},
      {"*:P1:HF", SegmentKind::kCapture, 0},
      {"*_3", SegmentKind::kCapture, 3},
      {"*_2:L", SegmentKind::kCapture, 2},
      {"*-4", SegmentKind::kCapture, 4},  // any second character
      {"*_", SegmentKind::kCapture, std::nullopt},
      {"*_x", SegmentKind::kCapture, std::nullopt},
      {"SET:NAME", SegmentKind::kSet, 0},
      {"SET_2:NAME:HF", SegmentKind::kSet, 2},
      {"SET_:NAME", SegmentKind::kSet, std::nullopt},
      {"SPC:NAME", SegmentKind::kSpecial, std::nullopt},
      {"spc:NAME", SegmentKind::kText, std::nullopt},
      {"Hello", SegmentKind::kText, std::nullopt},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(KindOfSegment(c.segment), c.kind) << c.segment;
    EXPECT_EQ(CaptureIndexOf(c.segment), c.index) << c.segment;
  }
}

TEST(TemplateSegmentTest, CaseStepRunsForCapturesAndThreeElementReferences) {
  EXPECT_EQ(CaseStepOf(SegmentKind::kCapture, 2), CaseStep::kRun);
  EXPECT_EQ(CaseStepOf(SegmentKind::kCapture, 4), CaseStep::kRun);
  EXPECT_EQ(CaseStepOf(SegmentKind::kSpecial, 3), CaseStep::kRun);
  // For a special value three elements run the step and four do not.
  EXPECT_EQ(CaseStepOf(SegmentKind::kSpecial, 4), CaseStep::kSkip);
  EXPECT_EQ(CaseStepOf(SegmentKind::kSet, 2), CaseStep::kSkip);
  EXPECT_EQ(CaseStepOf(SegmentKind::kSet, 3), CaseStep::kRun);
}

}  // namespace
}  // namespace ondri
