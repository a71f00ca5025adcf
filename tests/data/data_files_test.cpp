// Checks the shipped knowledge in data/: the knowledge checker finds no
// error and no warning in it, and what the checker does not look at holds
// too: every file is CR LF without empty lines or spaces at the ends, there
// is enough of it, and the tables rewrite typical text as they should.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"
#include "knowledge/phrase_table.h"
#include "knowledge/text.h"
#include "tools/check/check_folder.h"

namespace ondri {
namespace {

// The tests read the knowledge folder in place and change nothing in it. Some look at raw bytes,
// because splitting into lines would hide how the lines end; others work on split lines, on the
// checker's diagnostics or on parsed phrase tables. Each test reads the files afresh, so none
// depends on another or on their order.
const std::filesystem::path kDataDir = ONDRI_DATA_DIR;

// A failed read is recorded but does not stop the test, as a fatal assertion cannot be used in a
// function that returns a value. Callers then go on with whatever the buffer holds.
std::string ReadFile(DataFile file) {
  std::string buffer;
  EXPECT_TRUE(ReadWholeFile(kDataDir / FileName(file), buffer))
      << FileName(file);
  return buffer;
}

std::vector<std::string> Lines(DataFile file) {
  const std::string buffer = ReadFile(file);
  std::vector<std::string> lines;
  // The reader hands out views into the buffer, which must outlive it; the vector takes copies, so
  // the lines stay valid after the return.
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

TEST(ShippedData, TheCheckerFindsNoErrorOrWarning) {
  const check::CheckResult result =
      check::CheckDataFolder(DataFolder(kDataDir));
  // Without this count, a run that read too few files could pass merely for having nothing to
  // report.
  EXPECT_EQ(result.files_read, kReadFiles.size());
  for (const check::Diagnostic& diagnostic : result.diagnostics) {
    // Notes are let through; each error or warning becomes a failure of its own, so one run lists
    // them all.
    if (diagnostic.severity != check::Severity::kNote) {
      ADD_FAILURE() << check::FormatDiagnostic(diagnostic);
    }
  }
}

TEST(ShippedData, HoldsTheNineFilesAndNoLog) {
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
    present.insert(entry.path().filename().string());
  }
  // Beside the nine files: the source they are compiled from and the
  // compiler's map from their lines to it.
  std::set<std::string> wanted = {"source", "SOURCE.map"};
  for (DataFile file : kReadFiles) wanted.emplace(FileName(file));
  EXPECT_EQ(present, wanted);
}

TEST(ShippedData, EveryFileIsCrLfWithoutEmptyLines) {
  for (DataFile file : kReadFiles) {
    SCOPED_TRACE(FileName(file));
    const std::string buffer = ReadFile(file);
    // Ends the whole test, not just this file's turn, so later files go unchecked until this one
    // has content.
    ASSERT_FALSE(buffer.empty());
    EXPECT_TRUE(buffer.ends_with("\r\n"));
    // The search below needs a line end before the empty line, so an empty first line, as in
    // "\r\nA\r\n", has to be caught here.
    EXPECT_FALSE(buffer.starts_with("\r\n"));
    EXPECT_EQ(buffer.find("\r\n\r\n"), std::string::npos) << "empty line";
    // Checks both directions, so that CR and LF occur only as pairs: "A\n" fails at the LF, and
    // "A\r\r\n" at the first CR, whose next byte is another CR. The index tests come first to keep
    // the neighbour inside the buffer.
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      if (buffer[i] == '\n') {
        ASSERT_TRUE(i > 0 && buffer[i - 1] == '\r') << "lone LF at byte " << i;
      }
      if (buffer[i] == '\r') {
        ASSERT_TRUE(i + 1 < buffer.size() && buffer[i + 1] == '\n')
            << "lone CR at byte " << i;
      }
    }
    for (const std::string& line : Lines(file)) {
      EXPECT_EQ(TrimSpaces(line), line) << "spaces at the ends: " << line;
      EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
  }
}

TEST(ShippedData, HoldsEnoughKnowledge) {
  EXPECT_GE(Lines(DataFile::kBrain).size(), 600u);
  const std::vector<std::string> starter_lines = Lines(DataFile::kStarters);
  EXPECT_GE(starter_lines.size(), 50u);
  // Every starter says whether it waits for an answer, "||" when not.
  for (const std::string& line : starter_lines) {
    EXPECT_NE(line.find('>'), std::string::npos) << line;
  }
}

// What the tables do to typical text; a wrong or misordered entry shows here.
TEST(ShippedData, TablesRewriteTypicalText) {
  struct Case {
    DataFile file;
    // Set for the swap tables, which work in both directions within one sentence: in "you are kind
    // to me" the "you" made from "me" must not turn into "I" again.
    bool two_passes;
    const char* text;
    const char* expected;
  };
  // The rows follow a number through the tables: conversions mark it, "im 25." giving "i am #25",
  // and the swaps drop the mark, "i have #3 cats" giving "you have 3 cats". "seven samurai" and
  // "route 250" guard against marking too much.
  const Case kCases[] = {
      {DataFile::kConversions, false, "im sure u dont know",
       "i am sure you do not know"},
      {DataFile::kConversions, false, "whats ur fav color?",
       "what is your favourite colour"},
      {DataFile::kConversions, false, "ur awesome thx!",
       "you are awesome thank you"},
      {DataFile::kConversions, false, "I’m fine", "i am fine"},
      {DataFile::kConversions, false, "im 25.", "i am #25"},
      {DataFile::kConversions, false, "i'm twenty-five", "i am #25"},
      {DataFile::kConversions, false, "i am seven", "i am #7"},
      {DataFile::kConversions, false, "seven samurai", "seven samurai"},
      {DataFile::kConversions, false, "route 250", "route 250"},
      {DataFile::kCaseFixes, false, "i went to paris in june",
       "I went to Paris in June"},
      {DataFile::kSwap1, true, "i am tired of my job",
       "you are tired of your job"},
      {DataFile::kSwap1, true, "you are kind to me", "I am kind to you"},
      {DataFile::kSwap1, true, "my dog likes your cat",
       "your dog likes my cat"},
      {DataFile::kSwap1, true, "you do not listen to me",
       "I do not listen to you"},
      {DataFile::kSwap2, true, "he is always right", "I am always right"},
      {DataFile::kSwap2, true, "i love my mum", "he love his mum"},
      {DataFile::kSwapF, true, "his sister loves him", "her brother loves her"},
      {DataFile::kSwap1, true, "i have #3 cats", "you have 3 cats"},
      {DataFile::kSwap2, true, "#12 angry men", "12 angry men"},
      {DataFile::kSwapF, true, "she is #40", "he is 40"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(FileName(c.file)) + ": " + c.text);
    // The file's text is a temporary that is gone after this statement, so the entries must hold
    // their own text.
    const std::vector<PhraseEntry> entries = ParsePhraseTable(ReadFile(c.file));
    const std::string result = c.two_passes ? ApplyTwoPasses(entries, c.text)
                                            : ApplyOnePass(entries, c.text);
    EXPECT_EQ(result, c.expected);
  }
}

}  // namespace
}  // namespace ondri
