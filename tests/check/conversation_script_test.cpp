/*
 * Runs ParseConversation over small scripts held in string literals and checks both halves of its
 * result, the steps and the problems. The first test sends each kind of line through one
 * well-formed script and compares the whole list of steps. The other two use faulty scripts: first
 * lines that cannot be read at all, then replies that come once too often. Line numbers count from
 * 1 and include comments and blank lines, so the expected numbers depend on the exact layout of
 * the literals.
 */
#include "tools/check/conversation_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace ondri::check {
namespace {

using Steps = std::vector<ConversationStep>;

TEST(ConversationScriptTest, EachLineKindGivesItsStep) {
  // The literal mixes CR LF and LF line ends, and neither may leave a trace in the texts of the
  // steps.
  const ConversationScript script =
      ParseConversation("f.conv",
                        "# opening\r\n"
                        "< Hello, *!\r\n"
                        "\r\n"
                        ">  two spaces keep one\r\n"
                        ">no space\r\n"
                        "<\r\n"
                        "   \t\r\n"
                        "/idle\r\n"
                        "< Nice weather?  \r\n"
                        "/name  Mary Ann \r\n"
                        "/restart\n"
                        ">\n"
                        "/idle   \n"
                        "/idle  How are you, *? \n");
  EXPECT_TRUE(script.problems.empty());
  EXPECT_EQ(script.steps, (Steps{
                              {StepKind::kExpect, 2, "Hello, *!"},
                              {StepKind::kSay, 4, " two spaces keep one"},
                              {StepKind::kSay, 5, "no space"},
                              {StepKind::kExpect, 6, ""},
                              {StepKind::kIdle, 8, ""},
                              {StepKind::kExpect, 9, "Nice weather?  "},
                              {StepKind::kName, 10, "Mary Ann"},
                              {StepKind::kRestart, 11, ""},
                              {StepKind::kSay, 12, ""},
                              {StepKind::kIdle, 13, ""},
                              {StepKind::kIdle, 14, "How are you, *?"},
                          }));
}

TEST(ConversationScriptTest, MalformedLinesAreErrorsAndGiveNoStep) {
  struct Case {
    const char* text;
    std::size_t line;
    const char* message;
  };
  // A sign counts only in the first column, which is why the indented ">" fails. A directive's
  // name must match whole, so "/idler" is not "/idle" with text after it.
  const Case kCases[] = {
      {"hello\n", 1,
       "\"hello\" is no conversation line: a line is \"> sentence\", \"< "
       "reply\", \"/idle\", \"/restart\", \"/name NAME\", a \"#\" comment or "
       "blank"},
      {"# fine\n  > indented\n", 2,
       "\"  > indented\" is no conversation line: a line is \"> sentence\", "
       "\"< reply\", \"/idle\", \"/restart\", \"/name NAME\", a \"#\" comment "
       "or blank"},
      {"/quit\n", 1,
       "unknown directive \"/quit\": the directives are /idle, /restart and "
       "/name NAME"},
      {"/idler\n", 1,
       "unknown directive \"/idler\": the directives are /idle, /restart and "
       "/name NAME"},
      {"/restart 2\n", 1, "\"/restart\" takes nothing after it"},
      {"/name\n", 1, "\"/name\" needs a name"},
      {"/name   \n", 1, "\"/name\" needs a name"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ConversationScript script = ParseConversation("d/f.conv", c.text);
    EXPECT_TRUE(script.steps.empty());
    ASSERT_EQ(script.problems.size(), 1u);
    EXPECT_EQ(script.problems[0],
              (Diagnostic{"d/f.conv", c.line, Severity::kError, c.message,
                          "conversation"}));
  }
}

// One expected reply an utterance: a second "<" is an error, and an
// utterance, a starter or a restart opens the next check.
TEST(ConversationScriptTest, ASecondReplyForOneUtteranceIsAnError) {
  struct Case {
    const char* text;
    std::vector<std::size_t> problem_lines;
  };
  const Case kCases[] = {
      {"< a\n< b\n", {2}},
      {"> x\n< a\n# between\n/name Bo\n< b\n", {5}},
      {"< a\n> x\n< b\n/idle\n< c\n/restart\n< d\n", {}},
      {"> x\n< a\n< b\n< c\n", {3, 4}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const ConversationScript script = ParseConversation("f", c.text);
    std::vector<std::size_t> lines;
    for (const Diagnostic& d : script.problems) lines.push_back(d.line);
    EXPECT_EQ(lines, c.problem_lines);
  }
  const ConversationScript script = ParseConversation("f", "> x\n< a\n< b\n");
  ASSERT_EQ(script.problems.size(), 1u);
  EXPECT_EQ(script.problems[0].message,
            "a second \"<\" for the utterance that line 2 already checks");
}

}  // namespace
}  // namespace ondri::check
