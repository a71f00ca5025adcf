/*
 * Checks how a data folder turns file kinds into paths, which files it reports as missing, and
 * where the default folder lies. Whole lists are compared, so MissingFiles() must keep the order
 * of kReadFiles. The last test moves the working directory of the whole process for a moment and
 * puts it back before it checks the result.
 */
#include "knowledge/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"

namespace ondri {
namespace {

using testing::TempDir;

TEST(DataFolder, NamesTheTenFiles) {
  struct Case {
    DataFile file;
    std::string_view name;
  };
  constexpr Case kCases[] = {
      {DataFile::kBrain, "BRN.data"},
      {DataFile::kFollowUpBrain, "JNT.data"},
      {DataFile::kConversions, "CNV.data"},
      {DataFile::kCaseFixes, "CAS.data"},
      {DataFile::kSwap1, "PN1.data"},
      {DataFile::kSwap2, "PN2.data"},
      {DataFile::kSwapF, "PNF.data"},
      {DataFile::kSpecials, "SPC.data"},
      {DataFile::kStarters, "STR.data"},
      {DataFile::kLog, "LOG.data"},
  };
  // This path need not exist, since names and paths must come out the same without such a folder
  // on disk.
  const DataFolder folder("/some/DATA");
  for (const Case& c : kCases) {
    EXPECT_EQ(FileName(c.file), c.name);
    EXPECT_EQ(folder.PathOf(c.file),
              std::filesystem::path("/some/DATA") / std::string(c.name));
  }
}

TEST(DataFolder, ListsTheReadFilesThatAreMissingOrNoFiles) {
  TempDir dir;
  const DataFolder folder(dir.path());
  EXPECT_TRUE(folder.Exists());
  EXPECT_EQ(folder.MissingFiles(),
            std::vector<DataFile>(kReadFiles.begin(), kReadFiles.end()));

  // Empty files are enough, because presence counts and not size.
  for (DataFile file : kReadFiles) dir.Write(FileName(file), "");
  EXPECT_TRUE(folder.MissingFiles().empty());  // LOG.data is not needed

  std::filesystem::remove(folder.PathOf(DataFile::kConversions));
  std::filesystem::remove(folder.PathOf(DataFile::kStarters));
  // A folder under the right name still counts as missing, so a check that the name exists would
  // not do.
  std::filesystem::create_directory(folder.PathOf(DataFile::kStarters));
  EXPECT_EQ(
      folder.MissingFiles(),
      (std::vector<DataFile>{DataFile::kConversions, DataFile::kStarters}));
}

TEST(DataFolder, ExistsOnlyForAFolder) {
  TempDir dir;
  EXPECT_FALSE(DataFolder(dir / "gone").Exists());
  EXPECT_FALSE(DataFolder(dir.Write("file", "x")).Exists());
  EXPECT_EQ(DataFolder(dir / "gone").MissingFiles().size(), kReadFiles.size());
}

// The folder comes from the executable, so it must not follow the working
// directory.
TEST(DataFolder, DefaultIsDataBesideTheExecutable) {
  const std::filesystem::path exe_dir = ExecutableDir();
  ASSERT_TRUE(exe_dir.is_absolute());
  // The test program's own file name shows that this is the right folder, so renaming the program
  // breaks this line.
  EXPECT_TRUE(std::filesystem::is_regular_file(exe_dir / "knowledge_tests"));

  TempDir dir;
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const DataFolder folder = DefaultDataFolder();
  // The old directory comes back before the check, so that later tests do not run inside a
  // temporary folder.
  std::filesystem::current_path(old_cwd);
  EXPECT_EQ(folder.dir(), exe_dir / "DATA");
}

}  // namespace
}  // namespace ondri
