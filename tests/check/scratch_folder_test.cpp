/*
 * Checks ScratchFolder, a private copy of a DATA folder that lives as long as its owning pointer.
 * Copy takes the knowledge files and leaves out the log, and the destructor removes the folder.
 * Changes made to the copy must not reach the source.
 */
#include "tools/check/scratch_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/temp_data_folder.h"
#include "tests/support/whole_file.h"

namespace ondri::check {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

TEST(ScratchFolderTest, CopiesTheKnowledgeButNotTheLogAndGoesAway) {
  testing::TempDataFolder data;
  data.Write(DataFile::kBrain, "|HI|>|Hello!|\r\n");
  data.Write(DataFile::kSpecials, "|ERR|>|Pardon?|\r\n");
  // A file the source lacks must not make the copy fail; it is simply absent there too.
  data.Remove(DataFile::kStarters);
  data.Write(DataFile::kLog, "LOGGED OUT 12:00:00 2026-12-22\r\n");

  fs::path dir;
  {
    // The inner block ends the life of the copy, so dir is declared outside to have the path left
    // for the last check.
    std::string error;
    const std::unique_ptr<ScratchFolder> scratch =
        ScratchFolder::Copy(data.folder(), error);
    ASSERT_NE(scratch, nullptr) << error;
    dir = scratch->folder().dir();
    EXPECT_NE(dir, data.dir());
    EXPECT_EQ(ReadFile(scratch->folder().PathOf(DataFile::kBrain)),
              "|HI|>|Hello!|\r\n");
    EXPECT_EQ(ReadFile(scratch->folder().PathOf(DataFile::kSpecials)),
              "|ERR|>|Pardon?|\r\n");
    EXPECT_FALSE(fs::exists(scratch->folder().PathOf(DataFile::kStarters)));
    EXPECT_FALSE(fs::exists(scratch->folder().PathOf(DataFile::kLog)));
    // Only the user may look into it: it holds what Ondri remembers.
    struct stat info {};
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Writing to the copy leaves the original as it was.
    ASSERT_TRUE(
        WriteFile(scratch->folder().PathOf(DataFile::kSpecials), "changed"));
    EXPECT_EQ(data.Read(DataFile::kSpecials), "|ERR|>|Pardon?|\r\n");
  }
  EXPECT_FALSE(fs::exists(dir));
}

TEST(ScratchFolderTest, TwoCopiesAreTwoFolders) {
  testing::TempDataFolder data;
  std::string error;
  const std::unique_ptr<ScratchFolder> a =
      ScratchFolder::Copy(data.folder(), error);
  const std::unique_ptr<ScratchFolder> b =
      ScratchFolder::Copy(data.folder(), error);
  // Both copies are still alive here, so their folders must differ; had the first been destroyed,
  // its name could have been used again.
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->folder().dir(), b->folder().dir());
}

}  // namespace
}  // namespace ondri::check
