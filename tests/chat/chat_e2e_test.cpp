// ondri-chat driven through a pipe-like stdin on small DATA folders: its
// output, the SPC.data it rewrites and the LOG.data it appends to.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/version.h"
#include "tests/chat/chat_test_support.h"
#include "tests/support/lines.h"
#include "tests/support/piped_program.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace ondri::testing {
namespace {

using Strings = std::vector<std::string>;

// The build supplies ONDRI_CHAT_BINARY, the path of the compiled program. The tests start it, or a
// copy of it in a scratch folder, as a separate process, so they see only what a user would:
// arguments, environment, standard streams, exit status and files.
const std::filesystem::path kChat = ONDRI_CHAT_BINARY;

// SPC.data of the "worked" fixture after a run as `user_name`: the name
// stored and VERSION refreshed to the program's.
std::string SpecialsAfterRun(std::string_view user_name) {
  // The result is compared byte for byte with the file, so record order and CR LF line ends count.
  // `user_name` must be in its stored, title-cased form: "Mary" gives a first line of
  // |USER_NAME|>|Mary|, and an empty name gives |USER_NAME|>||. The bars inside the START value
  // belong to the value, because reading a record removes just one bar at each end. Taking the
  // version from kVersion keeps the expectation right when the program's version changes.
  std::string specials = "|USER_NAME|>|";
  specials.append(user_name).append("|\r\n|VERSION|>|").append(kVersion);
  specials.append(
      "|\r\n|START|>|Hello |SPC:USER_NAME|, welcome back.|\r\n"
      "|ERR|>|Sorry?|\r\n");
  return specials;
}

// One run of the program and what it must leave behind. The two optional fields treat nullopt
// differently: in `log` it demands that no LOG.data exists, while in `specials` it just skips the
// check.
struct Conversation {
  const char* name;
  Strings args;  // --data is added
  std::string input;
  Strings out;
  std::optional<Strings> log;  // nullopt: no LOG.data is written at all
  std::optional<std::string> specials;  // SPC.data afterwards, when checked
};

// With --name in `args` the first input line is already a sentence; without it that line is the
// login name and is not logged as a QUESTION. In the rows with a log, the expected list ends with
// "LOGGED OUT" and an empty line. Saying "my name is bob" changes the reply but not the stored
// login name, so the first row still expects Mary in SPC.data.
const Conversation kConversations[] = {
    {"WorkedExample",
     {"--name", "mary"},
     "my name is bob.\nHow are you?\nI feel good\nWhat?\n",
     {"Hello Mary, welcome back.", "Nice to meet you, Bob!",
      "I am fine. And you?", "Glad to hear it.", "Sorry?"},
     Strings{"'Mary' LOGGED IN", "STARTER |Hello Mary, welcome back.|",
             "QUESTION |my name is bob.|", "ANSWSER |Nice to meet you, Bob!|",
             "QUESTION |How are you?|", "ANSWSER |I am fine. And you?|",
             "QUESTION |I feel good|", "ANSWSER |Glad to hear it.|",
             "QUESTION |What?|", "ANSWSER |Sorry?|", "LOGGED OUT", ""},
     SpecialsAfterRun("Mary")},
    // The name comes from the first line; CR LF line ends leave no CR in a
    // sentence (the log would show it as a space).
    {"CrLfInputAndLoginLine",
     {},
     "mARY ann\r\nmy name is bob.\r\nHow are you?\r\n",
     {"Hello Mary Ann, welcome back.", "Nice to meet you, Bob!",
      "I am fine. And you?"},
     Strings{"'Mary Ann' LOGGED IN", "STARTER |Hello Mary Ann, welcome back.|",
             "QUESTION |my name is bob.|", "ANSWSER |Nice to meet you, Bob!|",
             "QUESTION |How are you?|", "ANSWSER |I am fine. And you?|",
             "LOGGED OUT", ""},
     SpecialsAfterRun("Mary Ann")},
    // "*" is expected and JNT.data has no line on CITY: the sentence is
    // answered from BRN.data, matched as before and echoed in its case (the
    // log shows it upper-cased). Without "*",
    // the fallback ends the follow-up and the next sentence goes to BRN.data.
    {"FollowUpRetryAndFallback",
     {"--name", "mary"},
     "Where do you live?\nI like cheese\nHow are you?\nWhat?\nmy name is "
     "bob\n",
     {"Hello Mary, welcome back.", "Where do you live?",
      "Why do you like cheese?", "I am fine. And you?", "Sorry?",
      "Nice to meet you, Bob!"},
     Strings{"'Mary' LOGGED IN", "STARTER |Hello Mary, welcome back.|",
             "QUESTION |Where do you live?|", "ANSWSER |Where do you live?|",
             "QUESTION |I like cheese|", "QUESTION |I LIKE CHEESE|",
             "ANSWSER |Why do you like cheese?|", "QUESTION |How are you?|",
             "ANSWSER |I am fine. And you?|", "QUESTION |What?|",
             "ANSWSER |Sorry?|", "QUESTION |my name is bob|",
             "ANSWSER |Nice to meet you, Bob!|", "LOGGED OUT", ""},
     std::nullopt},
    // The starter's follow-up sends the next sentence to JNT.data; /quit
    // ends the run and what follows it is never read.
    {"IdleStarterAndQuit",
     {"--name", "mary"},
     "/idle\npretty good\n/quit\nmy name is bob\n",
     {"Hello Mary, welcome back.", "How was your day, Mary?",
      "Thanks for telling me."},
     Strings{"'Mary' LOGGED IN", "STARTER |Hello Mary, welcome back.|",
             "STARTER |How was your day, Mary?|", "QUESTION |pretty good|",
             "ANSWSER |Thanks for telling me.|", "LOGGED OUT", ""},
     std::nullopt},
    // An empty line is a sentence like any other.
    {"EmptySentence",
     {"--name", "mary"},
     "\n",
     {"Hello Mary, welcome back.", "Sorry?"},
     Strings{"'Mary' LOGGED IN", "STARTER |Hello Mary, welcome back.|",
             "QUESTION ||", "ANSWSER |Sorry?|", "LOGGED OUT", ""},
     std::nullopt},
    // Input that ends before a name is given leaves the run at the login:
    // start-up has refreshed VERSION, but nothing is logged.
    {"EndOfInputAtLogin", {}, "", {}, std::nullopt, SpecialsAfterRun("")},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Conversation. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Conversation& c, std::ostream* os) { *os << c.name; }

class ConversationTest : public ::testing::TestWithParam<Conversation> {};

TEST_P(ConversationTest, OutputLogAndSpecials) {
  const Conversation& c = GetParam();
  TempDir scratch;
  // The program rewrites SPC.data and appends to LOG.data, so each row works on its own copy;
  // sharing one folder would let the log and name of one row leak into the next.
  const auto data = CopyFixture(scratch, "worked");
  Strings args = {"--data", data.string()};
  args.insert(args.end(), c.args.begin(), c.args.end());

  const RunResult run = RunProgram(kChat, args, c.input);

  EXPECT_EQ(run.exit_status, 0) << run.err;
  // An empty stderr is part of the contract: an ordinary run on complete knowledge files gives no
  // warning.
  EXPECT_EQ(run.err, "");
  // The whole list is compared, so a prompt, a blank line or an extra reply on stdout fails the
  // test just as a wrong answer does.
  EXPECT_EQ(Lines(run.out), c.out);
  if (c.log) {
    EXPECT_EQ(LogLines(data / "LOG.data"), *c.log);
  } else {
    EXPECT_FALSE(std::filesystem::exists(data / "LOG.data"));
  }
  if (c.specials) {
    EXPECT_EQ(ReadFile(data / "SPC.data"), *c.specials);
  }
}

// The last argument turns the row's name into the test's name, as in
// Chat/ConversationTest.OutputLogAndSpecials/WorkedExample. GoogleTest accepts only ASCII letters,
// digits and underscores there and needs the names to be unique, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Chat, ConversationTest,
                         ::testing::ValuesIn(kConversations),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

TEST(ChatRuns, TwoRunsAppendToOneLogAndRememberTheName) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  const Strings args = {"--data", data.string()};

  // No --name is given, so "mary" is used up by the login and "What?" is the only sentence of the
  // run.
  EXPECT_EQ(RunProgram(kChat, args, "mary\nWhat?\n").exit_status, 0);
  // The second run logs in under another name; the first one's stays in
  // SPC.data until then, so START greets whoever logged in last.
  const RunResult second = RunProgram(kChat, args, "bob\nWhat?\n");
  EXPECT_EQ(second.exit_status, 0);
  // The parentheses around Strings{...} are needed: the preprocessor does not treat braces as
  // grouping, so the commas in the list would otherwise split it into extra macro arguments.
  EXPECT_EQ(Lines(second.out), (Strings{"Hello Bob, welcome back.", "Sorry?"}));

  EXPECT_EQ(
      LogLines(data / "LOG.data"),
      (Strings{"'Mary' LOGGED IN", "STARTER |Hello Mary, welcome back.|",
               "QUESTION |What?|", "ANSWSER |Sorry?|", "LOGGED OUT", "",
               "'Bob' LOGGED IN", "STARTER |Hello Bob, welcome back.|",
               "QUESTION |What?|", "ANSWSER |Sorry?|", "LOGGED OUT", ""}));
}

TEST(ChatRuns, AnswersEachLineAsSoonAsItIsRead) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  // Unlike RunProgram, which takes the whole input at once, this keeps the program running while
  // the test writes a line and waits for its reply. That is the only way to see when a reply
  // arrives, and not just that it does.
  PipedProgram chat(kChat, {"--data", data.string()});

  // Nothing is sent before the program has answered the previous line, so
  // a reply held back in a buffer shows as a time-out.
  chat.WriteLine("mary");
  EXPECT_EQ(chat.ReadLine(5000), "Hello Mary, welcome back.");
  chat.WriteLine("How are you?");
  EXPECT_EQ(chat.ReadLine(5000), "I am fine. And you?");
  chat.WriteLine("I feel good");
  EXPECT_EQ(chat.ReadLine(5000), "Glad to hear it.");
  EXPECT_EQ(chat.Finish(), 0);
  // Read after Finish, because the closing lines of the log are written when the run ends. The
  // last entry is the empty line that follows "LOGGED OUT".
  EXPECT_EQ(LogLines(data / "LOG.data").back(), "");
}

TEST(ChatRuns, TraceNamesTheChosenLineOrTheFallback) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  const RunResult run = RunProgram(
      kChat, {"--data", data.string(), "--name", "mary", "--trace"},
      "my name is bob.\nHow are you?\nWhat?\nWhere do you live?\nI like "
      "cheese\n");

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(
      Lines(run.err),
      (Strings{
          R"(trace: BRN.data line 1, score 11, ties 1, captures ["bob", "bob"])",
          "trace: BRN.data line 2, score exact (-1), ties 1, captures [\"\"]",
          "trace: JNT.data: no line chosen, no retry",
          "trace: BRN.data line 3, score exact (-1), ties 1, captures [\"\"]",
          "trace: JNT.data: no line chosen, retry in BRN.data",
          R"(trace: BRN.data line 4, score 7, ties 1, captures ["cheese", "cheese"])",
      }));
  // Six is the greeting and one reply for each of the five sentences.
  EXPECT_EQ(Lines(run.out).size(), 6u);  // the trace stays off stdout
}

// --why explains each scan: the sentence as matched, the best lines with
// their scores, the one taken and why, its captures, template and the topics
// it arms; a fallback into the ordinary brain shows both scans.
TEST(ChatRuns, WhyExplainsEveryReply) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  WriteFile(data / "BRN.data",
            "|*|>|Hm.|\r\n|I LIKE |*|>|You like |*_1|.|>|WHY,*|\r\n"
            "|*|TEA|*|>|Tea!|\r\n");
  // With JNT.data empty, the awaited answer "because" can match nothing there. The "*" among the
  // topics WHY,* then sends it on to BRN.data, which gives the second scan this test wants to see.
  WriteFile(data / "JNT.data", "");
  const RunResult run =
      RunProgram(kChat, {"--data", data.string(), "--name", "mary", "--why"},
                 "i like tea.\nbecause\n");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(
      Lines(run.err),
      (Strings{
          R"(why: "i like tea." -> cleaned "i like tea", matched as "I LIKE TEA")",
          "why: BRN.data, no answer awaited",
          "why:   BRN.data:2  |I LIKE |*|  score 7  <- taken",
          "why:   BRN.data:3  |*|TEA|*|  score 3",
          "why:   BRN.data:1  |*|  score 1",
          "why: taken BRN.data:2, the highest score",
          R"(why: captures ["tea", "tea"])",
          "why: template |You like |*_1|.|",
          "why: awaits an answer on WHY, *",
          R"(why: "because" -> cleaned "because", matched as "BECAUSE")",
          "why: JNT.data, awaiting an answer on WHY, *",
          "why: no line scored: the sentence goes to BRN.data next",
          R"(why: "BECAUSE" -> cleaned "because", matched as "BECAUSE")",
          "why: BRN.data, no answer awaited",
          "why:   BRN.data:1  |*|  score 1  <- taken",
          "why: taken BRN.data:1, the highest score",
          R"(why: captures ["because"])",
          "why: template |Hm.|",
          "why: arms no follow-up",
      }));
  // Three scans but two replies: the failed scan of JNT.data shows on stderr and prints nothing to
  // the user.
  EXPECT_EQ(Lines(run.out),
            (Strings{"Hello Mary, welcome back.", "You like tea.", "Hm."}));
}

TEST(ChatRuns, SameSeedSameConversation) {
  // Four equal answers and four starters: every choice is a random draw.
  auto run_with_seed = [](const char* seed) {
    // A new folder for each call means that the seed is the only thing that differs between runs;
    // a log or a stored name left by an earlier run cannot play a part.
    TempDir scratch;
    const auto data = CopyFixture(scratch, "worked");
    WriteFile(
        data / "BRN.data",
        "|HELLO|>|One|\n|HELLO|>|Two|\n|HELLO|>|Three|\n|HELLO|>|Four|\n");
    WriteFile(data / "STR.data", "|A|>||\n|B|>||\n|C|>||\n|D|>||\n");
    std::string input = "mary\n";
    // Eight rounds of one answer and one starter make sixteen draws. A single draw from four
    // choices would often agree between two seeds by chance, which would make the inequality check
    // below worthless.
    for (int i = 0; i < 8; ++i) input += "hello\n/idle\n";
    const RunResult run =
        RunProgram(kChat, {"--data", data.string(), "--seed", seed}, input);
    // These have to be EXPECT_ checks: the ASSERT_ forms return without a value, which does not
    // compile in a lambda that returns a string.
    EXPECT_EQ(run.exit_status, 0);
    // 17 is the greeting plus 8 times 2 lines. A starter with an empty text would still have to
    // print its line for the count to hold.
    EXPECT_EQ(Lines(run.out).size(), 17u);
    return run.out;
  };
  const std::string first = run_with_seed("42");
  EXPECT_EQ(run_with_seed("42"), first);
  EXPECT_NE(run_with_seed("43"), first);
}

// A missing file inside the folder is only a warning and the run goes on with status 0, in
// contrast to a missing folder, which ends the run with status 2 (see kBadStarts).
TEST(ChatRuns, MissingKnowledgeFilesAreNamedAndReadAsEmpty) {
  TempDir scratch;
  const auto data = CopyFixture(scratch, "worked");
  std::filesystem::remove(data / "STR.data");
  std::filesystem::remove(data / "PN1.data");

  const RunResult run =
      RunProgram(kChat, {"--data", data.string(), "--name", "mary"}, "/idle\n");

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(Lines(run.out),
            (Strings{"Hello Mary, welcome back.", "No valid starters."}));
  const Strings warnings = Lines(run.err);
  // ASSERT_ and not EXPECT_, because the next lines index both entries. They also fix the order of
  // the warnings: PN1.data before STR.data.
  ASSERT_EQ(warnings.size(), 2u) << run.err;
  EXPECT_NE(warnings[0].find("PN1.data"), std::string::npos);
  EXPECT_NE(warnings[1].find("STR.data"), std::string::npos);
}

// A start that must be refused. `usage` separates mistakes on the command line, which also print
// the usage text, from a well-formed command whose folder is missing, which gets a single line on
// stderr.
struct BadStart {
  const char* name;
  Strings args;
  const char* err_holds;  // "%DIR%" stands for the missing folder
  bool usage;
};

// "12x" shows that a seed must be a number to its last character, and "-1" that a negative one is
// refused as a bad value. The options without a value stand last on their command line, so there
// is no further argument to take for it.
const BadStart kBadStarts[] = {
    {"MissingDataFolder", {"--data", "%DIR%"}, "%DIR%", false},
    {"UnknownOption", {"--bogus"}, "--bogus", true},
    {"StrayArgument", {"hello"}, "hello", true},
    {"DataWithoutValue", {"--data"}, "--data", true},
    {"NameWithoutValue", {"--name"}, "--name", true},
    {"SeedNotANumber", {"--seed", "12x"}, "12x", true},
    {"NegativeSeed", {"--seed", "-1"}, "-1", true},
};

void PrintTo(const BadStart& c, std::ostream* os) { *os << c.name; }

class BadStartTest : public ::testing::TestWithParam<BadStart> {};

TEST_P(BadStartTest, ExitsWithStatusTwoAndTouchesNothing) {
  const BadStart& c = GetParam();
  TempDir scratch;
  // The path is only known at run time, which is why the table holds a marker for it. The folder
  // is deliberately not created, and the last check makes sure that the program did not create it
  // either.
  const std::string missing = (scratch.path() / "nowhere").string();
  auto expand = [&](std::string text) {
    if (const auto at = text.find("%DIR%"); at != text.npos) {
      // 5 is the length of "%DIR%". Only the first marker is replaced, so a row can hold one in
      // each string; text without a marker comes back unchanged.
      text.replace(at, 5, missing);
    }
    return text;
  };
  Strings args;
  for (const std::string& arg : c.args) args.push_back(expand(arg));

  // The input offers a name and a sentence, so the empty stdout below shows that the refusal comes
  // before any greeting or reply.
  const RunResult run = RunProgram(kChat, args, "mary\nhello\n");

  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(expand(c.err_holds)), std::string::npos) << run.err;
  if (c.usage) {
    EXPECT_NE(run.err.find("usage: ondri-chat"), std::string::npos);
  } else {
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

INSTANTIATE_TEST_SUITE_P(Chat, BadStartTest, ::testing::ValuesIn(kBadStarts),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

// The environment of a run that must not see the tester's own folders.
EnvChanges HomeEnv(const TempDir& scratch, bool xdg = false) {
  // ONDRI_DATA is listed with no value, so that a setting in the tester's shell cannot choose the
  // folder. HOME is set even when `xdg` is true, which lets a test show that XDG_DATA_HOME is
  // preferred.
  return {{"ONDRI_DATA", std::nullopt},
          {"HOME", (scratch / "home").string()},
          {"XDG_DATA_HOME", xdg ? std::make_optional((scratch / "xdg").string())
                                : std::nullopt}};
}

TEST(ChatRuns, DataFolderDefaultsToTheOneBesideTheProgram) {
  TempDir scratch;
  const auto bin = scratch.path() / "bin";
  std::filesystem::create_directories(bin);
  // The program is copied because the folder under test is the one beside the executable; beside
  // kChat that would be the build folder.
  std::filesystem::copy_file(kChat, bin / "ondri-chat");

  // Started from another working folder, it still looks beside itself.
  const RunResult missing =
      RunProgram(bin / "ondri-chat", {}, "mary\n", HomeEnv(scratch));
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_NE(missing.err.find((bin / "DATA").string()), std::string::npos)
      << missing.err;

  // This must come after the first run, which relies on bin/DATA not being there yet.
  CopyFixture(scratch, "worked", "bin/DATA");
  const RunResult run =
      RunProgram(bin / "ondri-chat", {}, "mary\nWhat?\n", HomeEnv(scratch));
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(Lines(run.out), (Strings{"Hello Mary, welcome back.", "Sorry?"}));
  // Six entries make one short run: login, starter, question, answer, logout and the closing empty
  // line.
  EXPECT_EQ(LogLines(bin / "DATA" / "LOG.data").size(), 6u);
  EXPECT_FALSE(std::filesystem::exists(scratch / "home" / ".local"));
}

// An installed layout: <prefix>/bin/ondri-chat and the knowledge in
// <prefix>/share/ondri, which only root may change.
class InstalledChat {
 public:
  // The folder "home" is made here but "xdg" is not, so a test can let the program create it or
  // put something else in its place. The knowledge folder gets no special permissions; tests find
  // out whether it was written to by looking at its files.
  InstalledChat() {
    std::filesystem::create_directories(scratch_ / "prefix" / "bin");
    std::filesystem::create_directories(scratch_ / "home");
    std::filesystem::copy_file(kChat, program());
    CopyFixture(scratch_, "worked", "prefix/share/ondri");
  }

  const TempDir& scratch() const { return scratch_; }
  std::filesystem::path program() const {
    return scratch_ / "prefix" / "bin" / "ondri-chat";
  }
  std::filesystem::path installed() const {
    return scratch_ / "prefix" / "share" / "ondri";
  }
  // Logs in as mary through --name, so `input` holds sentences only. Tests that need the login
  // prompt or other options call RunProgram with program() instead.
  RunResult Run(std::string_view input, const EnvChanges& env) const {
    return RunProgram(program(), {"--name", "mary"}, input, env);
  }

 private:
  TempDir scratch_;
};

TEST(ChatRuns, InstalledRunsRememberInTheUsersOwnFolder) {
  struct Case {
    const char* name;
    bool xdg;
    const char* folder;  // under the scratch folder
  };
  const Case kCases[] = {
      {"XdgDataHomeUnset", false, "home/.local/share/ondri"},
      {"XdgDataHomeSet", true, "xdg/ondri"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that the second case cannot find a user folder left by the
    // first.
    InstalledChat chat;
    const EnvChanges env = HomeEnv(chat.scratch(), c.xdg);
    const std::filesystem::path user = chat.scratch() / c.folder;

    const RunResult first = chat.Run("What?\n", env);
    EXPECT_EQ(first.exit_status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(Lines(first.out),
              (Strings{"Hello Mary, welcome back.", "Sorry?"}));
    EXPECT_EQ(ReadFile(user / "SPC.data"), SpecialsAfterRun("Mary"));

    const RunResult second =
        RunProgram(chat.program(), {}, "bob\nWhat?\n", env);
    EXPECT_EQ(second.exit_status, 0) << second.err;
    EXPECT_EQ(Lines(second.out),
              (Strings{"Hello Bob, welcome back.", "Sorry?"}));
    // Two runs of six entries each: the second run appends to the log in the user's folder and
    // does not start a new one.
    EXPECT_EQ(LogLines(user / "LOG.data").size(), 12u);
    // The installed knowledge is only read.
    EXPECT_EQ(ReadFile(chat.installed() / "SPC.data"),
              ReadFile(std::filesystem::path(ONDRI_CHAT_FIXTURES) / "worked" /
                       "SPC.data"));
    EXPECT_FALSE(std::filesystem::exists(chat.installed() / "LOG.data"));
    EXPECT_FALSE(
        std::filesystem::exists(chat.program().parent_path() / "DATA"));
  }
}

TEST(ChatRuns, InstalledUpgradeRefreshesTheBrainAndKeepsTheName) {
  InstalledChat chat;
  const EnvChanges env = HomeEnv(chat.scratch());
  const auto user = chat.scratch() / "home" / ".local" / "share" / "ondri";
  // This run creates the user's folder, on which the rest of the test depends, hence ASSERT_.
  ASSERT_EQ(chat.Run("What?\n", env).exit_status, 0);
  const std::string log = ReadFile(user / "LOG.data");

  WriteFile(chat.installed() / "BRN.data", "|WHAT|>|Upgraded!|\n");
  // The input is empty and no name is given, so the run ends at the login. Start-up alone must
  // therefore bring in the new brain.
  const RunResult run = RunProgram(chat.program(), {}, "", env);

  EXPECT_EQ(run.exit_status, 0) << run.err;
  // The installed file was written with LF and the user's copy has CR LF, so the copy is written
  // out in the program's own line form and is not a plain byte copy.
  EXPECT_EQ(ReadFile(user / "BRN.data"), "|WHAT|>|Upgraded!|\r\n");
  EXPECT_EQ(ReadFile(user / "LOG.data"), log);  // the login was never given
  // Mary comes from the first run. Had SPC.data been replaced like the brain, the name would be
  // empty here, as in the EndOfInputAtLogin row.
  EXPECT_EQ(ReadFile(user / "SPC.data"), SpecialsAfterRun("Mary"));
  EXPECT_EQ(Lines(chat.Run("What?\n", env).out),
            (Strings{"Hello Mary, welcome back.", "Upgraded!"}));
}

TEST(ChatRuns, OndriDataNamesTheFolderAndDataWinsOverIt) {
  InstalledChat chat;
  const auto env_data = CopyFixture(chat.scratch(), "worked", "env");
  const auto option_data = CopyFixture(chat.scratch(), "worked", "option");
  EnvChanges env = HomeEnv(chat.scratch());
  // HomeEnv already lists ONDRI_DATA without a value, so the variable now appears twice and the
  // test relies on the later entry winning. It must also stay the last entry, because env.back()
  // is used below to change it.
  env.emplace_back("ONDRI_DATA", env_data.string());

  EXPECT_EQ(chat.Run("What?\n", env).exit_status, 0);
  EXPECT_EQ(ReadFile(env_data / "SPC.data"), SpecialsAfterRun("Mary"));
  const RunResult option =
      RunProgram(chat.program(),
                 {"--data", option_data.string(), "--name", "bob"}, "", env);
  EXPECT_EQ(option.exit_status, 0) << option.err;
  EXPECT_EQ(ReadFile(option_data / "SPC.data"), SpecialsAfterRun("Bob"));
  // Still Mary after Bob's run: --data replaces the folder from the environment and nothing is
  // written to the latter.
  EXPECT_EQ(ReadFile(env_data / "SPC.data"), SpecialsAfterRun("Mary"));
  EXPECT_FALSE(std::filesystem::exists(chat.scratch() / "home" / ".local"));

  // A folder named by ONDRI_DATA that does not exist is an error; the program does not fall back
  // to the user's own folder. The message also says where the path came from, since it is not on
  // the command line.
  env.back().second = (chat.scratch() / "nowhere").string();
  const RunResult missing = chat.Run("", env);
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_NE(missing.err.find((chat.scratch() / "nowhere").string() +
                             " (from ONDRI_DATA)"),
            std::string::npos)
      << missing.err;
}

TEST(ChatRuns, AUserFolderThatCannotBeMadeEndsTheRunWithItsName) {
  InstalledChat chat;
  // A plain file where XDG_DATA_HOME points makes it impossible to create xdg/ondri. This also
  // works when the tests run as root, whom permission bits would not stop.
  WriteFile(chat.scratch() / "xdg", "a file, not a folder");
  const RunResult run = chat.Run("What?\n", HomeEnv(chat.scratch(), true));

  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot make your data folder " +
                         (chat.scratch() / "xdg" / "ondri").string()),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace ondri::testing
