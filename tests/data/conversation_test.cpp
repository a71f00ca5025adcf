// Talks to the shipped knowledge through ondri-chat, the way a new user
// would, on a copy of data/ in a temporary folder: a long list of ordinary
// sentences must rarely fall back on "ERR" or on a reply that fits anything.
// The scripted flows (questions answered through JNT.data, facts recalled in
// the next run) are conversation files in conversations/, which
// `ondri-check --conversation` runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/line_file.h"
#include "knowledge/text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace ondri {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

const fs::path kChat = ONDRI_CHAT_BINARY;
const fs::path kDataDir = ONDRI_DATA_DIR;
const fs::path kSentences = ONDRI_SENTENCES;
constexpr int kSeed = 7;

enum class Source { kBrain, kFollowUpBrain, kFallback };

// How one sentence was answered, from the last trace line of its cycle.
struct Answer {
  std::string sentence;
  std::string reply;
  Source source = Source::kFallback;
  std::size_t line = 0;  // in the file that answered
};

struct Transcript {
  std::string opening;
  std::vector<Answer> answers;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A copy of data/ in a fresh temporary folder, removed afterwards.
class ConversationTest : public ::testing::Test {
 protected:
  void SetUp() override { data_ = root_.Copy(kDataDir, "DATA"); }

  // Runs ondri-chat with `sentences` as its input and reads its output and
  // trace back, one answer per sentence.
  Transcript Chat(const std::vector<std::string>& sentences) {
    std::string input;
    for (const std::string& s : sentences) input += s + '\n';
    const RunResult chat =
        RunProgram(kChat,
                   {"--data", data_.string(), "--name", "Sam", "--seed",
                    std::to_string(kSeed), "--trace"},
                   input);
    EXPECT_EQ(chat.exit_status, 0) << chat.start_error << chat.err;

    Transcript run;
    const std::vector<std::string> replies = SplitLines(chat.out);
    if (replies.size() != sentences.size() + 1) {
      ADD_FAILURE() << "expected the opening and one reply per sentence, got "
                    << replies.size() << " lines";
      return run;
    }
    run.opening = replies[0];

    static const std::regex kChosen(R"(^trace: (\S+) line (\d+),)");
    // A retry's first scan is no answer: the scan after it is.
    static const std::regex kRetry(
        R"(^trace: JNT\.data: no line chosen, retry)");
    std::size_t next = 0;
    for (const std::string& line : SplitLines(chat.err)) {
      if (!line.starts_with("trace: ")) continue;
      if (std::regex_search(line, kRetry)) continue;
      if (next >= sentences.size()) {
        ADD_FAILURE() << "more traces than sentences: " << line;
        break;
      }
      Answer a;
      a.sentence = sentences[next];
      a.reply = replies[next + 1];
      std::smatch m;
      if (std::regex_search(line, m, kChosen)) {
        a.source = m[1] == "JNT.data" ? Source::kFollowUpBrain : Source::kBrain;
        a.line = std::stoul(m[2]);
      }
      run.answers.push_back(a);
      ++next;
    }
    EXPECT_EQ(run.answers.size(), sentences.size());
    return run;
  }

  // The pattern of a brain line, trimmed and upper-cased.
  std::string PatternOf(Source source, std::size_t number) const {
    const char* name =
        source == Source::kFollowUpBrain ? "JNT.data" : "BRN.data";
    std::string buffer;
    ReadWholeFile(data_ / name, buffer);
    LineReader reader(buffer);
    std::string_view line;
    while (reader.Next(line)) {
      if (reader.line_number() == number) {
        return ToUpper(TrimSpaces(PieceAt(line, '>', 0)));
      }
    }
    return {};
  }

  TempDir root_;
  fs::path data_;
};

TEST_F(ConversationTest, NewUserSentencesRarelyFallBack) {
  std::vector<std::string> sentences;
  for (const std::string& line : SplitLines(ReadFile(kSentences))) {
    if (!TrimSpaces(line).empty()) sentences.push_back(line);
  }
  ASSERT_GE(sentences.size(), 150u);
  const Transcript run = Chat(sentences);
  ASSERT_EQ(run.answers.size(), sentences.size());
  EXPECT_NE(run.opening.find("Sam"), std::string::npos) << run.opening;

  // A generic reply is one from a lone-wildcard line of BRN.data: it would
  // have fitted any sentence at all.
  std::size_t fallbacks = 0;
  std::size_t generic = 0;
  for (const Answer& a : run.answers) {
    if (a.source == Source::kFallback) {
      ++fallbacks;
      std::cout << "ERR:     " << a.sentence << " -> " << a.reply << '\n';
    } else if (a.source == Source::kBrain &&
               PatternOf(a.source, a.line) == "|*|") {
      ++generic;
      std::cout << "generic: " << a.sentence << " -> " << a.reply << '\n';
    }
    EXPECT_FALSE(a.reply.empty()) << a.sentence;
    // Numbers are marked while matching; the mark never reaches the user.
    static const std::regex kNumberMark("#[0-9]");
    EXPECT_FALSE(std::regex_search(a.reply, kNumberMark)) << a.reply;
  }
  const double total = static_cast<double>(sentences.size());
  const double err_share = 100.0 * static_cast<double>(fallbacks) / total;
  const double generic_share = 100.0 * static_cast<double>(generic) / total;
  std::cout << "sentences " << sentences.size() << ", ERR " << fallbacks << " ("
            << err_share << "%), generic " << generic << " (" << generic_share
            << "%)\n";
  RecordProperty("sentences", static_cast<int>(sentences.size()));
  RecordProperty("err_replies", static_cast<int>(fallbacks));
  RecordProperty("generic_replies", static_cast<int>(generic));
  EXPECT_LE(err_share, 5.0);
  EXPECT_LE(generic_share, 15.0);
}

}  // namespace
}  // namespace ondri
