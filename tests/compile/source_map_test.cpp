/*
 * Compiles small knowledge sources, writes the result's source map, reads it back beside the
 * output files' bytes and looks up output lines in it. The bytes decide whether a file's entries
 * still count.
 */
#include "tools/compile/source_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/compile/compile_fixture.h"

namespace ondri {
namespace {

std::map<std::string, std::string> Bytes(const CompileResult& result) {
  std::map<std::string, std::string> bytes;
  for (const auto& [name, file] : result.files) bytes[name] = FileBytes(file);
  return bytes;
}

TEST(SourceMap, NamesTheLineBehindEachOutputLine) {
  auto result =
      CompileKnowledge({{"greetings.ondri",
                         "# hello\n(hi|hello) => Hi.\n  => Hey.\nbye => Bye."},
                        {"specials.ondri", "special ERR: Sorry?"}});
  auto map = SourceMap::Read(WriteSourceMap(result), Bytes(result));
  struct Case {
    std::string file;
    std::size_t line;
    std::string source;  // empty: none
  } cases[] = {
      {"BRN.data", 1, "greetings.ondri:2"},
      {"BRN.data", 2, "greetings.ondri:3"},
      {"BRN.data", 4, "greetings.ondri:3"},
      {"BRN.data", 5, "greetings.ondri:4"},
      {"BRN.data", 6, ""},
      {"SPC.data", 1, "specials.ondri:1"},
      {"JNT.data", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + ":" + std::to_string(c.line));
    auto place = map.Find(c.file, c.line);
    EXPECT_EQ(place ? place->file + ":" + std::to_string(place->line) : "",
              c.source);
  }
}

TEST(SourceMap, AFileThatChangedHasNoSourceLines) {
  auto result = CompileKnowledge({{"a.ondri", "hi => Hi.\nspecial X: 1"}});
  auto bytes = Bytes(result);
  bytes["BRN.data"] += "|EDITED|>|By hand.|\r\n";
  auto map = SourceMap::Read(WriteSourceMap(result), bytes);
  EXPECT_FALSE(map.Find("BRN.data", 1));
  EXPECT_TRUE(map.Find("SPC.data", 1));
}

}  // namespace
}  // namespace ondri
