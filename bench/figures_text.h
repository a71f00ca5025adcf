// Long inputs for the figures: one word repeated, and chat text as people
// paste it.
#ifndef ONDRI_BENCH_FIGURES_TEXT_H_
#define ONDRI_BENCH_FIGURES_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace ondri::figures {

// `word`, a space, `word`, ... cut at exactly `chars` characters.
//   RepeatedWords("dont", 12) == "dont dont do"
std::string RepeatedWords(std::string_view word, std::size_t chars);

// `chars` characters of chat: everyday sentences with contractions, commas
// and end punctuation, in a fixed pseudo-random order, cut at exactly
// `chars`. The same text every call.
std::string ChatText(std::size_t chars);

}  // namespace ondri::figures

#endif  // ONDRI_BENCH_FIGURES_TEXT_H_
