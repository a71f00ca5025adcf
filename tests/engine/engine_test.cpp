/*
 * Drives the reply engine through a chat session on data files written into a temporary folder,
 * with clock, random numbers and timer replaced by test doubles. A test writes its data files,
 * sends sentences or asks for a starter, and then compares the returned text with the follow-up
 * state, the timer, the idle flag and the exact bytes of the log. The awaited topics carry over
 * from one sentence to the next, so the order of sentences matters unless a test sets that state
 * by hand through the peer classes. Later tests cover what start-up, the stored name and shutdown
 * write to the specials file.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/chat_session.h"
#include "engine/version.h"
#include "tests/support/engine_peer.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_data_folder.h"

namespace ondri {
namespace {

using testing::FixedClock;
using testing::RecordingTimer;
using testing::ScriptedRandom;
using testing::TempDataFolder;

// The tail of a stamped log line under the fixed clock. It begins with the space after the text
// and holds the line break, so a text followed by it is one whole line.
constexpr std::string_view kStamp = " 12:00:00 2026-12-22\r\n";

// Builds the expected log. An empty text stands for a bare line break without a stamp, as follows
// LOGGED OUT; an empty sentence is no such case, because it is logged as "QUESTION ||".
std::string LogLines(std::initializer_list<std::string_view> texts) {
  std::string log;
  for (std::string_view text : texts) {
    log += text;
    log += text.empty() ? "\r\n" : kStamp;
  }
  return log;
}

// The engine as the chat session runs it, which switches the idle timer and
// sets IdleAllowed by what each reply and starter leaves.
class EngineTest : public ::testing::Test {
 protected:
  Engine& engine() { return ChatSessionTestPeer::EngineOf(session_); }
  // Calls the reply step alone, without BeginSend or EndOutput, so the timer state the tests read
  // afterwards is what the reply itself left.
  std::string Reply(std::string_view sentence) {
    return session_.Reply(sentence);
  }
  std::string Log() const { return data_.Read(DataFile::kLog); }

  TempDataFolder data_;
  RecordingTimer timer_;
  FixedClock clock_;
  ScriptedRandom random_;
  // Has to stay the last member: members are initialised in the order they are declared, and this
  // one is built from the four above it.
  ChatSession session_{data_.folder(), {timer_, clock_, random_}};
};

// The reply cycle's worked example, one sentence at a time.
TEST_F(EngineTest, WorkedExampleStepByStep) {
  // The HF form of the echo supplies the capital: "bob." is captured without its full stop and
  // comes back as "Bob". Only the second line has a third field, so only it leaves a topic
  // awaited.
  data_.Write(DataFile::kBrain,
              "|MY NAME IS |*|>|Nice to meet you, |*:HF|!|\r\n"
              "|HOW ARE YOU|>|I am fine. And you?|>|FEELING|\r\n");
  data_.Write(DataFile::kFollowUpBrain,
              "FEELING|*|GOOD|*|>|Glad to hear it.|\r\n");
  data_.Write(DataFile::kSpecials, "|ERR|>|Sorry?|\r\n");

  struct Step {
    const char* sentence;
    const char* reply;
    bool awaiting;
    bool timer_on;
    bool idle_next;
  };
  // The steps depend on each other: the third is answered from the follow-up brain only because
  // the second left FEELING awaited. The fourth is back with the ordinary brain, fits no line
  // there and gets ERR.
  const Step kSteps[] = {
      {"my name is bob.", "Nice to meet you, Bob!", false, true, true},
      {"How are you?", "I am fine. And you?", true, false, false},
      {"I feel good", "Glad to hear it.", false, true, true},
      {"What?", "Sorry?", false, true, true},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.sentence);
    EXPECT_EQ(Reply(step.sentence), step.reply);
    EXPECT_EQ(engine().state().awaiting_follow_up, step.awaiting);
    EXPECT_EQ(timer_.on, step.timer_on);
    EXPECT_EQ(session_.idle_allowed(), step.idle_next);
  }
  // Two sentences after FEELING was answered the topic is still listed. Whether an answer is
  // awaited is told by awaiting_follow_up alone, so code must not read a filled list as a pending
  // question.
  EXPECT_EQ(engine().state().expected, (std::vector<std::string>{"FEELING"}));
  EXPECT_EQ(
      Log(),
      LogLines({"QUESTION |my name is bob.|",
                "ANSWSER |Nice to meet you, Bob!|", "QUESTION |How are you?|",
                "ANSWSER |I am fine. And you?|", "QUESTION |I feel good|",
                "ANSWSER |Glad to hear it.|", "QUESTION |What?|",
                "ANSWSER |Sorry?|"}));
}

// Every row of the outcomes table, from a state that awaits the topics
// given (or none).
TEST_F(EngineTest, OutcomesOfOneCycle) {
  // CONT and SPACED differ by one space in the topic field, and EMPTY has a reply field with
  // nothing in it, to tell a chosen empty reply from no match.
  data_.Write(DataFile::kBrain,
              "|PLAIN|>|plain|\r\n"
              "|ASK|>|asked|>|NAME|\r\n"
              "|CONT|>|open|>|NAME,*:CONT|\r\n"
              "|SPACED|>|spaced|>|NAME, *:CONT|\r\n"
              "|I LIKE |*|>|You like |*||\r\n"
              "|EMPTY|>|\r\n");
  data_.Write(DataFile::kFollowUpBrain, "NAME|*|>|Hello |*||\r\n");
  data_.Write(DataFile::kSpecials, "|ERR|>|Sorry?|\r\n");

  struct Case {
    std::vector<std::string> awaiting;  // empty: no follow-up awaited
    const char* sentence;
    const char* reply;
    bool awaiting_after;
    std::vector<std::string> expected_after;  // checked when awaiting_after
    bool timer_on;
    bool idle_next;
    // Written without stamps; the loop below adds one to each line.
    std::vector<std::string> log;
  };
  const std::vector<Case> kCases = {
      {{},
       "plain",
       "plain",
       false,
       {},
       true,
       true,
       {"QUESTION |plain|", "ANSWSER |plain|"}},
      {{},
       "ask",
       "asked",
       true,
       {"NAME"},
       false,
       false,
       {"QUESTION |ask|", "ANSWSER |asked|"}},
      {{},
       "cont",
       "open",
       true,
       {"NAME", "*:CONT"},
       true,
       true,
       {"QUESTION |cont|", "ANSWSER |open|"}},
      // A space after the comma: " *:CONT" is no continue topic.
      {{},
       "spaced",
       "spaced",
       true,
       {"NAME", " *:CONT"},
       false,
       false,
       {"QUESTION |spaced|", "ANSWSER |spaced|"}},
      {{},
       "nothing here",
       "Sorry?",
       false,
       {},
       true,
       true,
       {"QUESTION |nothing here|", "ANSWSER |Sorry?|"}},
      // A chosen line with an empty reply field is not the fallback.
      {{},
       "empty",
       "",
       false,
       {},
       true,
       true,
       {"QUESTION |empty|", "ANSWSER ||"}},
      // Awaited topics without "*" or "*:CONT": fallback, the state ends.
      {{"AGE"},
       "i like tea",
       "Sorry?",
       false,
       {},
       true,
       true,
       {"QUESTION |i like tea|", "ANSWSER |Sorry?|"}},
      // "*" expected: the ordinary brain answers the same sentence; the log
      // shows it as matched, the echo keeps the user's case.
      {{"*"},
       "i like Earl Grey.",
       "You like Earl Grey",
       false,
       {},
       true,
       true,
       {"QUESTION |i like Earl Grey.|", "QUESTION |I LIKE EARL GREY|",
        "ANSWSER |You like Earl Grey|"}},
      // A retry that finds nothing either gives the fallback.
      {{"*:CONT"},
       "nothing",
       "Sorry?",
       false,
       {},
       true,
       true,
       {"QUESTION |nothing|", "QUESTION |NOTHING|", "ANSWSER |Sorry?|"}},
      // An expected topic answers from the follow-up brain.
      {{"NAME"},
       "Bob",
       "Hello Bob",
       false,
       {},
       true,
       true,
       {"QUESTION |Bob|", "ANSWSER |Hello Bob|"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sentence);
    // The log is appended to, so without this a row would also see the lines of the rows before
    // it.
    data_.Remove(DataFile::kLog);
    // Setting both parts of the state by hand makes each row independent of what the row before it
    // left behind.
    EngineTestPeer::State(engine()).awaiting_follow_up = !c.awaiting.empty();
    EngineTestPeer::State(engine()).expected = c.awaiting;
    // Starting with the timer on lets the rows that expect it off prove that the reply switched it
    // off.
    timer_.on = true;

    EXPECT_EQ(Reply(c.sentence), c.reply);
    EXPECT_EQ(engine().state().awaiting_follow_up, c.awaiting_after);
    if (c.awaiting_after) {
      // A new follow-up field replaces the old topics and does not add to them.
      EXPECT_EQ(engine().state().expected, c.expected_after);
    } else {
      // Expected is never cleared on the way back.
      EXPECT_EQ(engine().state().expected, c.awaiting);
    }
    EXPECT_EQ(timer_.on, c.timer_on);
    EXPECT_EQ(session_.idle_allowed(), c.idle_next);
    std::string log;
    for (const std::string& line : c.log) log += line + std::string(kStamp);
    EXPECT_EQ(Log(), log);
  }
}

// "||" awaits an answer on no topic at all: the next sentence falls back.
TEST_F(EngineTest, EmptyFollowUpFieldAwaitsNothing) {
  data_.Write(DataFile::kBrain, "|HI|>|Hi?|>||\r\n");
  // Both lines are traps: one has an empty topic, the other the topic "*". Either would answer
  // "never" if an empty list were treated as one of these.
  data_.Write(DataFile::kFollowUpBrain, "|*|>|never|\r\n*|*|>|never|\r\n");
  data_.Write(DataFile::kSpecials, "|ERR|>|Sorry?|\r\n");
  EXPECT_EQ(Reply("hi"), "Hi?");
  EXPECT_TRUE(engine().state().awaiting_follow_up);
  EXPECT_TRUE(engine().state().expected.empty());
  // No topic in the list is "*:CONT", so the wait for an answer keeps the timer off and idle talk
  // disallowed, just as a named topic would.
  EXPECT_FALSE(timer_.on);
  EXPECT_FALSE(session_.idle_allowed());
  EXPECT_EQ(Reply("anything"), "Sorry?");
  EXPECT_FALSE(engine().state().awaiting_follow_up);
}

TEST_F(EngineTest, SentencesAreLoggedAsReceivedAndMatchedClean) {
  // The brackets in the reply show exactly where the captured text begins and ends. For the first
  // sentence the outer spaces, comma and exclamation mark are gone, "dont" has become "do not" and
  // "i" has become "I".
  data_.Write(DataFile::kBrain, "|*|>|[|*|]|\r\n");
  data_.Write(DataFile::kConversions, "|dont|>|do not|\r\n");
  data_.Write(DataFile::kCaseFixes, "|i|>|I|\r\n");
  EXPECT_EQ(Reply("  i dont know, really!  "), "[I do not know really]");
  // A lone star also takes an empty sentence, so the line is chosen with an empty capture and the
  // fallback is not used.
  EXPECT_EQ(Reply(""), "[]");
  EXPECT_EQ(Log(), LogLines({"QUESTION |  i dont know, really!  |",
                             "ANSWSER |[I do not know really]|", "QUESTION ||",
                             "ANSWSER |[]|"}));
}

// Neither a brain nor a specials record is written here. The missing fallback text does not
// suppress the log line: the answer is still logged, as an empty one.
TEST_F(EngineTest, NoErrSpecialGivesAnEmptyFallback) {
  EXPECT_EQ(Reply("hello"), "");
  EXPECT_EQ(Log(), LogLines({"QUESTION |hello|", "ANSWSER ||"}));
}

TEST_F(EngineTest, BrainEditsCountFromTheNextSentence) {
  data_.Write(DataFile::kBrain, "|HELLO|>|one|\r\n");
  EXPECT_EQ(Reply("hello"), "one");
  // Nothing restarts the engine between the two writes, so the second reply can only come from
  // reading the brain again.
  data_.Write(DataFile::kBrain, "|HELLO|>|two|\r\n");
  EXPECT_EQ(Reply("hello"), "two");
}

TEST_F(EngineTest, TypedLineBreaksCannotForgeLogLines) {
  data_.Write(DataFile::kBrain, "|*|>|ok|\r\n");
  // The carriage return and the line feed each become one space, hence the two spaces in the
  // expected line, and the sentence stays on a single log line.
  Reply("hi\r\nLOGGED OUT");
  EXPECT_EQ(Log(), LogLines({"QUESTION |hi  LOGGED OUT|", "ANSWSER |ok|"}));
}

TEST_F(EngineTest, StartersFollowTheirFollowUpFields) {
  struct Case {
    const char* starters;
    // The one random number of the row. With three starters 0.99 gives floor(0.99 * 3 + 1) =
    // floor(3.97) = 3, the last one, so the choice stays within the list for draws below 1.
    double draw;
    const char* text;
    bool awaiting;
    std::vector<std::string> expected;
    bool idle_allowed;
    bool timer_on;
  };
  const std::vector<Case> kCases = {
      {"", 0.5, "No valid starters.", false, {}, true, true},
      {"\r\n\r\n", 0.5, "No valid starters.", false, {}, true, true},
      {"|How was your day?|>|DAY|\r\n",
       0.9,
       "How was your day?",
       true,
       {"DAY"},
       false,
       false},
      {"|Hi!|>|DAY,*:CONT|\r\n",
       0.0,
       "Hi!",
       true,
       {"DAY", "*:CONT"},
       true,
       true},
      {" |Day?|  >  |day|  \r\n", 0.0, "Day?", true, {"DAY"}, false, false},
      {"|Nice weather.|> || \r\n", 0.0, "Nice weather.", false, {}, true, true},
      // No bar in the template: renders empty, still chosen and logged.
      {"no bars>||\r\n", 0.0, "", false, {}, true, true},
      // k = floor(r * n + 1): 0.5 of three starters is the second.
      {"|one|>||\r\n|two|>||\r\n|three|>||\r\n",
       0.5,
       "two",
       false,
       {},
       true,
       true},
      {"|one|>||\r\n|two|>||\r\n|three|>||\r\n",
       0.99,
       "three",
       false,
       {},
       true,
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.starters);
    data_.Remove(DataFile::kLog);
    data_.Write(DataFile::kStarters, c.starters);
    ScriptedRandom random({c.draw});
    RecordingTimer timer;
    ChatSession session(data_.folder(), {timer, clock_, random});
    Engine& engine = ChatSessionTestPeer::EngineOf(session);
    // Both flags start opposite to what a starter without a follow-up leaves, so those rows prove
    // that they are really set, even when there is no valid starter to choose.
    EngineTestPeer::State(engine).awaiting_follow_up = true;
    ChatSessionTestPeer::IdleAllowed(session) = false;

    EXPECT_EQ(session.Starter(), c.text);
    // An empty follow-up field ends the wait here, whereas "||" in a brain line leaves
    // awaiting_follow_up true with no topics.
    EXPECT_EQ(engine.state().awaiting_follow_up, c.awaiting);
    if (c.awaiting) {
      EXPECT_EQ(engine.state().expected, c.expected);
    }
    EXPECT_EQ(session.idle_allowed(), c.idle_allowed);
    EXPECT_EQ(timer.on, c.timer_on);
    EXPECT_EQ(Log(), LogLines({"STARTER |" + std::string(c.text) + "|"}));
  }
}

TEST_F(EngineTest, StarterSeesTheCapturesOfTheLastReply) {
  // The reply does not use the star, yet "chess" is still captured and remains for the starter's
  // template.
  data_.Write(DataFile::kBrain, "|I LIKE |*|>|ok|\r\n");
  data_.Write(DataFile::kStarters, "|Still into |*|?|>||\r\n");
  Reply("I like chess");
  EXPECT_EQ(engine().GetStarter(), "Still into chess?");
  EXPECT_EQ(random_.reseed_count, 1);  // reseeded before the starter draw
}

// The login's name: title-cased, stored into the file as it is now (a hand
// edit since the start-up is kept), and kept as text, so a name can never
// act as template code on rendering.
TEST_F(EngineTest, SetSpecialTitledStoresTypedTextTitleCased) {
  // The bars are dropped from the stored text, since they delimit the fields of a record, and a
  // lone star gets a space in front so that the field does not read as "|*|". Line breaks turn
  // into spaces, and only the outer spaces are trimmed.
  struct Case {
    std::string_view name;
    std::string_view text;
    std::string_view saved;
    std::string_view rendered;
  };
  const Case kCases[] = {
      {"user_name", "mARY ann", "|USER_NAME|>|Mary Ann|", "Mary Ann"},
      {"USER_NAME", "  élodie\r\ndupont ", "|USER_NAME|>|Élodie  dupont|",
       "Élodie  dupont"},
      {"user_name", "", "|USER_NAME|>||", ""},
      // No record of the name: nothing is added.
      {"nobody", "bob", "|USER_NAME|>|old|", "old"},
      // Regression: the typed name was rendered as a template wherever it
      // was inserted, so it could echo captures or set other records.
      {"user_name", "a|*:p1|b", "|USER_NAME|>|A*:p1b|", "A*:p1b"},
      {"user_name", "|SET_1:ERR|", "|USER_NAME|>|set_1:err|", "set_1:err"},
      {"user_name", "*", "|USER_NAME|>| *|", " *"},
      {"user_name", "SPC:ERR", "|USER_NAME|>|Spc:err|", "Spc:err"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    data_.Write(DataFile::kSpecials, "|USER_NAME|>|old|\r\n|ERR|>|Sorry?|\r\n");
    ASSERT_TRUE(engine().InitEngine());
    // Adds HAND behind the engine's back, after it has loaded the file. Saving the records as
    // loaded would lose it.
    data_.Write(DataFile::kSpecials,
                "|USER_NAME|>|old|\r\n|ERR|>|Sorry?|\r\n|HAND|>|edit|\r\n");
    // True is also expected for "nobody": a name without a record changes nothing and does not
    // count as a failed save.
    EXPECT_TRUE(engine().SetSpecialTitled(c.name, c.text));
    EXPECT_EQ(data_.Read(DataFile::kSpecials),
              std::string(c.saved) + "\r\n|ERR|>|Sorry?|\r\n|HAND|>|edit|\r\n");
    EXPECT_EQ(engine().GetSpecial("USER_NAME"), c.rendered);
    // Guards the row that types "|SET_1:ERR|": had it been run as template code, this record would
    // have changed.
    EXPECT_EQ(engine().GetSpecial("ERR"), "Sorry?");
  }
}

TEST_F(EngineTest, InitEngineRefreshesTheFirstVersionOnly) {
  // Loading also tidies: the blank line goes, names become upper case, spaces around fields are
  // dropped and the bare x gains its bars. The second VERSION record is tidied too but keeps its
  // value.
  data_.Write(DataFile::kSpecials,
              "|VERSION|>|0.9|\r\n\r\n  |version|  >  |old| \r\n|A|>x\r\n");
  EXPECT_TRUE(session_.Start());
  std::string refreshed = "|VERSION|>|";
  // Takes the version from the constant so that the test holds when the version changes.
  refreshed.append(kVersion).append("|\r\n|VERSION|>|old|\r\n|A|>|x|\r\n");
  EXPECT_EQ(data_.Read(DataFile::kSpecials), refreshed);
  EXPECT_FALSE(engine().state().awaiting_follow_up);
  EXPECT_TRUE(session_.idle_allowed());
  EXPECT_FALSE(timer_.on);  // the interval is set; the timer stays off

  // Without a VERSION record none is added, and the file stays as it was.
  data_.Write(DataFile::kSpecials, "|USER_NAME|>|Ann|\r\n");
  EXPECT_TRUE(engine().InitEngine());
  EXPECT_EQ(data_.Read(DataFile::kSpecials), "|USER_NAME|>|Ann|\r\n");
}

TEST_F(EngineTest, StartDrawsTheIdleIntervalInWholeSeconds) {
  // The interval is floor(draw * 11 + 10) seconds, giving 10 to 20. The second and third rows sit
  // on either side of a step: 0.0909 * 11 = 0.9999 stays at 10 seconds, 0.0910 * 11 = 1.001 makes
  // it 11.
  const std::pair<double, int> kCases[] = {{0.0, 10000},
                                           {0.0909, 10000},
                                           {0.0910, 11000},
                                           {0.5, 15000},
                                           {0.9999, 20000}};
  for (const auto& [draw, interval] : kCases) {
    ScriptedRandom random({draw});
    RecordingTimer timer;
    ChatSession session(data_.folder(), {timer, clock_, random});
    EXPECT_TRUE(session.Start());
    EXPECT_EQ(timer.interval, interval) << draw;
    // Start draws from the generator as it stands; it is a starter that reseeds first.
    EXPECT_EQ(random.reseed_count, 0);
  }
}

TEST_F(EngineTest, ShutdownSavesAndClosesTheRunInTheLog) {
  data_.Write(DataFile::kSpecials, "|USER_NAME|>||\r\n");
  // The second run stores a name that is already there, which must leave one unchanged record and
  // not a duplicate.
  for (int run = 0; run < 2; ++run) {
    EXPECT_TRUE(engine().InitEngine());
    EXPECT_TRUE(engine().SetSpecialTitled("user_name", "mARY ann"));
    EXPECT_TRUE(engine().ShutdownEngine());
  }
  EXPECT_EQ(data_.Read(DataFile::kSpecials), "|USER_NAME|>|Mary Ann|\r\n");
  // Each run closes with LOGGED OUT and a blank line that separates it from the next. No login
  // line appears because the name is set on the engine directly, without the session's LogIn.
  EXPECT_EQ(Log(), LogLines({"LOGGED OUT", "", "LOGGED OUT", ""}));
}

}  // namespace
}  // namespace ondri
