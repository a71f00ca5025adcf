// The sentences users typed, read back from a conversation log (LOG.data):
// the text of each "QUESTION |sentence| HH:MM:SS YYYY-MM-DD" line.
//
// A reply cycle that hands the sentence on to the ordinary brain logs a
// second QUESTION line at once, with the sentence cleaned and in capitals;
// that line is the same sentence again and is left out.
#ifndef ONDRI_TOOLS_CHECK_LOG_QUESTIONS_H_
#define ONDRI_TOOLS_CHECK_LOG_QUESTIONS_H_

#include <string>
#include <string_view>
#include <vector>

namespace ondri::check {

// In the order of the log, one per sentence typed.
std::vector<std::string> LoggedSentences(std::string_view log);

}  // namespace ondri::check

#endif  // ONDRI_TOOLS_CHECK_LOG_QUESTIONS_H_
