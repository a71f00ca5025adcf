// The segments of a reply template and what each one does, as the renderer
// reads them: every piece with a bar on both sides is a segment; one that
// begins with "*" inserts a capture, "SPC:" a special variable, "SET:" or
// "SET_" assigns one; any other is literal text.
//
//   TemplateSegments("Hi |*:HF|!|") == {"*:HF"}  ("Hi " and "!" lack a bar)
//   CaptureIndexOf("*_2:P1") == 2, CaptureIndexOf("SET:NAME") == 0
#ifndef ONDRI_ENGINE_TEMPLATE_SEGMENT_H_
#define ONDRI_ENGINE_TEMPLATE_SEGMENT_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/modifiers.h"

namespace ondri {

enum class SegmentKind { kText, kCapture, kSpecial, kSet };

SegmentKind KindOfSegment(std::string_view segment);

// The segments of a template, in order.
std::vector<std::string_view> TemplateSegments(std::string_view tmpl);

// The capture a capture or assignment segment takes: 0 for "*", "*:codes"
// and "SET:"; for any other capture segment the digit third ("*_n"), for
// "SET_" the digit after it. Nullopt when that character is missing or no
// digit, and for the other kinds.
std::optional<std::size_t> CaptureIndexOf(std::string_view segment);

// Whether a segment's case code can act: always for a capture, for a
// special or an assignment only when it has exactly three elements.
CaseStep CaseStepOf(SegmentKind kind, std::size_t elements);

}  // namespace ondri

#endif  // ONDRI_ENGINE_TEMPLATE_SEGMENT_H_
