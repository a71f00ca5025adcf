/*
 * Runs whole conversation files through CheckConversationFile, which reads the script, plays it
 * and returns problems of form and wrong replies in one list. The tests look at what surrounds a
 * run: the DATA folder stays unchanged, the findings are in line order, and an unreadable file
 * gives a finding.
 */
#include "tools/check/conversation_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_data_folder.h"
#include "tests/support/temp_dir.h"

namespace ondri::check {
namespace {

constexpr char kSpecials[] =
    "|USER_NAME|>|Robin|\r\n|START|>|Hello, |SPC:USER_NAME|!|\r\n"
    "|ERR|>|Pardon?|\r\n|PET|>||\r\n";
constexpr char kLog[] = "LOGGED OUT 12:00:00 2026-12-22\r\n\r\n";

class ConversationCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Write(DataFile::kSpecials, kSpecials);
    data_.Write(DataFile::kBrain,
                "|MY PET IS |*|>|SET_1:PET|Noted.|\r\n"
                "|WHAT IS MY PET|>|Your pet is |SPC:PET|.|\r\n");
    data_.Write(DataFile::kLog, kLog);
  }

  // Each call writes t.conv anew and uses seed 1.
  std::vector<Diagnostic> Check(std::string_view text) {
    const std::string file = files_.Write("t.conv", text).string();
    return CheckConversationFile(file, data_.folder(), 1);
  }

  testing::TempDataFolder data_;
  testing::TempDir files_;
};

// The script stores a pet, logs in as Sam where SPC.data says Robin, and restarts. Played on the
// folder itself, that would change SPC.data and lengthen the log.
TEST_F(ConversationCheckTest, TheFolderItselfIsLeftAsItWas) {
  EXPECT_TRUE(Check("< Hello, Sam!\n"
                    "> my pet is rex\n"
                    "/restart\n"
                    "> what is my pet\n"
                    "< Your pet is rex.\n")
                  .empty());
  EXPECT_EQ(data_.Read(DataFile::kSpecials), kSpecials);
  EXPECT_EQ(data_.Read(DataFile::kLog), kLog);
  // Nor does a second file see what the first one told.
  const std::vector<Diagnostic> findings =
      Check("> what is my pet\n< Your pet is rex.\n");
  ASSERT_EQ(findings.size(), 1u);
  // The pet is empty again, so what the first script stored was dropped with its run.
  EXPECT_EQ(findings[0].message,
            "expected 'Your pet is rex.', got 'Your pet is .'");
}

TEST_F(ConversationCheckTest, MalformedLinesAndMismatchesComeInLineOrder) {
  const std::string path = (files_ / "t.conv").string();
  std::vector<std::size_t> lines;
  for (const Diagnostic& d : Check("< Hi\nhello\n> x\n< y\n/quit\n")) {
    EXPECT_EQ(d.file, path);
    EXPECT_EQ(d.rule, "conversation");
    lines.push_back(d.line);
  }
  EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 4, 5}));
}

TEST_F(ConversationCheckTest, AFileThatCannotBeReadIsOneError) {
  const std::string folder = files_.path().string();
  const std::vector<Diagnostic> findings =
      CheckConversationFile(folder, data_.folder(), 1);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].file, folder);
  EXPECT_EQ(findings[0].line, 0u);
  EXPECT_EQ(findings[0].severity, Severity::kError);
  EXPECT_NE(findings[0].message.find(folder), std::string::npos)
      << findings[0].message;
}

}  // namespace
}  // namespace ondri::check
