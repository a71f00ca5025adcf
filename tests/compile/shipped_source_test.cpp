// The shipped knowledge is kept as source in data/source and, compiled, as
// data/*.data: the two must agree byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/compile/knowledge_compiler.h"
#include "tools/compile/source_folder.h"
#include "tools/compile/source_map.h"

namespace ondri {
namespace {

const std::filesystem::path kDataDir = ONDRI_DATA_DIR;

std::string ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps CR LF as two bytes on Windows too, which a comparison of bytes needs. A file
  // that cannot be opened reads as empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CompileResult CompileShipped() {
  std::string error;
  auto sources = ReadSourceFolder(kDataDir / "source", error);
  // These are EXPECTs because gtest's fatal checks cannot be used in a function that returns a
  // value; after a failed read the compile still runs.
  EXPECT_EQ(error, "");
  EXPECT_FALSE(sources.empty());
  return CompileKnowledge(sources);
}

TEST(ShippedSource, CompilesWithoutErrorsToTheCommittedData) {
  auto result = CompileShipped();
  for (const auto& d : result.diagnostics) {
    // Warnings in the shipped source are let through; only errors fail the test.
    if (d.error) ADD_FAILURE() << FormatDiagnostic(d);
  }
  for (const auto& [name, file] : result.files) {
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files whole, so the command
    // to run stays easy to find.
    EXPECT_TRUE(FileBytes(file) == ReadBytes(kDataDir / name))
        << "data/" << name
        << " differs from what data/source compiles to: run "
           "ondri-compile data/source data";
  }
  EXPECT_TRUE(WriteSourceMap(result) ==
              ReadBytes(kDataDir / std::string(kSourceMapName)))
      << "data/SOURCE.map is out of date";
}

TEST(ShippedSource, TwoCompilesGiveTheSameBytes) {
  // The folder is read anew for each compile, so reading the sources is part of what must repeat.
  auto first = CompileShipped();
  auto second = CompileShipped();
  for (const auto& [name, file] : first.files) {
    EXPECT_TRUE(FileBytes(file) == FileBytes(second.files.at(name))) << name;
  }
  EXPECT_EQ(WriteSourceMap(first), WriteSourceMap(second));
}

}  // namespace
}  // namespace ondri
