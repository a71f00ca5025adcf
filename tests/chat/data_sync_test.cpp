// ondri-data-sync: refreshes the knowledge files of a DATA folder while
// keeping what Ondri remembers in SPC.data and never touching LOG.data.
#include "knowledge/data_sync.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/chat/chat_test_support.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace ondri::testing {
namespace {

const std::filesystem::path kSync = ONDRI_DATA_SYNC_BINARY;

TEST(DataSync, FillsANewFolderWithEveryKnowledgeFileButTheLog) {
  TempDir scratch;
  const auto src = CopyFixture(scratch, "worked", "src");
  WriteFile(src / "LOG.data", "shipped by mistake\r\n");
  // Empty lines and every kind of line end: the copy keeps the lines where
  // they are, so the line numbers of --trace match the shipped file.
  WriteFile(src / "BRN.data", "|A|>|x|\n\n|B|>|y|\r|C|>|z|");
  const auto dest = scratch.path() / "out" / "DATA";

  const RunResult run = RunProgram(kSync, {src.string(), dest.string()}, "");

  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadFile(dest / "BRN.data"),
            "|A|>|x|\r\n\r\n|B|>|y|\r\n|C|>|z|\r\n");
  EXPECT_EQ(ReadFile(dest / "SPC.data"),
            "|USER_NAME|>||\r\n|VERSION|>|0.9.0|\r\n"
            "|START|>|Hello |SPC:USER_NAME|, welcome back.|\r\n"
            "|ERR|>|Sorry?|\r\n");
  for (const char* name : {"JNT.data", "CNV.data", "CAS.data", "PN1.data",
                           "PN2.data", "PNF.data", "STR.data"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(dest / name)) << name;
  }
  EXPECT_EQ(ReadFile(dest / "STR.data"),
            "|How was your day, |SPC:USER_NAME|?|>|DAY|\r\n");
  EXPECT_FALSE(std::filesystem::exists(dest / "LOG.data"));
}

TEST(DataSync, KeepsWhatTheFolderRemembersAndAddsOnlyMissingRecords) {
  TempDir scratch;
  const auto src = CopyFixture(scratch, "worked", "src");
  const auto dest = scratch.path() / "DATA";
  std::filesystem::create_directories(dest);
  // Lower-case and loosely written names still count as the records they
  // name; a line that is no record stays as it is.
  const std::string remembered =
      "|USER_NAME|>|Mary Ann|\r\n|pet|>|cat|\r\nnot a record\r\n"
      "  |version| > |0.8.2|\r\n";
  const std::string log = "'Mary Ann' LOGGED IN 10:00:00 2026-01-01\r\n";
  WriteFile(dest / "SPC.data", remembered);
  WriteFile(dest / "LOG.data", log);
  WriteFile(dest / "BRN.data", "|OLD|>|old|\r\n");

  for (int run = 0; run < 2; ++run) {  // a second sync adds nothing more
    const RunResult sync = RunProgram(kSync, {src.string(), dest.string()}, "");
    EXPECT_EQ(sync.exit_status, 0) << sync.err;
    EXPECT_EQ(ReadFile(dest / "SPC.data"),
              remembered +
                  "|START|>|Hello |SPC:USER_NAME|, welcome back.|\r\n"
                  "|ERR|>|Sorry?|\r\n");
    EXPECT_EQ(ReadFile(dest / "LOG.data"), log);
    EXPECT_EQ(ReadFile(dest / "BRN.data"),
              "|MY NAME IS |*|>|Nice to meet you, |*:HF|!|\r\n"
              "|HOW ARE YOU|>|I am fine. And you?|>|FEELING|\r\n"
              "|WHERE DO YOU LIVE|>|Where do you live?|>|CITY,*|\r\n"
              "|I LIKE |*|>|Why do you like |*|?|\r\n");
  }
}

TEST(DataSync, AFileMissingFromTheSourceIsLeftAlone) {
  TempDir scratch;
  const auto src = CopyFixture(scratch, "worked", "src");
  std::filesystem::remove(src / "STR.data");
  const auto dest = scratch.path() / "DATA";
  std::filesystem::create_directories(dest);
  WriteFile(dest / "STR.data", "|Mine|>||\r\n");

  EXPECT_EQ(RunProgram(kSync, {src.string(), dest.string()}, "").exit_status,
            0);
  EXPECT_EQ(ReadFile(dest / "STR.data"), "|Mine|>||\r\n");
}

// A SPC.data that cannot be read cannot be merged: it is reported and left
// as it is, and the other files are refreshed all the same.
TEST(DataSync, AnUnreadableSpecialsFileIsReportedAndKept) {
  TempDir scratch;
  const auto src = CopyFixture(scratch, "worked", "src");
  const auto dest = scratch.path() / "DATA";
  std::filesystem::create_directories(dest);
  ASSERT_EQ(::mkfifo((dest / "SPC.data").c_str(), 0600), 0);

  const RunResult run = RunProgram(kSync, {src.string(), dest.string()}, "");

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find((dest / "SPC.data").string()), std::string::npos)
      << run.err;
  EXPECT_TRUE(std::filesystem::is_fifo(dest / "SPC.data"));
  EXPECT_EQ(ReadFile(dest / "STR.data"),
            "|How was your day, |SPC:USER_NAME|?|>|DAY|\r\n");
}

// The names of `dir`'s entries that begin with `prefix`.
std::vector<std::string> EntriesStartingWith(const std::filesystem::path& dir,
                                             std::string_view prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Regression: an upgrade replaced knowledge the user had edited, silently
// and without a copy, and wrote through a link into the user's own file.
TEST(DataSync, KeepsEditedFilesBesideAndLeavesLinksAlone) {
  TempDir scratch;
  const auto src = CopyFixture(scratch, "worked", "src");
  const auto dest = scratch.path() / "DATA";
  ASSERT_EQ(RunProgram(kSync, {src.string(), dest.string()}, "").exit_status,
            0);
  // The user edits the brain, links the starters to a file of their own,
  // and a new version ships a changed brain, starters and conversions.
  WriteFile(dest / "BRN.data", "|MINE|>|my own reply|\r\n");
  WriteFile(scratch.path() / "my-starters.data", "|Mine?|>||\r\n");
  std::filesystem::remove(dest / "STR.data");
  std::filesystem::create_symlink(scratch.path() / "my-starters.data",
                                  dest / "STR.data");
  WriteFile(src / "BRN.data", "|NEW|>|new|\r\n");
  WriteFile(src / "STR.data", "|New?|>||\r\n");
  WriteFile(src / "CNV.data", "|new|>|newer|\r\n");

  for (int run = 0; run < 2; ++run) {  // told once: the second run is quiet
    const RunResult sync = RunProgram(kSync, {src.string(), dest.string()}, "");
    EXPECT_EQ(sync.exit_status, 0) << sync.err;
    const std::string copy = "BRN.data.edited-" + TodayText();
    const std::string link_notice =
        "ondri-data-sync: " + (dest / "STR.data").string() +
        " is a link: left as it is, not refreshed\n";
    EXPECT_EQ(sync.err, run == 0 ? "ondri-data-sync: your edited " +
                                       (dest / "BRN.data").string() +
                                       " is kept as " + copy +
                                       " beside the new one\n" + link_notice
                                 : link_notice);
    EXPECT_EQ(ReadFile(dest / "BRN.data"), "|NEW|>|new|\r\n");
    EXPECT_EQ(ReadFile(dest / copy), "|MINE|>|my own reply|\r\n");
    EXPECT_EQ(ReadFile(dest / "CNV.data"), "|new|>|newer|\r\n");
    EXPECT_EQ(EntriesStartingWith(dest, "CNV.data"),
              std::vector<std::string>{"CNV.data"});
    EXPECT_TRUE(std::filesystem::is_symlink(dest / "STR.data"));
    EXPECT_EQ(ReadFile(scratch.path() / "my-starters.data"), "|Mine?|>||\r\n");
  }
}

TEST(DataSync, BadArgumentsChangeNothing) {
  TempDir scratch;
  const auto dest = scratch.path() / "DATA";
  const RunResult usage = RunProgram(kSync, {"only-one"}, "");
  EXPECT_EQ(usage.exit_status, 2);
  EXPECT_NE(usage.err.find("usage: ondri-data-sync"), std::string::npos);

  const RunResult missing = RunProgram(
      kSync, {(scratch.path() / "nowhere").string(), dest.string()}, "");
  EXPECT_NE(missing.exit_status, 0);
  EXPECT_NE(missing.err.find("nowhere"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dest));
}

}  // namespace
}  // namespace ondri::testing
