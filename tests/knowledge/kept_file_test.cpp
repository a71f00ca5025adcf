#include "knowledge/kept_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace ondri {
namespace {

using testing::TempDir;

// Read through a block of seven bytes, so that edits fall at, before and
// after block boundaries: the bytes kept are always the file's, and
// `changed` tells exactly whether they differ from the last read.
TEST(KeptFileTest, KeepsTheBytesOfEveryReadThroughSmallBlocks) {
  TempDir dir;
  const std::string kContents[] = {
      "abcdefghijklmnopqrstu",   // three whole blocks
      "abcdefghijklmnopqrstu",   // the same
      "abcdefXhijklmnopqrstu",   // one byte, the size kept
      "abcdefXhijklmnopqrstuv",  // one more byte
      "abcdefXhijklmn",          // shorter, at a block's end
      "abcdefXhijkl",            // shorter, within a block
      "",
      "",
      "Zbcdef",
  };
  KeptFile file;
  std::vector<char> block(7);
  std::string last;
  bool first = true;
  for (const std::string& contents : kContents) {
    SCOPED_TRACE(contents);
    const auto path = dir.Write("CNV.data", contents);
    const KeptFile::Refreshed read = file.Refresh(path, block);
    EXPECT_EQ(read.outcome, ReadOutcome::kRead);
    EXPECT_EQ(file.bytes(), contents);
    EXPECT_EQ(read.changed, first || contents != last);
    last = contents;
    first = false;
  }
}

TEST(KeptFileTest, AMissingFileHasNoBytesAndAFailedReadKeepsNone) {
  TempDir dir;
  KeptFile file;
  std::vector<char> block(KeptFile::kBlock);
  const auto path = dir.Write("CNV.data", "|a|>|b|\r\n");
  EXPECT_TRUE(file.Refresh(path, block).changed);
  std::filesystem::remove(path);
  const KeptFile::Refreshed missing = file.Refresh(path, block);
  EXPECT_EQ(missing.outcome, ReadOutcome::kMissing);
  EXPECT_TRUE(missing.changed);
  EXPECT_EQ(file.bytes(), "");
  std::filesystem::create_directory(path);
  const KeptFile::Refreshed failed = file.Refresh(path, block);
  EXPECT_EQ(failed.outcome, ReadOutcome::kFailed);
  EXPECT_TRUE(failed.changed);
  EXPECT_EQ(file.bytes(), "");
}

}  // namespace
}  // namespace ondri
