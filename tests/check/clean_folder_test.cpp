// A small folder that uses every kind of line the way it is meant to gives
// no findings at all.
#include <gtest/gtest.h>

#include "tests/check/check_fixture.h"
#include "tests/support/temp_data_folder.h"
#include "tools/check/check_folder.h"

namespace ondri::check {
namespace {

// The files lean on each other, so edit them together. HELLO leads to FEELING, whose second line
// leads to COLOUR, as the first starter does. SET:FAV_COLOUR needs its entry in SPC.data, or it
// would be an unknown special. The swaps run both ways: without |your|>|my| the entry for "my"
// would get the missing-reverse note, and even a note fails this test, because the expected list
// is empty. In *_1:P1 and *_2:P1:L the swap code stands before the case code, the order in which
// both can act.
TEST(CleanFolderTest, GivesNoFindings) {
  ExpectFindings({{
      "clean",
      {
          {DataFile::kBrain,
           "|HELLO|>|Hello, |SPC:USER_NAME:HF|! How are you?|>|FEELING,*|\r\n"
           "|HELLO|>|Hi there! How are you doing?|>|FEELING,*|\r\n"
           "|MY NAME IS |*|>|SET:USER_NAME:HFC|Nice to meet you, "
           "|SPC:USER_NAME|!|\r\n"
           "|*| AND |*|>||*_1:P1| and |*_2:P1:L|?|\r\n"
           "|I DO NOT KNOW|>|Nor do I.|\r\n"
           "|*|>|Tell me more.|>|*:CONT|\r\n"},
          {DataFile::kFollowUpBrain,
           "FEELING|*|GOOD|*|>|Glad to hear it!|\r\n"
           "FEELING|*|>|I see. What is your favourite colour?|>|COLOUR|\r\n"
           "COLOUR|*|>|SET:FAV_COLOUR:L||SPC:FAV_COLOUR:HF|! Lovely.|\r\n"
           "COLOUR|AND YOU|>|Blue. And yours?|>|COLOUR,*|\r\n"},
          {DataFile::kConversions, "|dont|>|do not|\r\n|im|>|i am|\r\n"},
          {DataFile::kCaseFixes, "|i|>|I|\r\n|ondri|>|Ondri|\r\n"},
          {DataFile::kSwap1,
           "|i|>|you|\r\n|you|>|I|\r\n|my|>|your|\r\n"
           "|your|>|my|\r\n|#1|>|1|\r\n"},
          {DataFile::kSwap2, "|i|>|he|\r\n|he|>|I|\r\n"},
          {DataFile::kSwapF, "|he|>|she|\r\n|she|>|he|\r\n"},
          {DataFile::kSpecials,
           "|USER_NAME|>||\r\n|VERSION|>|1.0|\r\n"
           "|START|>|Hello, |SPC:USER_NAME|!|\r\n|ERR|>|Pardon?|\r\n"
           "|FAV_COLOUR|>||\r\n"},
          {DataFile::kStarters,
           "|What is your favourite colour?|>|COLOUR|\r\n|Still "
           "there?|>||\r\n"},
      },
      {},
  }});
}

}  // namespace
}  // namespace ondri::check
