/*
 * Moves whole files in binary mode, with ReadFile resting on TryReadFile and turning its nullopt
 * into an empty string.
 */
#include "tests/support/whole_file.h"

#include <fstream>
#include <iterator>

namespace ondri::testing {

std::string ReadFile(const std::filesystem::path& path) {
  return TryReadFile(path).value_or("");
}

std::optional<std::string> TryReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes what is still buffered, so a write error that appears only then still reaches
  // fail().
  out.close();
  return !out.fail();
}

}  // namespace ondri::testing
