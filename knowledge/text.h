// Byte-length-preserving case mapping and the small text helpers that every
// layer shares.
//
// Text is UTF-8 bytes. Upper- and lower-casing map the ASCII letters and
// every one of U+0080..U+07FF (the two-byte sequences, lead bytes
// 0xC2..0xDF) whose simple upper- or lower-case mapping in Unicode is a
// single two-byte code point, 885 of them: in the Latin-1 Supplement, Latin
// Extended-A and -B, the IPA letters with two-byte capitals, Greek and
// Coptic, Cyrillic and the Cyrillic Supplement, Armenian. The tables are
// generated from Unicode 14.0 by tools/gen_case_table.py. A letter whose other
// case is one byte (ı, ſ), three bytes (ɐ, Ⱥ) or several characters (ß, ŉ, ΐ)
// stays as it is, and so does every byte of a three- or four-byte sequence and
// of malformed UTF-8. A cased text therefore always has the byte length of its
// source, and a capture cut at a position of the upper-cased sentence is cut at
// the same position of the cased one.
//
// The mapping is one character at a time, and not always a round trip: final
// sigma upper-cases to Σ, which lower-cases to σ; the micro sign and the
// Greek letter variants (ϐ ϑ ϕ ϖ ϰ ϱ ϵ) upper-case to the plain capitals, and
// ϴ lower-cases to θ; a digraph (Ǆ ǅ ǆ, and the same for Ǉ, Ǌ and Ǳ)
// upper-cases to its capital form and lower-cases to its small one.
//
//   ToUpper("Café au LAIT") == "CAFÉ AU LAIT", ToUpper("știu") == "ȘTIU"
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

// The first `size` bytes of `text` (all of it when shorter), fewer when the
// cut would split a UTF-8 sequence.
std::string_view CutAtCharacter(std::string_view text, std::size_t size);

// Removes space characters (32 only) at both ends.
std::string_view TrimSpaces(std::string_view text);

// Cuts the text at every space into words and writes each word with its first
// character (a whole UTF-8 sequence) in title case and the rest lower-cased;
// runs of inner spaces survive, spaces at the ends do not. Title case is the
// upper case but for the digraphs, whose title case is ǅ, ǈ, ǋ or ǲ.
//   TitleCase("mARY ann") == "Mary Ann", TitleCase("élodie") == "Élodie",
//   TitleCase("ǆUNGLA") == "ǅungla"
std::string TitleCase(std::string_view text);

// Replaces every CR and LF by a space, so that typed text can never split a
// record of a line file.
std::string ReplaceLineBreaks(std::string_view text);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_TEXT_H_
