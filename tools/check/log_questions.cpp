#include "tools/check/log_questions.h"

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri::check {
namespace {

constexpr std::string_view kQuestion = "QUESTION |";

// The sentence between "QUESTION |" and the last "|" (the time and date
// follow it); false for any other line.
bool QuestionOf(std::string_view line, std::string_view& sentence) {
  if (!line.starts_with(kQuestion)) return false;
  const std::string_view rest = line.substr(kQuestion.size());
  const std::size_t end = rest.rfind('|');
  if (end == std::string_view::npos) return false;
  sentence = rest.substr(0, end);
  return true;
}

}  // namespace

std::vector<std::string> LoggedSentences(std::string_view log) {
  std::vector<std::string> sentences;
  LineReader reader(log);
  std::string_view line;
  bool after_question = false;  // the line before was a counted QUESTION
  while (reader.Next(line)) {
    std::string_view sentence;
    if (!QuestionOf(line, sentence)) {
      after_question = false;
      continue;
    }
    // A retry's line follows its question directly and is in capitals.
    if (after_question && ToUpper(sentence) == sentence) {
      after_question = false;
      continue;
    }
    sentences.emplace_back(sentence);
    after_question = true;
  }
  return sentences;
}

}  // namespace ondri::check
