#include "engine/chat_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/engine_peer.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_data_folder.h"

namespace ondri {
namespace {

using testing::FixedClock;
using testing::RecordingTimer;
using testing::ScriptedRandom;
using testing::TempDataFolder;

constexpr std::string_view kStamp = " 12:00:00 2026-12-22\r\n";

class ChatSessionTest : public ::testing::Test {
 protected:
  ChatSessionTest() {
    data_.Write(DataFile::kBrain,
                "|HELLO|>|Hi.|\r\n"
                "|ASK|>|Your age?|>|AGE|\r\n"
                "|CONT|>|Your day?|>|DAY,*:CONT|\r\n");
    data_.Write(DataFile::kSpecials,
                "|USER_NAME|>||\r\n|START|>|Hello |SPC:USER_NAME|.|\r\n");
    data_.Write(DataFile::kStarters, "|How was your day?|>|DAY|\r\n");
  }

  // Starts the run and logs in as `name`, with a fresh log and timer.
  void StartAs(std::string_view name) {
    ASSERT_TRUE(session_.Start());
    ASSERT_TRUE(session_.LogIn(name));
    timer_ = RecordingTimer();
  }
  ConversationState& state() { return EngineTestPeer::State(engine_); }
  bool& idle_allowed() { return ChatSessionTestPeer::IdleAllowed(session_); }
  std::string Log() const { return data_.Read(DataFile::kLog); }

  TempDataFolder data_;
  RecordingTimer timer_;
  FixedClock clock_;
  ScriptedRandom random_;
  ChatSession session_{data_.folder(), {timer_, clock_, random_}};
  Engine& engine_ = ChatSessionTestPeer::EngineOf(session_);
};

TEST_F(ChatSessionTest, OpenLogsTheLoginAndReturnsTheOpeningLine) {
  StartAs("mARY ann");
  EXPECT_EQ(session_.Open(), "Hello Mary Ann.");
  EXPECT_TRUE(timer_.on);
  EXPECT_EQ(Log(), "'Mary Ann' LOGGED IN" + std::string(kStamp) +
                       "STARTER |Hello Mary Ann.|" + std::string(kStamp));
}

TEST_F(ChatSessionTest, OpenWithoutStartGivesAnEmptyLineAndTheTimerOn) {
  data_.Write(DataFile::kSpecials, "|USER_NAME|>||\r\n");
  StartAs("");
  EXPECT_EQ(session_.Open(), "");
  EXPECT_TRUE(timer_.on);
  EXPECT_EQ(Log(), "'' LOGGED IN" + std::string(kStamp) + "STARTER ||" +
                       std::string(kStamp));
}

// The second opening line greets only the name already remembered, and
// only when the knowledge has one.
TEST_F(ChatSessionTest, ReturningUserIsWelcomedBack) {
  struct Case {
    const char* stored;
    const char* typed;
    bool has_again;
    const char* opening;
  };
  const Case kCases[] = {
      {"Mary Ann", " mary ANN ", true, "Welcome back, Mary Ann."},
      {"Mary Ann", "Mary", true, "Hello Mary."},
      {"Mary Ann", "Mary Ann", false, "Hello Mary Ann."},
      {"", "", true, "Hello ."},
      {"", "  ", true, "Hello ."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    std::string specials = std::string("|USER_NAME|>|") + c.stored +
                           "|\r\n|START|>|Hello |SPC:USER_NAME|.|\r\n";
    if (c.has_again) {
      specials += "|START_AGAIN|>|Welcome back, |SPC:USER_NAME|.|\r\n";
    }
    data_.Write(DataFile::kSpecials, specials);
    ChatSession session(data_.folder(), {timer_, clock_, random_});
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.LogIn(c.typed));
    EXPECT_EQ(session.Open(), c.opening);
  }
}

// A second run on the same folder knows the name the first one stored.
TEST_F(ChatSessionTest, TheNextRunUnderTheSameNameIsWelcomedBack) {
  data_.Write(DataFile::kSpecials,
              "|USER_NAME|>||\r\n|START|>|Hello.|\r\n"
              "|START_AGAIN|>|Welcome back.|\r\n");
  StartAs("ann");
  EXPECT_EQ(session_.Open(), "Hello.");
  ASSERT_TRUE(session_.Close());
  ChatSession session(data_.folder(), {timer_, clock_, random_});
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.LogIn("ANN"));
  EXPECT_EQ(session.Open(), "Welcome back.");
  EXPECT_NE(Log().find("STARTER |Welcome back.|"), std::string::npos);
}

// A sentence longer than the bound is cut there, never inside a character,
// the front end is told each time, and the log holds only what was read.
TEST_F(ChatSessionTest, LongSentencesAreCutAtTheBound) {
  StartAs("mary");
  int told = 0;
  session_.set_on_input_cut([&] { ++told; });
  struct Case {
    std::string sentence;
    std::size_t kept;
  };
  const std::string two_byte = "\xC3\xA9";  // é
  const Case kCases[] = {
      {std::string(kMaxInputBytes, 'a'), kMaxInputBytes},
      {std::string(kMaxInputBytes + 1, 'a'), kMaxInputBytes},
      // 'a' then é over and over: the bound falls inside an é.
      {"a" +
           [&] {
             std::string text;
             while (text.size() < kMaxInputBytes) text += two_byte;
             return text;
           }(),
       kMaxInputBytes - 1},
  };
  int cuts = 0;
  for (const Case& c : kCases) {
    std::filesystem::remove(data_.PathOf(DataFile::kLog));
    session_.BeginSend();
    static_cast<void>(session_.Reply(c.sentence));
    if (c.sentence.size() > kMaxInputBytes) ++cuts;
    EXPECT_EQ(told, cuts);
    ASSERT_FALSE(session_.history().empty());
    const Utterance& kept = session_.history().back();  // no reply: no ERR
    EXPECT_EQ(kept.who, Utterance::Who::kUser);
    EXPECT_EQ(kept.text, c.sentence.substr(0, c.kept));
    EXPECT_EQ(Log().substr(0, Log().find(kStamp)),
              "QUESTION |" + c.sentence.substr(0, c.kept) + "|");
  }

  // A reply that echoes the sentence twice is logged cut at the bound too.
  data_.Write(DataFile::kBrain, "|*|>|You said |*| and |*|.|\r\n");
  std::filesystem::remove(data_.PathOf(DataFile::kLog));
  session_.BeginSend();
  const std::string reply = session_.Reply(std::string(kMaxInputBytes, 'b'));
  EXPECT_GT(reply.size(), 2 * kMaxInputBytes);
  const std::string log = Log();
  const std::size_t answer = log.find("ANSWSER |");
  ASSERT_NE(answer, std::string::npos);
  EXPECT_EQ(log.substr(answer, log.find(kStamp, answer) - answer),
            "ANSWSER |" + reply.substr(0, kMaxInputBytes) + "|");
}

// Each send: timer off at its start, the reply's verdict handed over to
// IdleAllowed, and after the output the timer on unless an answer is
// awaited.

TEST_F(ChatSessionTest, SendSwitchesTheTimerByTheReply) {
  struct Case {
    const char* sentence;
    const char* reply;
    bool awaiting;
    bool idle_allowed;
    bool on_after_output;
  };
  const Case kCases[] = {
      {"hello", "Hi.", false, true, true},
      {"ask", "Your age?", true, false, false},
      {"cont", "Your day?", true, true, true},
  };
  StartAs("mary");
  static_cast<void>(session_.Open());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sentence);
    state().awaiting_follow_up = false;
    idle_allowed() = !c.idle_allowed;
    timer_.on = true;
    session_.BeginSend();
    EXPECT_FALSE(timer_.on);
    EXPECT_EQ(session_.Reply(c.sentence), c.reply);
    EXPECT_EQ(session_.state().awaiting_follow_up, c.awaiting);
    EXPECT_EQ(session_.idle_allowed(), c.idle_allowed);
    session_.EndOutput();
    EXPECT_EQ(timer_.on, c.on_after_output);
  }
}

TEST_F(ChatSessionTest, IdleTickDrawsANewIntervalBeforeTheStarter) {
  StartAs("mary");
  timer_.on = true;
  random_ = ScriptedRandom({0.5});
  session_.BeginIdle();
  EXPECT_FALSE(timer_.on);
  EXPECT_EQ(timer_.interval, 15000);
  EXPECT_EQ(random_.draw_count, 1);
  EXPECT_EQ(session_.Starter(), "How was your day?");
  EXPECT_TRUE(session_.state().awaiting_follow_up);
  session_.EndOutput();
  EXPECT_FALSE(timer_.on);  // the starter awaits an answer on DAY
}

// One rule for every front end: blank means nothing but spaces.
TEST_F(ChatSessionTest, InputChangeRestartsTheCountdownOnlyWhenBlank) {
  struct Case {
    bool idle_allowed;
    const char* text;
    bool restarted;
  };
  const Case kCases[] = {
      {true, "", true},    {true, "   ", true}, {true, " a ", false},
      {true, "\t", false}, {false, "", false},  {false, "  ", false},
  };
  StartAs("mary");
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
    idle_allowed() = c.idle_allowed;
    timer_.on = true;
    timer_.restarts = 0;
    session_.InputChanged(c.text);
    EXPECT_EQ(timer_.on, c.restarted);
    EXPECT_EQ(timer_.restarts, c.restarted ? 1 : 0);  // a fresh countdown
  }
}

// Restoring looks at the awaited answer only, never at IdleAllowed.
TEST_F(ChatSessionTest, RestoreFollowsTheAwaitedAnswerAndMinimiseStops) {
  StartAs("mary");
  for (const bool awaiting : {false, true}) {
    for (const bool allowed : {false, true}) {
      state().awaiting_follow_up = awaiting;
      idle_allowed() = allowed;
      timer_.on = false;
      session_.Restored();
      EXPECT_EQ(timer_.on, !awaiting) << awaiting << allowed;
      session_.Minimised();
      EXPECT_FALSE(timer_.on);
    }
  }
}

TEST_F(ChatSessionTest, CloseStopsTheTimerSavesAndEndsTheRunInTheLog) {
  StartAs("mary");
  static_cast<void>(session_.Open());
  std::filesystem::remove(data_.PathOf(DataFile::kLog));
  const std::string edited =
      "|USER_NAME|>|Mary|\r\n|START|>|Edited by hand.|\r\n|HAND|>|x|\r\n";
  data_.Write(DataFile::kSpecials, edited);
  EXPECT_TRUE(session_.Close());
  EXPECT_FALSE(timer_.on);
  // Only this run's changes are saved, and they are: the hand edit stays.
  EXPECT_EQ(data_.Read(DataFile::kSpecials), edited);
  EXPECT_EQ(Log(), "LOGGED OUT" + std::string(kStamp) + "\r\n");
}

// An SPC.data that cannot be read (here a folder in its place, which holds
// even for root) is never replaced, every saving step says so, and the
// front end hears of it once, with the path and the reason.
// The run's conversation in order, kept by the steps themselves; empty texts
// (no opening line, an empty sentence) are not kept.
TEST_F(ChatSessionTest, HistoryKeepsWhatWasSaidInOrder) {
  using Who = Utterance::Who;
  struct Step {
    const char* what;  // "open", "idle" or a sentence to send
    std::vector<Utterance> added;
  };
  const Step kSteps[] = {
      {"open", {{Who::kOndri, "Hello Mary."}}},
      {"hello", {{Who::kUser, "hello"}, {Who::kOndri, "Hi."}}},
      {"idle", {{Who::kOndri, "How was your day?"}}},
      {"", {}},
      {"ask", {{Who::kUser, "ask"}, {Who::kOndri, "Your age?"}}},
  };
  int changes = 0;
  session_.set_on_history_changed([&] { ++changes; });
  StartAs("mary");
  EXPECT_TRUE(session_.history().empty());
  std::vector<Utterance> expected;
  int expected_changes = 0;
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    const std::string_view what = step.what;
    if (what == "open") {
      static_cast<void>(session_.Open());
    } else if (what == "idle") {
      session_.BeginIdle();
      static_cast<void>(session_.Starter());
    } else {
      // An empty sentence gets ERR, which is empty here too.
      session_.BeginSend();
      static_cast<void>(session_.Reply(what));
    }
    expected.insert(expected.end(), step.added.begin(), step.added.end());
    if (!step.added.empty()) ++expected_changes;
    EXPECT_EQ(session_.history(), expected);
    EXPECT_EQ(changes, expected_changes);
  }
}

TEST_F(ChatSessionTest, FailedSavesAreReportedOnce) {
  std::vector<std::string> told;
  session_.set_on_memory_problem(
      [&](std::string_view why) { told.emplace_back(why); });
  data_.Remove(DataFile::kSpecials);
  std::filesystem::create_directory(data_.PathOf(DataFile::kSpecials));
  EXPECT_FALSE(session_.Start());
  EXPECT_FALSE(engine_.health().memory_saved);
  EXPECT_FALSE(session_.LogIn("mary"));
  static_cast<void>(session_.Open());
  EXPECT_FALSE(session_.Close());
  EXPECT_TRUE(std::filesystem::is_directory(data_.PathOf(DataFile::kSpecials)));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(data_.PathOf(DataFile::kSpecials).string()),
            std::string::npos)
      << told[0];
  EXPECT_NE(told[0].find("not a regular file"), std::string::npos) << told[0];
}

// Regression: a log that could not be written was lost without a word.
TEST_F(ChatSessionTest, AFailedLogLineIsReportedOnce) {
  std::vector<std::string> told;
  session_.set_on_log_problem(
      [&](std::string_view why) { told.emplace_back(why); });
  std::filesystem::create_directory(data_.PathOf(DataFile::kLog));
  StartAs("mary");
  EXPECT_EQ(session_.Open(), "Hello Mary.");
  EXPECT_EQ(session_.Reply("hello"), "Hi.");
  EXPECT_FALSE(engine_.health().log_written);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(data_.PathOf(DataFile::kLog).string()),
            std::string::npos)
      << told[0];
}

// Regression: after a failed save the next rendering reloaded the old file,
// so the name just given was gone at once ("Hello, !").
TEST_F(ChatSessionTest, WhatCouldNotBeSavedIsStillKnown) {
  int told = 0;
  session_.set_on_memory_problem([&](std::string_view) { ++told; });
  bool disk_full = true;
  EngineTestPeer::Store(engine_).set_commit_hook(
      [&](RewriteStep step, const std::filesystem::path&) {
        return !(disk_full && step == RewriteStep::kWrite);
      });
  const std::string before = data_.Read(DataFile::kSpecials);
  ASSERT_TRUE(session_.Start());  // nothing to write yet
  EXPECT_FALSE(session_.LogIn("mary"));
  EXPECT_EQ(session_.Open(), "Hello Mary.");
  EXPECT_EQ(data_.Read(DataFile::kSpecials), before);
  EXPECT_EQ(told, 1);

  disk_full = false;  // space again: the next rendering saves it all
  EXPECT_EQ(session_.Reply("hello"), "Hi.");
  EXPECT_TRUE(engine_.health().memory_saved);
  EXPECT_EQ(data_.Read(DataFile::kSpecials),
            "|USER_NAME|>|Mary|\r\n|START|>|Hello |SPC:USER_NAME|.|\r\n");
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace ondri
