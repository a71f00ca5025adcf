// The brain scan on any brain file, with a fixed sentence, in both modes.
// The choice must name a real line of the file and report that line's
// fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/std_platform.h"
#include "fuzz/fuzz_support.h"
#include "knowledge/line_file.h"
#include "knowledge/text.h"

namespace {

using ondri::fuzz::Check;

// The non-empty line with the given number, as LineReader counts them.
bool LineAt(std::string_view brain, std::size_t number, std::string_view& out) {
  ondri::LineReader reader(brain);
  std::string_view line;
  while (reader.Next(line)) {
    if (reader.line_number() == number) {
      out = line;
      return true;
    }
    // Numbers only rise, so passing the wanted one means that no non-empty line has it.
    if (reader.line_number() > number) return false;
  }
  return false;
}

// Scans once, then checks the choice against the brain text itself: the chosen line is found again
// by number, cut again and matched again, and each result must agree with what the scan reported.
void ScanOnce(std::string_view brain, std::string_view cased,
              ondri::FollowUpMode mode,
              const std::vector<std::string>& expected) {
  const std::string normalised = ondri::ToUpper(ondri::TrimSpaces(cased));
  // A fixed seed turns Reseed() into a no-op, so a failing input draws the same numbers on replay.
  ondri::SharedRandom random(1);
  // Starts with a stale entry, so the check below can tell that a scan without a choice empties
  // the list.
  ondri::Captures captures = {"left over"};
  const ondri::BrainChoice choice = ondri::ScanBrain(
      brain, normalised, cased, mode, expected, random, captures);
  Check(choice.ties >= 1, "the tie counter starts at 1");
  if (!choice.chosen) {
    Check(captures.empty(), "no choice leaves no captures");
    Check(choice.reply.empty() && choice.follow_up.empty(),
          "no choice has no reply and no follow-up");
    return;
  }
  // Compared with zero rather than tested for being positive, because an exact match scores -1.
  Check(choice.score != 0, "a chosen line scored");
  std::string_view line;
  Check(LineAt(brain, choice.line_number, line),
        "the chosen line number names a line");
  ondri::BrainLine fields;
  Check(ondri::CutBrainLine(line, fields), "the chosen line has fields");
  Check(choice.reply == fields.reply, "the reply is the line's reply");
  Check(choice.follow_up == fields.follow_up,
        "the follow-up is the line's follow-up");
  if (mode == ondri::FollowUpMode::kAwaiting) {
    const std::string pattern = ondri::ToUpper(fields.pattern);
    // The topic is the text before the first bar; without a bar, find gives npos and substr takes
    // the whole pattern.
    const std::string topic = pattern.substr(0, pattern.find('|'));
    bool expected_topic = false;
    // Topics are compared whole, spaces included, so " AGE" does not accept "AGE".
    for (const std::string& e : expected) expected_topic |= e == topic;
    Check(expected_topic, "a follow-up choice is on an expected topic");
  }
  ondri::Captures again;
  // Uses the same sentence forms as the scan but an empty list, so captures left by a losing line
  // would show up as a difference.
  ondri::MatchPattern(normalised, ondri::ToUpper(fields.pattern), cased, again);
  Check(again == captures, "the captures are the chosen line's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view brain(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> expected = {"NAME", " AGE", "*"};
  // Covers a plain sentence, one with outer spaces to trim, and an empty one.
  for (std::string_view cased : {"my name is Bob", " hello ", ""}) {
    ScanOnce(brain, cased, ondri::FollowUpMode::kOrdinary, {});
    ScanOnce(brain, cased, ondri::FollowUpMode::kAwaiting, expected);
  }
  return 0;
}
