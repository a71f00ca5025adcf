/*
 * Checks the folder that other tests build on: its starting state and its removal, the two ways of
 * naming a file, removing files, and counting lines by prefix. Several tests write by one kind of
 * name and read by the other, which shows that both reach the same file.
 */
#include "tests/support/temp_data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ondri::testing {
namespace {

namespace fs = std::filesystem;

TEST(TempDataFolder, HoldsEveryFileTheProgramReadsEmptyAndNoLog) {
  // Kept outside the inner scope, so the path can be looked up after the folder object is gone.
  fs::path kept;
  {
    TempDataFolder data;
    kept = data.dir();
    EXPECT_EQ(data.dir().filename(), "DATA");
    EXPECT_EQ(data.folder().dir(), data.dir());
    EXPECT_TRUE(data.folder().Exists());
    EXPECT_TRUE(data.folder().MissingFiles().empty());
    for (DataFile file : kReadFiles) {
      EXPECT_TRUE(fs::is_regular_file(data.PathOf(file))) << FileName(file);
      EXPECT_EQ(fs::file_size(data.PathOf(file)), 0u) << FileName(file);
    }
    EXPECT_FALSE(fs::exists(data.PathOf(DataFile::kLog)));
  }
  EXPECT_FALSE(fs::exists(kept));
  // The temporary folder around DATA must go as well, not just DATA itself.
  EXPECT_FALSE(fs::exists(kept.parent_path()));
}

TEST(TempDataFolder, NamesFilesByDataFileOrByName) {
  TempDataFolder data;
  EXPECT_EQ(data.PathOf(DataFile::kSpecials), data.dir() / "SPC.data");
  EXPECT_EQ(data.PathOf("SPC.data"), data.folder().PathOf(DataFile::kSpecials));

  data.Write(DataFile::kBrain, "|HI|>|Hello|\r\n");
  EXPECT_EQ(data.Read("BRN.data"), "|HI|>|Hello|\r\n");
  // The length 3 keeps the zero byte in the string. The second write must also replace the longer
  // first text completely.
  data.Write("BRN.data", std::string("a\0b", 3));
  EXPECT_EQ(data.Read(DataFile::kBrain), std::string("a\0b", 3));
}

TEST(TempDataFolder, RemovesFilesWhetherOrNotTheyAreThere) {
  TempDataFolder data;
  data.Remove(DataFile::kStarters);
  EXPECT_FALSE(fs::exists(data.PathOf(DataFile::kStarters)));
  // The file is already gone by now, and the log never existed; neither call may throw.
  data.Remove("STR.data");
  data.Remove(DataFile::kLog);
  EXPECT_EQ(data.Read(DataFile::kStarters), "");
  // Only the starters file counts as missing: the log is absent too but is not among the files
  // that must exist.
  ASSERT_EQ(data.folder().MissingFiles().size(), 1u);
  EXPECT_EQ(data.folder().MissingFiles()[0], DataFile::kStarters);
}

TEST(TempDataFolder, CountsTheLinesThatBeginWithAPrefix) {
  TempDataFolder data;
  // Five lines: two that begin with a quote, two with LOGGED OUT, and an empty one. The last has
  // no line ending, so it must count without one, and a prefix ending in "\r" must not match it.
  data.Write(DataFile::kLog,
             "'Ann' LOGGED IN 1\r\nLOGGED OUT 2\r\n\r\n'Bo' LOGGED IN 3\r\n"
             "LOGGED OUT 4");
  EXPECT_EQ(data.CountLines(DataFile::kLog, "LOGGED OUT"), 2);
  EXPECT_EQ(data.CountLines("LOG.data", "'Ann' LOGGED IN"), 1);
  EXPECT_EQ(data.CountLines("LOG.data", "'"), 2);
  EXPECT_EQ(data.CountLines("LOG.data", ""), 5);
  EXPECT_EQ(data.CountLines("LOG.data", "LOGGED OUT 4\r"), 0);
  // An empty file has no lines at all, so even the empty prefix gives 0.
  EXPECT_EQ(data.CountLines(DataFile::kBrain, ""), 0);
}

}  // namespace
}  // namespace ondri::testing
