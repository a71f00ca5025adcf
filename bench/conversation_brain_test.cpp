// The conversation the reply figures hold: the sentences reach the brain
// scan in their listed normalised form with the shipped tables, and the
// conversation mix of MakeBrain answers each of them with a line of its own
// rather than the lone wildcard.
#include <gtest/gtest.h>

#include <string>

#include "bench/figures_conversation.h"
#include "bench/figures_folder.h"
#include "bench/sample_knowledge.h"
#include "engine/brain.h"
#include "engine/std_platform.h"

namespace ondri::bench {
namespace {

TEST(ConversationSentencesTest, NormaliseAsListedWithTheShippedTables) {
  figures::FiguresFolder folder;
  std::string brain;
  for (const TypedSentence& s : kConversationSentences) {
    brain.append("|").append(s.normalised).append("|>|").append(s.typed);
    brain.append("|\r\n");
  }
  folder.Write(DataFile::kBrain, brain);
  figures::Conversation chat(folder.folder());
  chat.Open();
  for (const TypedSentence& s : kConversationSentences) {
    chat.AwaitNothing();
    EXPECT_EQ(chat.Send(s.typed), s.typed) << s.normalised;
  }
}

TEST(ConversationBrainTest, AnswersEverySentenceWithALineOfItsOwn) {
  const std::string brain = MakeBrain(1000, BrainMix::kConversation);
  SharedRandom random(7);
  Captures captures;
  for (std::size_t i = 0; i < std::size(kConversationSentences); ++i) {
    const TypedSentence& s = kConversationSentences[i];
    const BrainChoice choice =
        ScanBrain(brain, s.normalised, s.normalised, FollowUpMode::kOrdinary,
                  {}, random, captures);
    ASSERT_TRUE(choice.chosen) << s.normalised;
    // The second and the fourth have exact lines; the others a wildcard
    // line with more literal text than the lone wildcard's score of 1.
    if (i % 2 == 1) {
      EXPECT_EQ(choice.score, kExact) << s.normalised;
    } else {
      EXPECT_GT(choice.score, 1) << s.normalised;
      EXPECT_FALSE(captures.empty());
    }
  }
}

TEST(ConversationBrainTest, EndsWithTheLoneWildcard) {
  const std::string brain = MakeBrain(100, BrainMix::kConversation);
  EXPECT_TRUE(brain.ends_with("\r\n|*|>|I see. Tell me more.|\r\n"));
}

}  // namespace
}  // namespace ondri::bench
