/*
 * Builds one log record out of text, time and date and hands it to AppendLine, which adds the line
 * end.
 */
#include "knowledge/conversation_log.h"

#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace ondri {

std::string FormatLogLine(std::string_view text, std::string_view time_text,
                          std::string_view date_text) {
  // WriteLog does not test for this, so an empty text still appends a bare CR LF.
  if (text.empty()) return {};
  std::string line;
  line.reserve(text.size() + time_text.size() + date_text.size() + 2);
  line += text;
  line += ' ';
  line += time_text;
  line += ' ';
  line += date_text;
  return ReplaceLineBreaks(line);
}

bool WriteLog(const std::filesystem::path& log_file, std::string_view text,
              std::string_view time_text, std::string_view date_text,
              std::string* error) {
  return AppendLine(log_file, FormatLogLine(text, time_text, date_text), error);
}

}  // namespace ondri
