/*
 * Checks how FindConversationFiles turns command-line paths into the files to run. Its result has
 * three parts: files to play, arguments that do not exist, and findings about folders with nothing
 * to play.
 */
#include "tools/check/conversation_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/temp_dir.h"

namespace ondri::check {
namespace {

namespace fs = std::filesystem;

// lone.txt is taken because it was named directly, while notes.txt in the folder is passed over.
// sub.conv is a folder, so it is neither listed nor searched, whatever its name. C.conv sorts
// before a.conv because capitals come first.
TEST(ConversationFilesTest, FilesAsGivenFoldersAsTheirConvFilesInNameOrder) {
  testing::TempDir root;
  fs::create_directories(root / "flows/sub.conv");
  root.Write("flows/b.conv", "");
  root.Write("flows/a.conv", "");
  root.Write("flows/C.conv", "");
  root.Write("flows/notes.txt", "");
  root.Write("flows/a.conv.bak", "");
  root.Write("flows/sub.conv/deeper.conv", "");
  const fs::path lone = root.Write("lone.txt", "");

  const std::vector<fs::path> args = {lone, root / "flows"};
  const ConversationFiles found = FindConversationFiles(args);
  EXPECT_EQ(found.files, (std::vector<fs::path>{
                             lone,
                             root / "flows" / "C.conv",
                             root / "flows" / "a.conv",
                             root / "flows" / "b.conv",
                         }));
  EXPECT_TRUE(found.missing.empty());
  EXPECT_TRUE(found.findings.empty());
}

TEST(ConversationFilesTest, MissingArgumentsAndEmptyFoldersAreTold) {
  testing::TempDir root;
  fs::create_directories(root / "empty");
  const std::vector<fs::path> args = {root / "nowhere.conv", root / "empty"};
  const ConversationFiles found = FindConversationFiles(args);
  EXPECT_TRUE(found.files.empty());
  EXPECT_EQ(found.missing, (std::vector<fs::path>{root / "nowhere.conv"}));
  EXPECT_EQ(found.findings,
            (std::vector<Diagnostic>{
                {(root / "empty").string(), 0, Severity::kWarning,
                 "no .conv files in the folder", "conversation"}}));
}

}  // namespace
}  // namespace ondri::check
