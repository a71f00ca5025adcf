/*
 * Checks that content survives a round trip unchanged, that a rewrite leaves nothing of the old
 * content behind, and that TryReadFile tells a missing file from an empty one.
 */
#include "tests/support/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace ondri::testing {
namespace {

TEST(WholeFile, WritesAndReadsEveryByte) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Text mode would alter these line endings on platforms that translate them. With them the file
  // has to be 256 + 5 = 261 bytes long.
  bytes += "\r\n\n\r";
  ASSERT_TRUE(WriteFile(dir / "f", bytes));
  EXPECT_EQ(ReadFile(dir / "f"), bytes);
  EXPECT_EQ(std::filesystem::file_size(dir / "f"), bytes.size());
}

TEST(WholeFile, WritingReplacesWhatWasThere) {
  TempDir dir;
  ASSERT_TRUE(WriteFile(dir / "f", "a much longer first content"));
  ASSERT_TRUE(WriteFile(dir / "f", "short"));
  EXPECT_EQ(ReadFile(dir / "f"), "short");
  ASSERT_TRUE(WriteFile(dir / "f", ""));
  EXPECT_EQ(ReadFile(dir / "f"), "");
}

TEST(WholeFile, MissingFilesReadEmptyAndUnwritableOnesFail) {
  TempDir dir;
  EXPECT_EQ(ReadFile(dir / "missing"), "");
  EXPECT_EQ(TryReadFile(dir / "missing"), std::nullopt);
  ASSERT_TRUE(WriteFile(dir / "empty", ""));
  EXPECT_EQ(TryReadFile(dir / "empty"), "");
  ASSERT_TRUE(WriteFile(dir / "full", "x\r\n"));
  EXPECT_EQ(TryReadFile(dir / "full"), "x\r\n");
  EXPECT_FALSE(WriteFile(dir / "no folder" / "f", "x"));
  // A failed write must not have made the folder on its way.
  EXPECT_FALSE(std::filesystem::exists(dir / "no folder"));
}

}  // namespace
}  // namespace ondri::testing
