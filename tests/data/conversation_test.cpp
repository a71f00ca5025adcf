// Talks to the shipped knowledge through ondri-chat, the way a new user
// would, on a copy of data/ in a temporary folder: a long list of ordinary
// sentences must rarely fall back on "ERR" or on a reply that fits anything.
// The conversation files in conversations/ (the scripted flows and whole
// conversations) hold their expected replies, which `ondri-check
// --conversation` checks; here the same runs are read for what must hold in
// any reply: no broken echo, no non-answer kept as a fact, few fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/line_file.h"
#include "knowledge/special_store.h"
#include "knowledge/text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"
#include "tools/check/conversation_run.h"
#include "tools/check/conversation_script.h"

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
const fs::path kConversations = ONDRI_CONVERSATIONS;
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
    return PatternIn(data_ / (source == Source::kFollowUpBrain ? "JNT.data"
                                                               : "BRN.data"),
                     number);
  }

  static std::string PatternIn(const fs::path& brain, std::size_t number) {
    std::string buffer;
    ReadWholeFile(brain, buffer);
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

// What reads broken in a reply: a failed swap, a mark or a bar left over, a
// space lost or doubled, empty quotes or a disclaimer for an empty value.
std::vector<std::string> EchoFaults(const std::string& reply) {
  static const std::vector<std::pair<std::regex, std::string>> kFaults = {
      {std::regex(R"(\byou am\b|\bI are\b|\bme am\b|\byou is\b|\bI is\b)"),
       "a swap that went wrong"},
      {std::regex(R"((^|[^A-Za-z'])i($|[^A-Za-z']))"), "a lower-case \"i\""},
      {std::regex(R"(\|)"), "a bar"},
      {std::regex(R"(#[0-9]|[A-Za-z]~)"), "a mark"},
      {std::regex(R"(\"\")"), "empty quotes"},
      {std::regex(R"(  | [,.!?]|^ | $)"), "a doubled or stray space"},
      {std::regex(R"([,!?][A-Za-z]|[a-z][.][A-Za-z])"), "a missing space"},
      {std::regex(R"(quotes are empty|Empty quotes|is blank|A blank)"),
       "a disclaimer"},
      {std::regex(
           R"(\b(monday|tuesday|wednesday|thursday|friday|saturday|sunday)s?\b)"),
       "a day name in lower case"},
  };
  std::vector<std::string> faults;
  if (reply.empty()) faults.emplace_back("an empty reply");
  for (const auto& [rx, what] : kFaults) {
    if (std::regex_search(reply, rx)) faults.push_back(what);
  }
  return faults;
}

// What a sentence is when it is no answer to a question: a question back, a
// greeting or a goodbye. Empty for anything else.
std::string NonAnswerSentence(std::string_view sentence) {
  const std::string text = ToLower(TrimSpaces(sentence));
  static const std::regex kQuestion(
      R"(\?$|^(what|who|whose|where|why|how|when|which|do|does|did|can|could|would|will|are|is)\b)");
  static const std::regex kGreeting(
      R"(^(hello|hi|hey|good (morning|afternoon|evening)|bye|goodbye|good night|see you|thank you|thanks)\b)");
  if (std::regex_search(text, kQuestion)) return "a question";
  if (std::regex_search(text, kGreeting)) return "a greeting or goodbye";
  return {};
}

// What a remembered value is when it cannot be an answer: a question, a
// greeting, a whole sentence about the user, or too many words for a name
// or a thing. Empty for a value that may well be one.
std::string NonAnswerValue(std::string_view name, std::string_view value) {
  static const std::regex kMark("\\b[A-Za-z]~");
  const std::string text = ToLower(
      std::regex_replace(std::string(value), kMark, std::string()));
  if (std::string what = NonAnswerSentence(text); !what.empty()) return what;
  static const std::regex kAboutUser(R"((^|\s)(i|you)(\s|$))");
  if (std::regex_search(text, kAboutUser)) return "a sentence";
  const std::size_t words =
      1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
  if (words > (name.ends_with("_NAME") ? 3u : 8u)) return "too many words";
  return {};
}

std::map<std::string, std::string> Specials(const fs::path& file) {
  std::map<std::string, std::string> values;
  const std::string buffer = ReadFile(file);
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) {
    if (auto record = ParseSpecialLine(line)) {
      values[record->name] = record->value;
    }
  }
  return values;
}

// The whole conversations among the conversation files; the flow-* files
// are single scripted flows.
bool IsWholeConversation(const fs::path& file) {
  return !file.filename().string().starts_with("flow-");
}

TEST_F(ConversationTest, ConversationFilesReadWellAndKeepOnlyAnswers) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kConversations)) {
    if (entry.path().extension() == check::kConversationExtension) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(std::count_if(files.begin(), files.end(), IsWholeConversation),
            30);

  std::size_t sentences = 0;
  std::size_t fallbacks = 0;
  std::size_t generic = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const check::ConversationScript script =
        check::ParseConversation(file.string(), ReadFile(file));
    EXPECT_TRUE(script.problems.empty());
    std::vector<std::string> logins{std::string(check::kDefaultLoginName)};
    std::size_t turns = 0;
    for (const check::ConversationStep& step : script.steps) {
      if (step.kind == check::StepKind::kName) logins.push_back(step.text);
      turns += step.kind == check::StepKind::kSay ||
               step.kind == check::StepKind::kIdle;
    }
    if (IsWholeConversation(file)) {
      EXPECT_GE(turns, 10u) << "a conversation has ten turns or more";
    }

    fs::remove_all(data_);
    data_ = root_.Copy(kDataDir, "DATA");
    const fs::path memory = data_ / "SPC.data";
    std::map<std::string, std::string> before = Specials(memory);
    const check::UtteranceListener listener = [&](const check::Utterance& u) {
      const std::string said = u.step.kind == check::StepKind::kSay
                                   ? "\"" + u.step.text + "\""
                                   : std::string("/idle");
      SCOPED_TRACE("line " + std::to_string(u.step.line) + ": " + said +
                   " -> \"" + std::string(u.text) + "\"");
      for (const std::string& fault : EchoFaults(std::string(u.text))) {
        ADD_FAILURE() << fault;
      }
      std::map<std::string, std::string> now = Specials(memory);
      if (u.step.kind == check::StepKind::kSay && !u.scans.empty()) {
        ++sentences;
        const ReplyTrace& answer = u.scans.back();
        if (!answer.choice.chosen) {
          ++fallbacks;
        } else if (answer.brain == DataFile::kBrain &&
                   PatternIn(data_ / "BRN.data", answer.choice.line_number) ==
                       "|*|") {
          ++generic;
        }
        for (const auto& [name, value] : now) {
          if (before[name] == value) continue;
          if (name == "USER_NAME" &&
              std::find(logins.begin(), logins.end(), value) != logins.end()) {
            continue;  // logged in with it
          }
          const std::string odd_value = NonAnswerValue(name, value);
          EXPECT_TRUE(odd_value.empty())
              << name << " now holds " << odd_value << ": \"" << value << "\"";
          const std::string odd_sentence = NonAnswerSentence(u.step.text);
          EXPECT_TRUE(answer.brain != DataFile::kFollowUpBrain ||
                      odd_sentence.empty())
              << name << " was stored from " << odd_sentence << ": \""
              << value << "\"";
        }
      }
      before = std::move(now);
    };
    static_cast<void>(check::RunConversation(
        file.string(), script.steps, DataFolder(data_), kSeed, listener));
  }
  const double total = static_cast<double>(sentences);
  const double err_share = 100.0 * static_cast<double>(fallbacks) / total;
  const double generic_share = 100.0 * static_cast<double>(generic) / total;
  std::cout << "conversation files " << files.size() << ", sentences "
            << sentences << ", ERR " << fallbacks << " (" << err_share
            << "%), generic " << generic << " (" << generic_share << "%)\n";
  RecordProperty("conversation_sentences", static_cast<int>(sentences));
  RecordProperty("conversation_err_replies", static_cast<int>(fallbacks));
  RecordProperty("conversation_generic_replies", static_cast<int>(generic));
  EXPECT_LE(err_share, 5.0);
  EXPECT_LE(generic_share, 15.0);
}

TEST(ConversationChecks, BrokenEchoesAreFound) {
  for (const char* fine :
       {"You are tired? Tell me more.", "I am version 1.2.0, which is young.",
        "See you on Monday, Sam!", "Your pet's name is still a mystery."}) {
    EXPECT_TRUE(EchoFaults(fine).empty()) << fine;
  }
  for (const char* broken :
       {"Why do you say you am tired?", "What did i say?", "Oh, c~green!",
        "So  tired?", "Your job is \"\".", "Good!Tell me more.", "Tired ?",
        "See you on monday!", "Hello |SPC:USER_NAME|", "You are #25?", ""}) {
    EXPECT_FALSE(EchoFaults(broken).empty()) << broken;
  }
}

TEST(ConversationChecks, NonAnswersAreFound) {
  struct Case {
    const char* name;
    const char* value;
    bool answer;
  };
  const Case kCases[] = {
      {"PET_NAME", "N~rex", true},
      {"FAV_FOOD", "your mum's lasagne", true},
      {"HOME_TOWN", "Leeds", true},
      {"PET_NAME", "Do You Know My Dog's Name", false},
      {"PET_NAME", "what", false},
      {"FAV_COLOUR", "i have a job interview on friday", false},
      {"FRIEND_NAME", "Anna And Her Brother Tom", false},
      {"HOME_TOWN", "hello there", false},
      {"FAV_FOOD", "bye", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NonAnswerValue(c.name, c.value).empty(), c.answer) << c.value;
  }
  EXPECT_NE(NonAnswerSentence("do you know my dog's name"), "");
  EXPECT_NE(NonAnswerSentence("Rex?"), "");
  EXPECT_NE(NonAnswerSentence("good night ondri"), "");
  EXPECT_EQ(NonAnswerSentence("his name is rex"), "");
  EXPECT_EQ(NonAnswerSentence("history"), "");
}

}  // namespace
}  // namespace ondri
