// The append-only conversation log, LOG.data.
//
//   WriteLog(path, "LOGGED OUT", "14:02:11", "2026-12-22")
//   appends "LOGGED OUT 14:02:11 2026-12-22" and CR LF.
#ifndef ONDRI_KNOWLEDGE_CONVERSATION_LOG_H_
#define ONDRI_KNOWLEDGE_CONVERSATION_LOG_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace ondri {

// The line for `text`: empty for an empty text; otherwise the text, a space,
// the time, a space and the date, with every CR and LF replaced by a space
// so that nothing typed can split the line.
std::string FormatLogLine(std::string_view text, std::string_view time_text,
                          std::string_view date_text);

// Appends FormatLogLine(...) and CR LF to the log, creating it when missing.
// A failed append (missing folder, read-only file, full disk) returns false
// and changes nothing else: the conversation goes on.
[[nodiscard]] bool WriteLog(const std::filesystem::path& log_file,
                            std::string_view text, std::string_view time_text,
                            std::string_view date_text,
                            std::string* error = nullptr);

}  // namespace ondri

#endif  // ONDRI_KNOWLEDGE_CONVERSATION_LOG_H_
