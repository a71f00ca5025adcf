// Talks to the shipped knowledge through ondri-chat, the way a new user
// would, on a copy of data/ in a temporary folder: a long list of ordinary
// sentences must rarely fall back on "ERR" or on a reply that fits anything,
// scripted questions and answers must go through JNT.data, and facts told in
// one run must be recalled in the next.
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
// How a recall reply reads for a value Ondri has not been told.
constexpr const char* kUnknown = "still a mystery";

enum class Source { kBrain, kFollowUpBrain, kFallback };

// How one sentence was answered, from the last trace line of its cycle.
struct Answer {
  std::string sentence;
  std::string reply;
  Source source = Source::kFallback;
  std::size_t line = 0;  // in the file that answered
  bool retried = false;  // JNT.data had nothing and BRN.data answered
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
    static const std::regex kRetry(
        R"(^trace: JNT\.data: no line chosen, retry)");
    std::size_t next = 0;
    bool retried = false;
    for (const std::string& line : SplitLines(chat.err)) {
      if (!line.starts_with("trace: ")) continue;
      if (std::regex_search(line, kRetry)) {
        retried = true;
        continue;
      }
      if (next >= sentences.size()) {
        ADD_FAILURE() << "more traces than sentences: " << line;
        break;
      }
      Answer a;
      a.sentence = sentences[next];
      a.reply = replies[next + 1];
      a.retried = retried;
      std::smatch m;
      if (std::regex_search(line, m, kChosen)) {
        a.source = m[1] == "JNT.data" ? Source::kFollowUpBrain : Source::kBrain;
        a.line = std::stoul(m[2]);
      }
      run.answers.push_back(a);
      retried = false;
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
    // Numbers and known words are marked while matching ("#25",
    // "c~green"); the marks never reach the user.
    static const std::regex kMark("#[0-9]|[A-Za-z]~");
    EXPECT_FALSE(std::regex_search(a.reply, kMark)) << a.reply;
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

// Ondri asks, the user answers: the answer must be taken by JNT.data, or, for
// open questions, handed back to BRN.data by the retry.
TEST_F(ConversationTest, FollowUpFlowsReachTheAnswerBrain) {
  struct Step {
    const char* sentence;
    Source source;
    bool retried;
    const char* reply_has;  // empty: anything
    const char* reply_lacks = nullptr;
  };
  struct Flow {
    const char* name;
    std::vector<Step> steps;
  };
  const Flow kFlows[] = {
      {"feeling",
       {{"how are you?", Source::kBrain, false, ""},
        {"i'm good thanks", Source::kFollowUpBrain, false, ""}}},
      {"jokes",
       {{"tell me a joke", Source::kBrain, false, ""},
        {"yes please", Source::kFollowUpBrain, false, ""},
        {"nope", Source::kFollowUpBrain, false, "no more jokes"}}},
      {"riddle",
       {{"tell me a riddle", Source::kBrain, false, ""},
        {"a cold?", Source::kFollowUpBrain, false, "cold"}}},
      {"knock knock",
       {{"knock knock", Source::kBrain, false, "there"},
        {"Boo", Source::kFollowUpBrain, false, "Boo who?"},
        {"don't cry, it's only a joke", Source::kFollowUpBrain, false, ""}}},
      {"sad, then talking",
       {{"i am sad", Source::kBrain, false, ""},
        {"yeah", Source::kFollowUpBrain, false, ""},
        {"my cat died last week", Source::kBrain, true, ""}}},
      // A bare name is an answer when Ondri knows it for a name.
      {"pet",
       {{"do you have any pets?", Source::kBrain, false, ""},
        {"yes a dog", Source::kFollowUpBrain, false, "dog"},
        {"Rex", Source::kFollowUpBrain, false, "Rex"},
        {"what is my dog called", Source::kBrain, false, "Rex"}}},
      // Any other bare word is no answer: it goes to the brain, unstored.
      {"pet name unknown",
       {{"do you have any pets?", Source::kBrain, false, ""},
        {"yes a dog", Source::kFollowUpBrain, false, "dog"},
        {"Wibblesworth", Source::kBrain, true, ""},
        {"what is my dog called", Source::kBrain, false, "", "Wibblesworth"}}},
      {"age",
       {{"how old are you", Source::kBrain, false, ""},
        {"i'm 41 years old", Source::kFollowUpBrain, false, "41"},
        {"how old am i?", Source::kBrain, false, "41"}}},
      // A question back is answered by the brain and stores nothing.
      {"question instead of an answer",
       {{"what is your favourite colour?", Source::kBrain, false, ""},
        {"what is the time?", Source::kBrain, true, ""},
        {"what is my favourite colour", Source::kBrain, false, kUnknown}}},
      // Only what is clearly an age is stored; the rest goes to BRN.data.
      {"age question ignored",
       {{"how old are you", Source::kBrain, false, ""},
        {"i love pizza", Source::kBrain, true, "Pizza", "age"},
        {"how old am i", Source::kBrain, false, kUnknown}}},
      {"age as a bare number",
       {{"how old are you", Source::kBrain, false, ""},
        {"25", Source::kFollowUpBrain, false, "25"},
        {"how old am i", Source::kBrain, false, "25"}}},
      {"age in words, with punctuation",
       {{"what's your age?", Source::kBrain, false, ""},
        {"I'm thirty two", Source::kFollowUpBrain, false, "32"},
        {"how old am i", Source::kBrain, false, "32"}}},
      {"age, yes and no",
       {{"how old are you", Source::kBrain, false, ""},
        {"yes", Source::kFollowUpBrain, false, "", "notes"},
        {"no", Source::kFollowUpBrain, false, "mystery"},
        {"how old am i", Source::kBrain, false, kUnknown}}},
      {"age question answered with a question",
       {{"how old are you", Source::kBrain, false, ""},
        {"why do you ask", Source::kFollowUpBrain, false, "curious"},
        {"how old are you", Source::kBrain, false, ""},
        {"what is the time?", Source::kBrain, true, ""}}},
      {"job told at any time",
       {{"I am a teacher", Source::kBrain, false, "teacher"},
        {"what is my job", Source::kBrain, true, "teacher"}}},
      {"not a job",
       {{"i am a big fan of jazz", Source::kBrain, false, "Jazz"},
        {"what is my job", Source::kBrain, false, kUnknown}}},
      {"pet name not given",
       {{"do you have any pets?", Source::kBrain, false, ""},
        {"yes a dog", Source::kFollowUpBrain, false, "dog"},
        {"why?", Source::kFollowUpBrain, false, "curious"},
        {"what is my dog called", Source::kBrain, false, kUnknown}}},
      {"food not known",
       {{"what is your favourite food?", Source::kBrain, false, ""},
        {"i dont know", Source::kFollowUpBrain, false, "", "Mm"},
        {"what is my favourite food", Source::kBrain, false, kUnknown}}},
      {"name not given",
       {{"that is not my name", Source::kBrain, false, ""},
        {"never mind", Source::kFollowUpBrain, false, ""},
        {"what is my name", Source::kBrain, false, "Sam"}}},
  };
  for (const Flow& flow : kFlows) {
    SCOPED_TRACE(flow.name);
    std::vector<std::string> sentences;
    for (const Step& s : flow.steps) sentences.push_back(s.sentence);
    const Transcript run = Chat(sentences);
    ASSERT_EQ(run.answers.size(), flow.steps.size());
    for (std::size_t i = 0; i < flow.steps.size(); ++i) {
      const Step& step = flow.steps[i];
      const Answer& a = run.answers[i];
      SCOPED_TRACE(std::string(step.sentence) + " -> " + a.reply);
      EXPECT_EQ(a.source, step.source);
      EXPECT_EQ(a.retried, step.retried);
      EXPECT_NE(a.reply.find(step.reply_has), std::string::npos);
      if (step.reply_lacks != nullptr) {
        EXPECT_EQ(a.reply.find(step.reply_lacks), std::string::npos);
      }
    }
    fs::remove(data_ / "LOG.data");
    fs::copy_file(kDataDir / "SPC.data", data_ / "SPC.data",
                  fs::copy_options::overwrite_existing);
  }
}

TEST_F(ConversationTest, FactsToldInOneRunAreRecalledInTheNext) {
  struct Fact {
    const char* tell;
    const char* ask;
    const char* recalled;
  };
  const Fact kFacts[] = {
      {"My favorite color is teal.", "what's my favourite colour?", "teal"},
      {"i have a dog called pickle", "do you remember my dog's name?",
       "Pickle"},
      {"I live in galway", "where do i live", "Galway"},
      {"my favourite food is dumplings!", "what is my favourite food",
       "dumplings"},
      {"i'm 52 years old", "how old am i", "52"},
      {"i work as a baker", "what is my job?", "a baker"},
      {"my favourite film is the third man", "whats my favourite movie",
       "The Third Man"},
      {"my best friend is called robin", "who is my best friend?", "Robin"},
  };
  std::vector<std::string> tells;
  std::vector<std::string> asks;
  for (const Fact& f : kFacts) {
    tells.push_back(f.tell);
    asks.push_back(f.ask);
  }
  // Asked before anything was told, the replies say so rather than invent.
  const Transcript before = Chat(asks);
  ASSERT_EQ(before.answers.size(), asks.size());
  for (std::size_t i = 0; i < asks.size(); ++i) {
    EXPECT_NE(before.answers[i].reply.find(kUnknown), std::string::npos)
        << before.answers[i].reply;
  }

  Chat(tells);
  const Transcript after = Chat(asks);
  ASSERT_EQ(after.answers.size(), asks.size());
  for (std::size_t i = 0; i < asks.size(); ++i) {
    EXPECT_NE(after.answers[i].reply.find(kFacts[i].recalled),
              std::string::npos)
        << kFacts[i].ask << " -> " << after.answers[i].reply;
  }
}

}  // namespace
}  // namespace ondri
