#include "tests/support/piped_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace ondri::testing {
namespace {

const std::filesystem::path kChild = ONDRI_TEST_CHILD;

TEST(PipedProgram, AnswersLineByLineAsEachIsWritten) {
  PipedProgram child(kChild, {"--echo-lines", "--exit", "4"});
  ASSERT_TRUE(child.started()) << child.start_error();

  // Each answer is read before the next line is written: an answer that
  // only came at the end would be a time-out here.
  EXPECT_TRUE(child.WriteLine("one"));
  EXPECT_EQ(child.ReadLine(5000), "got one");
  EXPECT_TRUE(child.WriteLine("two words"));
  EXPECT_EQ(child.ReadLine(5000), "got two words");
  EXPECT_EQ(child.Finish(), 4);
}

TEST(PipedProgram, ReadLineTimesOutWhenNoLineComes) {
  PipedProgram child(kChild, {"--echo-lines"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(child.ReadLine(200), std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(150));
  EXPECT_EQ(child.Finish(), 0);
}

TEST(PipedProgram, APartLineIsNotALine) {
  PipedProgram child(kChild, {"--out", "no end"});
  EXPECT_EQ(child.ReadLine(5000), std::nullopt);
  EXPECT_EQ(child.Finish(), 0);
}

TEST(PipedProgram, WritingToAProgramThatHasEndedFailsQuietly) {
  PipedProgram child(kChild, {"--exit", "0"});
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.ReadLine(5000), std::nullopt);  // its stdout has closed
  // Its stdin may close a moment after its stdout; until then lines still
  // go into the pipe (at most 40 kB here, less than a pipe holds).
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool wrote = true;
  while (wrote && std::chrono::steady_clock::now() < deadline) {
    wrote = child.WriteLine("anyone?");
    if (wrote) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(wrote);
  EXPECT_EQ(child.Finish(), 0);
}

TEST(PipedProgram, FinishKillsAProgramThatDoesNotEnd) {
  PipedProgram child(kChild, {"--sleep", "30000"});
  EXPECT_EQ(child.Finish(200), -1);
  EXPECT_EQ(child.Finish(), -1);  // already finished
}

TEST(PipedProgram, SaysWhyAProgramCannotBeStarted) {
  PipedProgram child("/nonexistent/ondri-program", {});
  EXPECT_FALSE(child.started());
  EXPECT_NE(child.start_error().find("/nonexistent/ondri-program"),
            std::string::npos);
  EXPECT_FALSE(child.WriteLine("x"));
  EXPECT_EQ(child.ReadLine(100), std::nullopt);
}

}  // namespace
}  // namespace ondri::testing
