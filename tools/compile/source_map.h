// The source map: which source line wrote each line of the compiled
// knowledge files, so that the tools can name it ("BRN.data:22628
// (pets.ondri:14)"). It records each file's size and checksum; a file that
// no longer matches them (edited by hand, or compiled again without the
// map) has no source lines.
//
// Written form, one file after the other:
//   file BRN.data 1234567 9f3ac01d22e4b8a7
//   1 3 greetings.ondri:12      (lines 1 to 3 come from line 12)
#ifndef ONDRI_TOOLS_COMPILE_SOURCE_MAP_H_
#define ONDRI_TOOLS_COMPILE_SOURCE_MAP_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "tools/compile/knowledge_compiler.h"

namespace ondri {

inline constexpr std::string_view kSourceMapName = "SOURCE.map";

std::uint64_t Checksum(std::string_view bytes);

std::string WriteSourceMap(const CompileResult& result);

class SourceMap {
 public:
  // Reads a map's text; the files' current bytes, by name, decide which
  // parts of it still hold.
  static SourceMap Read(std::string_view text,
                        const std::map<std::string, std::string>& bytes);

  // The map beside the knowledge files of a data folder, checked against
  // them as they are now; empty when there is none.
  static SourceMap Load(const std::filesystem::path& data_dir);

  // The source line behind a file's line (1-based), when the map knows.
  std::optional<SourcePlace> Find(std::string_view file,
                                  std::size_t line) const;

  // "pets.ondri:14", or "data/source/pets.ondri:14" when the source
  // folder lies beside the map, as it does in the repository.
  std::string Describe(const SourcePlace& place) const;

 private:
  std::filesystem::path source_dir_;  // empty when not beside the map
  // Per file: first line of a run -> (last line, place).
  std::map<std::string,
           std::map<std::size_t, std::pair<std::size_t, SourcePlace>>,
           std::less<>>
      runs_;
};

}  // namespace ondri

#endif  // ONDRI_TOOLS_COMPILE_SOURCE_MAP_H_
