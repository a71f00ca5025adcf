/*
 * Checks RunProgram against a small helper program that carries out its arguments in order. The
 * tests cover what reaches the child (arguments, input, environment), what comes back (both
 * outputs, exit status, signal), and the cases where a run could stall, overrun its time or fail
 * to start. Timeouts are short where a kill is expected and long where the run should end by
 * itself.
 */
#include "tests/support/run_program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/lines.h"
#include "tests/support/temp_dir.h"

namespace ondri::testing {
namespace {

const std::filesystem::path kChild = ONDRI_TEST_CHILD;

// The child prints each later argument on its own line, so the lines must equal the list. The
// empty string must come back as an empty line, and "--exit" as text, not as an action.
TEST(RunProgram, EveryArgumentArrivesAsGiven) {
  // What a shell would split, expand, redirect or unquote.
  const std::vector<std::string> odd = {
      "two words",   "it's", "\"quoted\"", "$HOME", "a;b", "x > y",
      "back\\slash", "",     "*",          "`id`",  "-",   "--exit"};
  std::vector<std::string> args = {"--echo-args"};
  args.insert(args.end(), odd.begin(), odd.end());

  const RunResult run = RunProgram(kChild, args);

  EXPECT_EQ(run.start_error, "");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(Lines(run.out), odd);
}

// The quotes, spaces and $(here) in the file name would be changed or split if a shell saw the
// path.
TEST(RunProgram, RunsAProgramWhosePathHasQuotesAndSpaces) {
  TempDir dir;
  const std::filesystem::path program =
      dir.Copy(kChild, "it's a \"program\" $(here)");

  const RunResult run = RunProgram(program, {"--out", "ran"});

  EXPECT_EQ(run.start_error, "");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "ran");
}

TEST(RunProgram, GivesInputAndKeepsOutputErrorAndStatusApart) {
  const RunResult run =
      RunProgram(kChild, {"--err", "warning\n", "--cat", "--exit", "3"},
                 std::string_view("line one\r\nline\0two\n", 19));

  EXPECT_EQ(run.exit_status, 3);
  EXPECT_EQ(run.signal, 0);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.out, std::string("line one\r\nline\0two\n", 19));
  EXPECT_EQ(run.err, "warning\n");
}

TEST(RunProgram, EnvironmentChangesApplyToTheProgramOnly) {
  ::setenv("ONDRI_TEST_KEPT", "kept", 1);
  ::setenv("ONDRI_TEST_GONE", "here", 1);
  ::setenv("ONDRI_TEST_CHANGED", "old", 1);
  const std::vector<std::string> args = {
      "--env", "ONDRI_TEST_KEPT",    "--env", "ONDRI_TEST_GONE",
      "--env", "ONDRI_TEST_CHANGED", "--env", "ONDRI_TEST_NEW"};
  // nullopt removes a variable, while "" would set it empty. ONDRI_TEST_NEW is listed twice to
  // show that the later entry wins, and "new=value" that a value may hold "=".
  const EnvChanges changes = {{"ONDRI_TEST_GONE", std::nullopt},
                              {"ONDRI_TEST_CHANGED", "new=value"},
                              {"ONDRI_TEST_NEW", ""},
                              {"ONDRI_TEST_NEW", "last"}};

  const RunResult changed = RunProgram(kChild, args, "", changes);
  // This run must come before the unsetenv calls: it shows that the test's own environment still
  // has the old values after the changed run.
  const RunResult plain = RunProgram(kChild, args);
  ::unsetenv("ONDRI_TEST_KEPT");
  ::unsetenv("ONDRI_TEST_GONE");
  ::unsetenv("ONDRI_TEST_CHANGED");

  EXPECT_EQ(changed.exit_status, 0) << changed.err;
  EXPECT_EQ(Lines(changed.out),
            (std::vector<std::string>{"kept", "unset", "new=value", "last"}));
  EXPECT_EQ(Lines(plain.out),
            (std::vector<std::string>{"kept", "here", "old", "unset"}));
}

// No input is given here, yet stdin must still be a regular file, not the test's own stdin.
TEST(RunProgram, StdinIsAFile) {
  EXPECT_EQ(RunProgram(kChild, {"--stdin-kind"}).out, "file");
}

// The child writes 1000 bytes to each stream in turn, far more in total than a pipe holds by
// default, so it finishes only if both are drained together.
TEST(RunProgram, ReadsMuchOutputOnBothStreamsWithoutStalling) {
  const RunResult run = RunProgram(kChild, {"--big", "1000000"}, "", 20000);

  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, std::string(1000000, 'o'));
  EXPECT_EQ(run.err, std::string(1000000, 'e'));
}

// The child exits without reading any of the 1048576 bytes. Through a pipe, writing them would
// block or fail.
TEST(RunProgram, InputLeftUnreadDoesNotStallTheRun) {
  const RunResult run =
      RunProgram(kChild, {"--exit", "0"}, std::string(1 << 20, 'x'), 20000);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
}

TEST(RunProgram, KillsAProgramThatRunsPastTheTimeout) {
  const auto start = std::chrono::steady_clock::now();
  const RunResult run =
      RunProgram(kChild, {"--out", "begun", "--sleep", "30000"}, "", 300);

  // Far below the child's 30 s sleep, so passing means it was killed and not waited out, with room
  // for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.exit_status, -1);
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_EQ(run.out, "begun");
}

// Here reading ends early because both pipes close, so the kill must come from the wait that
// follows and not from the read deadline.
TEST(RunProgram, KillsAProgramThatClosesItsOutputsButGoesOn) {
  const RunResult run =
      RunProgram(kChild, {"--close-outputs", "--sleep", "30000"}, "", 300);
  EXPECT_TRUE(run.timed_out);
  EXPECT_EQ(run.signal, SIGKILL);
}

// The signal ends the child before it gets to "--exit", so there is no exit code to report.
TEST(RunProgram, ReportsTheSignalThatEndedTheProgram) {
  const RunResult run = RunProgram(kChild, {"--terminate", "--exit", "0"});
  EXPECT_EQ(run.exit_status, -1);
  EXPECT_EQ(run.signal, SIGTERM);
  EXPECT_FALSE(run.timed_out);
}

TEST(RunProgram, SaysWhyAProgramCannotBeStarted) {
  TempDir dir;
  const RunResult run = RunProgram(dir / "no such program", {});
  EXPECT_NE(run.start_error.find("no such program"), std::string::npos)
      << run.start_error;
  // The status keeps its initial -1, as no child ever ran.
  EXPECT_EQ(run.exit_status, -1);
}

}  // namespace
}  // namespace ondri::testing
