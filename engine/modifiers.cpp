/*
 * Reshapes a text by the codes at the end of its segment. FindModifierCodes decides by position
 * which elements are codes, and ApplyModifiers parses those elements again to learn what to do.
 * The swap and case parsers share no code, so an element is never both.
 */
#include "engine/modifiers.h"

#include <optional>

#include "knowledge/phrase_tables.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

enum class CaseMapping { kNone, kUpper, kTitle, kLower };

struct CaseCode {
  CaseMapping mapping;
  bool fix_case;  // ApplyCaseFixes after the mapping
};

std::optional<CaseCode> ParseCaseCode(std::string_view element) {
  if (element == "H") return CaseCode{CaseMapping::kUpper, false};
  if (element == "HF") return CaseCode{CaseMapping::kTitle, false};
  if (element == "L") return CaseCode{CaseMapping::kLower, false};
  if (element == "HC") return CaseCode{CaseMapping::kUpper, true};
  if (element == "HFC") return CaseCode{CaseMapping::kTitle, true};
  if (element == "LC") return CaseCode{CaseMapping::kLower, true};
  if (element == "C") return CaseCode{CaseMapping::kNone, true};
  return std::nullopt;
}

std::optional<SwapTable> ParseSwapCode(std::string_view element) {
  if (element == "P1") return SwapTable::kP1;
  if (element == "P2") return SwapTable::kP2;
  if (element == "PF") return SwapTable::kPF;
  return std::nullopt;
}

std::string ApplyCase(PhraseTables& tables, const CaseCode& code,
                      std::string text) {
  switch (code.mapping) {
    case CaseMapping::kUpper:
      text = ToUpper(text);
      break;
    case CaseMapping::kTitle:
      text = TitleCase(text);
      break;
    case CaseMapping::kLower:
      text = ToLower(text);
      break;
    case CaseMapping::kNone:
      break;
  }
  // Comes after the mapping, because lower-casing for "LC" would otherwise undo capitals that the
  // fixes had put in.
  if (code.fix_case) text = tables.ApplyCaseFixes(text);
  return text;
}

}  // namespace

bool IsModifierCode(std::string_view element) {
  return ParseCaseCode(element).has_value() ||
         ParseSwapCode(element).has_value();
}

ModifierCodes FindModifierCodes(std::span<const std::string_view> elements,
                                CaseStep case_step) {
  ModifierCodes codes;
  // Also keeps last - 1 below from wrapping around.
  if (elements.size() < 2) return codes;
  // Only the last two elements can be codes: the last is the case code when
  // the case step runs and it is one; the swap code is the last element when
  // that is no case code, else the element before it.
  const std::size_t last = elements.size() - 1;
  // With kRun, {"X", "P1", "H"} gives swap 1 and case 2, and {"X", "P1"} gives swap 1. With kSkip
  // the last element is not looked at: the first still gives swap 1, the second no swap. Element 0
  // can count too: {"P1", "H"} gives swap 0.
  std::size_t swap_candidate = last - 1;
  if (case_step == CaseStep::kRun) {
    if (ParseCaseCode(elements[last])) {
      codes.case_code = last;
    } else {
      swap_candidate = last;
    }
  }
  if (ParseSwapCode(elements[swap_candidate])) codes.swap = swap_candidate;
  return codes;
}

std::string ApplyModifiers(PhraseTables& tables, std::string_view text,
                           std::span<const std::string_view> elements,
                           CaseStep case_step) {
  const ModifierCodes codes = FindModifierCodes(elements, case_step);
  std::string shaped(text);
  // A position is set only where the matching parser accepted the element, so parsing it again
  // here yields a value to dereference.
  if (codes.swap) {
    shaped =
        tables.ApplySwapTable(*ParseSwapCode(elements[*codes.swap]), shaped);
  }
  if (codes.case_code) {
    shaped = ApplyCase(tables, *ParseCaseCode(elements[*codes.case_code]),
                       std::move(shaped));
  }
  return shaped;
}

}  // namespace ondri
