// Modifier codes: the swap codes P1, P2, PF and the case codes H, HF, L, HC,
// HFC, LC, C that reshape an inserted or assigned text.
//
// Codes are whole ":"-separated elements of a segment, compared exactly. The
// case code, when the case step runs, is the last element; the swap code is
// the last element when that is no case code, else the one before it. The
// swap acts first.
#ifndef ONDRI_ENGINE_MODIFIERS_H_
#define ONDRI_ENGINE_MODIFIERS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "knowledge/phrase_tables.h"

namespace ondri {

enum class CaseStep { kSkip, kRun };

// Whether the element is one of the ten codes, compared exactly.
bool IsModifierCode(std::string_view element);

// Which elements of a segment ApplyModifiers takes as codes: the positions
// of the swap code and of the case code it applies, when there are any.
// Every other element is left alone.
struct ModifierCodes {
  std::optional<std::size_t> swap;
  std::optional<std::size_t> case_code;
};
ModifierCodes FindModifierCodes(std::span<const std::string_view> elements,
                                CaseStep case_step);

// `elements` are the segment cut at ":". A single element returns the text
// unchanged.
std::string ApplyModifiers(PhraseTables& tables, std::string_view text,
                           std::span<const std::string_view> elements,
                           CaseStep case_step);

}  // namespace ondri

#endif  // ONDRI_ENGINE_MODIFIERS_H_
