/*
 * Expands a template segment by segment, in order: captures and special values pass through the
 * modifier codes into the output, set segments write to the store and add no text, and plain text
 * is copied. RenderTemplate loads the specials before the first segment and saves them after the
 * last. GetSpecial sends a stored value through the same path as a template of its own.
 */
#include "engine/renderer.h"

#include <optional>
#include <vector>

#include "engine/modifiers.h"
#include "engine/template_segment.h"
#include "knowledge/line_file.h"

namespace ondri {
namespace {

// The capture the segment names, or nothing when it names none or the list
// has no such entry.
std::optional<std::string_view> CaptureOf(const Captures& captures,
                                          std::string_view segment) {
  const std::optional<std::size_t> index = CaptureIndexOf(segment);
  // Indexes count from 0, so a list of two entries answers 0 and 1 only.
  if (!index || *index >= captures.size()) return std::nullopt;
  return captures[*index];
}

}  // namespace

std::string RenderTemplate(RenderContext& context, std::string tmpl) {
  context.store.LoadSpecials();
  std::string out;
  for (const std::string_view segment : TemplateSegments(tmpl)) {
    switch (KindOfSegment(segment)) {
      case SegmentKind::kCapture:
        out += RenderCapture(context, segment);
        break;
      case SegmentKind::kSpecial:
        out += RenderSpecial(context, segment);
        break;
      case SegmentKind::kSet:
        ApplySet(context, segment);
        break;
      case SegmentKind::kText:
        out += segment;
        break;
    }
  }
  // A failed save leaves SPC.data as it was; the store remembers it.
  static_cast<void>(context.store.SaveSpecials());
  return out;
}

std::string RenderCapture(const RenderContext& context,
                          std::string_view segment) {
  const std::optional<std::string_view> capture =
      CaptureOf(context.captures, segment);
  if (!capture) return std::string();
  const std::vector<std::string_view> elements = Split(segment, ':');
  return ApplyModifiers(context.tables, *capture, elements,
                        CaseStepOf(SegmentKind::kCapture, elements.size()));
}

std::string RenderSpecial(const RenderContext& context,
                          std::string_view segment) {
  const std::vector<std::string_view> elements = Split(segment, ':');
  std::string value;
  if (elements.size() >= 2) {
    // An unknown name leaves the value empty, and the empty text still goes through
    // ApplyModifiers.
    if (const SpecialVar* record = context.store.Find(elements[1])) {
      value = record->value;
    }
  }
  return ApplyModifiers(context.tables, value, elements,
                        CaseStepOf(SegmentKind::kSpecial, elements.size()));
}

void ApplySet(RenderContext& context, std::string_view segment) {
  const std::vector<std::string_view> elements = Split(segment, ':');
  if (elements.size() < 2) return;  // no name: "SET_1"
  // A missing capture assigns empty text.
  const std::optional<std::string_view> capture =
      CaptureOf(context.captures, segment);
  std::string value;
  if (capture) {
    value = ApplyModifiers(context.tables, *capture, elements,
                           CaseStepOf(SegmentKind::kSet, elements.size()));
  }
  // The value is written even when it is empty, so a missing capture replaces what the name held
  // before.
  context.store.SetValue(elements[1], AsLiteralText(value));
}

// Prepares typed text for a later rendering as a template: bars would cut it into segments, so
// they are dropped, and "A|B" becomes "AB". Text that KindOfSegment would still take for a
// capture, special or set segment gets a space in front.
std::string AsLiteralText(std::string_view typed) {
  std::string text;
  text.reserve(typed.size() + 1);
  for (const char c : typed) {
    if (c != '|') text += c;
  }
  // Tested only after the bars are gone, because dropping them can join a code together: "SE|T_1"
  // becomes "SET_1".
  if (KindOfSegment(text) != SegmentKind::kText) {
    text.insert(text.begin(), ' ');
  }
  return text;
}

std::string GetSpecial(RenderContext& context, std::string_view name) {
  const SpecialVar* record = context.store.Find(name);
  if (record == nullptr) return std::string();
  // SpecialTemplate copies the value before RenderTemplate loads or sets anything in the store, so
  // record is not read after the store may have changed.
  return RenderTemplate(context, SpecialTemplate(record->value));
}

// Bars inside the value are kept and still divide it: "A|B" becomes "|A|B|".
std::string SpecialTemplate(std::string_view value) {
  std::string tmpl;
  tmpl.reserve(value.size() + 2);
  tmpl.append(1, '|').append(value).append(1, '|');
  return tmpl;
}

}  // namespace ondri
