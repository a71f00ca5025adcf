// Talks to the shipped knowledge through ondri-chat, the way a new user
// would, on a copy of data/ in a temporary folder: a long list of ordinary
// sentences must rarely fall back on "ERR" or on a reply that fits anything,
// scripted questions and answers must go through JNT.data, facts told in
// one run must be recalled in the next, and the conversations written in
// tests/data/conversations/ must hold: their expected replies, no broken
// echo anywhere, no non-answer kept as a fact.
//
// A conversation file holds "> sentence" lines (said by the user), "< reply"
// lines (the reply to the line before, or the opening line at the start of a
// run; "*" stands for any text), "/idle" (Ondri says a starter), "/restart"
// (the run ends; a new one starts on the same folder, with what Ondri
// remembers) and blank lines.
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
        {"what is my dog called", Source::kBrain, true, kUnknown}}},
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

// One conversation file, cut into runs.
struct ScriptStep {
  bool idle = false;
  std::string sentence;
  std::vector<std::string> expected;  // "<" lines after it
  std::size_t line = 0;               // in the file
};
struct ScriptRun {
  std::vector<std::string> opening;  // "<" lines before any step
  std::vector<ScriptStep> steps;
};

std::vector<ScriptRun> ParseScript(const std::string& text) {
  std::vector<ScriptRun> runs(1);
  std::size_t number = 0;
  for (const std::string& line : SplitLines(text)) {
    ++number;
    if (TrimSpaces(line).empty()) continue;
    ScriptRun& run = runs.back();
    if (line == "/restart") {
      runs.emplace_back();
    } else if (line == "/idle") {
      run.steps.push_back({true, "", {}, number});
    } else if (line.starts_with("> ") && line.size() > 2) {
      run.steps.push_back({false, line.substr(2), {}, number});
    } else if (line.starts_with("< ")) {
      (run.steps.empty() ? run.opening : run.steps.back().expected)
          .push_back(line.substr(2));
    } else {
      ADD_FAILURE() << "line " << number << " is no script line: " << line;
    }
  }
  return runs;
}

// `pattern` with "*" standing for any text, matched against all of `text`.
bool MatchesExpected(std::string_view pattern, std::string_view text) {
  const std::vector<std::string_view> parts = Split(pattern, '*');
  if (parts.size() == 1) return pattern == text;
  if (!text.starts_with(parts.front()) || !text.ends_with(parts.back()) ||
      text.size() < parts.front().size() + parts.back().size()) {
    return false;
  }
  std::size_t at = parts.front().size();
  const std::size_t end = text.size() - parts.back().size();
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    const std::size_t found = text.substr(0, end).find(parts[i], at);
    if (found == std::string_view::npos) return false;
    at = found + parts[i].size();
  }
  return at <= end;
}

// What reads broken in a reply: a failed swap, a mark or a bar left over,
// a space lost or doubled, a disclaimer for an empty value.
std::vector<std::string> EchoFaults(const std::string& reply) {
  static const std::vector<std::pair<std::regex, std::string>> kFaults = {
      {std::regex(R"(\byou am\b|\bI are\b|\bme am\b|\bare I\b|\byou is\b)"),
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

std::map<std::string, std::string> Specials(const std::string& buffer) {
  std::map<std::string, std::string> values;
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) {
    if (auto record = ParseSpecialLine(line)) {
      values[record->name] = record->value;
    }
  }
  return values;
}

// A remembered value that came from a non-answer: a question, a greeting, a
// whole sentence about the user ("i have ..."), or a name of many words.
std::string NonAnswerIn(const std::string& name, const std::string& value) {
  static const std::regex kMark("\\b[A-Za-z]~");
  std::string text =
      ToLower(std::regex_replace(value, kMark, std::string()));
  static const std::regex kQuestion(
      R"(^(what|who|where|why|how|when|do|does|did|can|could|would|will|is|are)\b)");
  static const std::regex kGreeting(
      R"(^(hello|hi|bye|goodbye|thank you|good morning|good night)\b)");
  static const std::regex kAboutUser(R"((^|\s)(i|you)(\s|$))");
  if (std::regex_search(text, kQuestion)) return "a question";
  if (std::regex_search(text, kGreeting)) return "a greeting";
  if (std::regex_search(text, kAboutUser)) return "a sentence";
  const bool is_name = name.ends_with("_NAME");
  const std::size_t words =
      1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
  if (words > (is_name ? 3u : 8u)) return "too many words";
  return {};
}

TEST_F(ConversationTest, ScriptedConversationsHold) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kConversations)) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 30u);
  const std::map<std::string, std::string> shipped =
      Specials(ReadFile(kDataDir / "SPC.data"));

  std::size_t sentences = 0;
  std::size_t fallbacks = 0;
  std::size_t generic = 0;
  static const std::regex kChosen(R"(^trace: (\S+) line (\d+),)");
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::vector<ScriptRun> runs = ParseScript(ReadFile(file));
    std::size_t turns = 0;
    for (const ScriptRun& run : runs) turns += run.steps.size();
    EXPECT_GE(turns, 10u) << "a conversation has ten turns or more";

    fs::remove_all(data_);
    data_ = root_.Copy(kDataDir, "DATA");
    for (const ScriptRun& run : runs) {
      std::string input;
      for (const ScriptStep& step : run.steps) {
        input += (step.idle ? std::string("/idle") : step.sentence) + '\n';
      }
      const RunResult chat =
          RunProgram(kChat,
                     {"--data", data_.string(), "--name", "Sam", "--seed",
                      std::to_string(kSeed), "--trace"},
                     input);
      ASSERT_EQ(chat.exit_status, 0) << chat.start_error << chat.err;
      const std::vector<std::string> out = SplitLines(chat.out);
      ASSERT_EQ(out.size(), run.steps.size() + 1) << chat.out;
      std::vector<std::string> traces;
      for (const std::string& line : SplitLines(chat.err)) {
        if (line.starts_with("trace: ")) traces.push_back(line);
      }

      for (const std::string& expected : run.opening) {
        EXPECT_TRUE(MatchesExpected(expected, out[0]))
            << "opening: " << out[0] << "\nexpected: " << expected;
      }
      std::size_t next_trace = 0;
      for (std::size_t i = 0; i < run.steps.size(); ++i) {
        const ScriptStep& step = run.steps[i];
        const std::string& reply = out[i + 1];
        SCOPED_TRACE("line " + std::to_string(step.line) + ": " +
                     (step.idle ? std::string("/idle") : step.sentence) +
                     " -> " + reply);
        for (const std::string& fault : EchoFaults(reply)) {
          ADD_FAILURE() << fault;
        }
        for (const std::string& expected : run.steps[i].expected) {
          EXPECT_TRUE(MatchesExpected(expected, reply))
              << "expected: " << expected;
        }
        if (step.idle) continue;
        // The cycle's last trace says who answered; a retry comes before.
        ++sentences;
        std::string last;
        while (next_trace < traces.size()) {
          last = traces[next_trace++];
          if (last.find("retry in BRN.data") == std::string::npos) break;
        }
        std::smatch m;
        if (!std::regex_search(last, m, kChosen)) {
          ++fallbacks;
        } else if (m[1] == "BRN.data" &&
                   PatternOf(Source::kBrain, std::stoul(m[2])) == "|*|") {
          ++generic;
        }
      }
    }
    for (const auto& [name, value] :
         Specials(ReadFile(data_ / "SPC.data"))) {
      if (name == "USER_NAME" || !shipped.contains(name) ||
          shipped.at(name) == value) {
        continue;
      }
      const std::string fault = NonAnswerIn(name, value);
      EXPECT_TRUE(fault.empty())
          << name << " holds " << fault << ": \"" << value << "\"";
    }
  }
  const double total = static_cast<double>(sentences);
  const double err_share = 100.0 * static_cast<double>(fallbacks) / total;
  const double generic_share = 100.0 * static_cast<double>(generic) / total;
  std::cout << "conversations " << files.size() << ", sentences " << sentences
            << ", ERR " << fallbacks << " (" << err_share << "%), generic "
            << generic << " (" << generic_share << "%)\n";
  EXPECT_LE(err_share, 5.0);
  EXPECT_LE(generic_share, 15.0);
}

TEST(ConversationScript, ExpectedRepliesMatchWithWildcards) {
  EXPECT_TRUE(MatchesExpected("Hello, *!", "Hello, Sam!"));
  EXPECT_TRUE(MatchesExpected("*still a mystery*",
                              "Your age is still a mystery, if I am right."));
  EXPECT_TRUE(MatchesExpected("*", ""));
  EXPECT_FALSE(MatchesExpected("Hello, *!", "Hello, Sam."));
  EXPECT_FALSE(MatchesExpected("*green*blue*", "blue and green"));
  EXPECT_FALSE(MatchesExpected("ab*ba", "aba"));
}

TEST(ConversationScript, EchoFaultsAreFound) {
  EXPECT_TRUE(EchoFaults("You are tired? Tell me more.").empty());
  EXPECT_TRUE(EchoFaults("I am version 1.2.0, which is young.").empty());
  for (const char* broken :
       {"Why do you say you am tired?", "What did i say?", "Oh, c~green!",
        "So  tired?", "Your job is \"\".", "Good!Tell me more.", "Tired ?",
        "See you on monday!", "Hello |SPC:USER_NAME|", "Ah,green!"}) {
    EXPECT_FALSE(EchoFaults(broken).empty()) << broken;
  }
}

TEST(ConversationScript, NonAnswersAreFoundInMemory) {
  EXPECT_EQ(NonAnswerIn("PET_NAME", "N~rex"), "");
  EXPECT_EQ(NonAnswerIn("FAV_FOOD", "your mum's lasagne"), "");
  EXPECT_NE(NonAnswerIn("PET_NAME", "Do You Know My Dog's Name"), "");
  EXPECT_NE(NonAnswerIn("FAV_COLOUR", "i have a job interview on friday"), "");
  EXPECT_NE(NonAnswerIn("FRIEND_NAME", "Anna And I Went To The Park"), "");
  EXPECT_NE(NonAnswerIn("HOME_TOWN", "hello there"), "");
}

TEST(ConversationScript, ScriptsAreCutIntoRuns) {
  const std::vector<ScriptRun> runs =
      ParseScript("< Hello*\n> hi\n< *\n\n/idle\n/restart\n> bye\n");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].opening.size(), 1u);
  ASSERT_EQ(runs[0].steps.size(), 2u);
  EXPECT_EQ(runs[0].steps[0].expected.size(), 1u);
  EXPECT_TRUE(runs[0].steps[1].idle);
  ASSERT_EQ(runs[1].steps.size(), 1u);
  EXPECT_EQ(runs[1].steps[0].sentence, "bye");
}

}  // namespace
}  // namespace ondri
