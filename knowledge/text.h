// Byte-length-preserving case mapping and the small text helpers that every
// layer shares.
//
// Text is UTF-8 bytes. Upper- and lower-casing map ASCII letters and every
// two-byte UTF-8 letter whose other case is also two bytes (Latin-1
// Supplement, Latin Extended-A, Greek, Cyrillic); every other byte passes
// unchanged, so a cased text always has the byte length of its source and a
// capture cut at a position of the upper-cased sentence is cut at the same
// position of the cased one.
//
//   ToUpper("Café au LAIT") == "CAFÉ AU LAIT"
#ifndef ONDRI_KNOWLEDGE_TEXT_H_
#define ONDRI_KNOWLEDGE_TEXT_H_

#include <string>
#include <string_view>

namespace ondri {

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// As ToUpper, writing into `out` (its capacity is reused: no allocation once
// it is large enough). Used on the brain scan's hot path.
void ToUpperInto(std::string_view text, std::string& out);

// Removes space characters (32 only) at both ends.
std::string_view TrimSpaces(std::string_view text);

// Cuts the text at every space into words and writes each word with its first
// character (a whole UTF-8 sequence) upper-cased and the rest lower-cased;
// runs of inner spaces survive, spaces at the ends do not.
//   TitleCase("mARY ann") == "Mary Ann", TitleCase("élodie") == "Élodie"
std::string TitleCase(std::string_view text);

// Replaces every CR and LF by a space, so that typed text can never split a
// record of a line file.
std::string ReplaceLineBreaks(std::string_view text);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_TEXT_H_
