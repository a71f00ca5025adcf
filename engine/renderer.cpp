#include "engine/renderer.h"

#include <optional>
#include <vector>

#include "engine/modifiers.h"
#include "knowledge/line_file.h"

namespace ondri {
namespace {

constexpr std::string_view kCapturePrefix = "*";
constexpr std::string_view kSpecialPrefix = "SPC:";
constexpr std::string_view kSetPrefix = "SET:";
constexpr std::string_view kSetIndexedPrefix = "SET_";

// The capture whose index is the digit at `position` of the segment, or
// nothing when there is no such character, it is no digit, or the list has
// no such entry.
std::optional<std::string_view> CaptureAt(const Captures& captures,
                                          std::string_view segment,
                                          std::size_t position) {
  if (position >= segment.size()) return std::nullopt;
  const char digit = segment[position];
  if (digit < '0' || digit > '9') return std::nullopt;
  const auto index = static_cast<std::size_t>(digit - '0');
  if (index >= captures.size()) return std::nullopt;
  return captures[index];
}

std::optional<std::string_view> Capture0(const Captures& captures) {
  if (captures.empty()) return std::nullopt;
  return captures.front();
}

}  // namespace

std::string RenderTemplate(RenderContext& context, std::string_view tmpl) {
  context.store.LoadSpecials();
  std::string out;
  const std::vector<std::string_view> pieces = Split(tmpl, '|');
  // Only pieces with a bar on both sides are segments.
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    const std::string_view segment = pieces[i];
    if (segment.starts_with(kCapturePrefix)) {
      out += RenderCapture(context, segment);
    } else if (segment.starts_with(kSpecialPrefix)) {
      out += RenderSpecial(context, segment);
    } else if (segment.starts_with(kSetPrefix) ||
               segment.starts_with(kSetIndexedPrefix)) {
      ApplySet(context, segment);
    } else {
      out += segment;
    }
  }
  // A failed save leaves SPC.data as it was; the store remembers it.
  static_cast<void>(context.store.SaveSpecials());
  return out;
}

std::string RenderCapture(const RenderContext& context,
                          std::string_view segment) {
  // "*" and "*:codes" name capture 0; any other second character means the
  // third one is the index ("*_n").
  const std::optional<std::string_view> capture =
      segment.size() < 2 || segment[1] == ':'
          ? Capture0(context.captures)
          : CaptureAt(context.captures, segment, 2);
  if (!capture) return std::string();
  const std::vector<std::string_view> elements = Split(segment, ':');
  return ApplyModifiers(context.tables, *capture, elements, CaseStep::kRun);
}

std::string RenderSpecial(const RenderContext& context,
                          std::string_view segment) {
  const std::vector<std::string_view> elements = Split(segment, ':');
  std::string value;
  if (elements.size() >= 2) {
    if (const SpecialVar* record = context.store.Find(elements[1])) {
      value = record->value;
    }
  }
  return ApplyModifiers(
      context.tables, value, elements,
      elements.size() == 3 ? CaseStep::kRun : CaseStep::kSkip);
}

void ApplySet(RenderContext& context, std::string_view segment) {
  const std::vector<std::string_view> elements = Split(segment, ':');
  if (elements.size() < 2) return;  // no name: "SET_1"
  // "SET:" assigns capture 0, "SET_n" capture n; a missing capture assigns
  // empty text.
  const std::optional<std::string_view> capture =
      segment.starts_with(kSetPrefix)
          ? Capture0(context.captures)
          : CaptureAt(context.captures, segment, kSetIndexedPrefix.size());
  std::string value;
  if (capture) {
    value =
        ApplyModifiers(context.tables, *capture, elements,
                       elements.size() == 3 ? CaseStep::kRun : CaseStep::kSkip);
  }
  context.store.SetValue(elements[1], AsLiteralText(value));
}

std::string AsLiteralText(std::string_view typed) {
  std::string text;
  text.reserve(typed.size() + 1);
  for (const char c : typed) {
    if (c != '|') text += c;
  }
  const std::string_view view = text;
  if (view.starts_with(kCapturePrefix) || view.starts_with(kSpecialPrefix) ||
      view.starts_with(kSetPrefix) || view.starts_with(kSetIndexedPrefix)) {
    text.insert(text.begin(), ' ');
  }
  return text;
}

std::string GetSpecial(RenderContext& context, std::string_view name) {
  const SpecialVar* record = context.store.Find(name);
  if (record == nullptr) return std::string();
  // The template is a copy: rendering reloads the list the record lives in.
  const std::string tmpl = "|" + record->value + "|";
  return RenderTemplate(context, tmpl);
}

}  // namespace ondri
