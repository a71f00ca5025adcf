/*
 * Checks that each TempDir is a separate, empty folder that goes away with its contents, and that
 * writing, reading, listing and copying work inside it. What the tests write is read back through
 * the same object, while the file system is asked directly about existence and location.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ondri::testing {
namespace {

namespace fs = std::filesystem;

TEST(TempDir, IsAFreshFolderOfItsOwnRemovedWithItsContent) {
  fs::path kept;
  {
    TempDir dir;
    TempDir other;
    kept = dir.path();
    EXPECT_TRUE(fs::is_directory(dir.path()));
    EXPECT_NE(dir.path(), other.path());
    EXPECT_TRUE(
        fs::equivalent(dir.path().parent_path(), fs::temp_directory_path()));
    EXPECT_TRUE(dir.Entries().empty());
    // Nested folders with a file inside make sure that the removal goes all the way down.
    fs::create_directories(dir / "a" / "b");
    dir.Write("a/b/c.data", "x");
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TempDir, WritesAndReadsFilesByteForByte) {
  TempDir dir;
  // Ten bytes with a line ending, a zero byte and 0xff, which would show any text conversion or
  // early stop.
  const std::string bytes("one\r\ntwo\0\xff", 10);
  const fs::path file = dir.Write("f.data", bytes);
  EXPECT_EQ(file, dir / "f.data");
  EXPECT_EQ(dir.Read("f.data"), bytes);
  // A shorter text must leave no tail of the old one behind.
  dir.Write("f.data", "short");
  EXPECT_EQ(dir.Read("f.data"), "short");
  EXPECT_EQ(dir.Read("missing.data"), "");
}

TEST(TempDir, ListsItsEntriesSorted) {
  TempDir dir;
  // Written in reverse order so that the sorting matters; the subfolder must be listed along with
  // the files.
  dir.Write("b", "");
  dir.Write("a", "");
  fs::create_directory(dir / "c");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TempDir, CopiesFilesAndWholeFoldersIn) {
  TempDir from;
  from.Write("top.data", "1");
  fs::create_directory(from / "inner");
  from.Write("inner/deep.data", "2");

  TempDir dir;
  // "x" does not exist yet, so this also checks that the folders on the way are made.
  const fs::path copy = dir.Copy(from.path(), "x/DATA");
  EXPECT_EQ(copy, dir / "x/DATA");
  EXPECT_EQ(dir.Read("x/DATA/top.data"), "1");
  EXPECT_EQ(dir.Read("x/DATA/inner/deep.data"), "2");
  // The same call with a single file as its source.
  EXPECT_EQ(dir.Copy(from / "top.data", "one.data"), dir / "one.data");
  EXPECT_EQ(dir.Read("one.data"), "1");
}

}  // namespace
}  // namespace ondri::testing
