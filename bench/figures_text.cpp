/*
 * Makes long inputs by appending whole pieces, each with a space after it, until the wanted length
 * is reached, then cutting the end off. The result depends on the arguments alone, so figures from
 * different runs are taken on the same text.
 */
#include "bench/figures_text.h"

#include <cstdint>
#include <iterator>

namespace ondri::figures {
namespace {

constexpr std::string_view kChatSentences[] = {
    "hi!",
    "im good thanks, and you?",
    "my favourite colour is green.",
    "i have a dog called Biscuit and he likes long walks.",
    "tell me a riddle",
    "no thanks, i dont want another one.",
    "what did you do today?",
    "i cant sleep, its too hot in here.",
    "u r funny lol",
    "we went to the beach on saturday and the water was cold.",
    "dont you think the weather is strange this year?",
    "ive been reading a book about space, its amazing!",
    "my sister lives in london, i visit her every summer.",
    "whats your favourite food?",
    "ok, bye for now.",
};

}  // namespace

std::string RepeatedWords(std::string_view word, std::size_t chars) {
  std::string text;
  // The last append may pass the length by up to a word and its space.
  text.reserve(chars + word.size() + 1);
  while (text.size() < chars) text.append(word).push_back(' ');
  text.resize(chars);
  return text;
}

std::string ChatText(std::size_t chars) {
  std::string text;
  // 64 is more than the longest sentence and its space, 57 characters.
  text.reserve(chars + 64);
  // A linear congruential generator with a fixed seed: the same order on
  // every machine.
  std::uint64_t state = 20261222;
  while (text.size() < chars) {
    // Unsigned arithmetic wraps at 2^64, which serves as the generator's modulus.
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat after short periods, so the pick uses the upper 31.
    const std::size_t pick = (state >> 33) % std::size(kChatSentences);
    text.append(kChatSentences[pick]).push_back(' ');
  }
  text.resize(chars);
  return text;
}

}  // namespace ondri::figures
