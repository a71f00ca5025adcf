// The phrase replacement written plainly from its rules, with no care for
// speed: after every step the search starts over at the beginning, and the
// whole text is copied and upper-cased again. The fast code must give the
// same result on every input.
#ifndef ONDRI_TESTS_KNOWLEDGE_PHRASE_REFERENCE_H_
#define ONDRI_TESTS_KNOWLEDGE_PHRASE_REFERENCE_H_

#include <span>
#include <string>
#include <string_view>

#include "knowledge/phrase_table.h"

namespace ondri::reference {

std::string ReplacePhrase(std::string_view phrase, std::string_view text,
                          std::string_view replacement);
std::string ApplyOnePass(std::span<const PhraseEntry> entries,
                         std::string_view text);
std::string ApplyTwoPasses(std::span<const PhraseEntry> entries,
                           std::string_view text);

}  // namespace ondri::reference

#endif  // ONDRI_TESTS_KNOWLEDGE_PHRASE_REFERENCE_H_
