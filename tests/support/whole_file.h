// Reading and writing a whole file, byte for byte.
#ifndef ONDRI_TESTS_SUPPORT_WHOLE_FILE_H_
#define ONDRI_TESTS_SUPPORT_WHOLE_FILE_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ondri::testing {

// The bytes of the file; empty when it is missing or cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The bytes of the file, or nullopt when it is missing or cannot be read.
std::optional<std::string> TryReadFile(const std::filesystem::path& path);

// Replaces the file's content with `content`, making the file if need be;
// false when it cannot be written.
bool WriteFile(const std::filesystem::path& path, std::string_view content);

}  // namespace ondri::testing

#endif  // ONDRI_TESTS_SUPPORT_WHOLE_FILE_H_
