#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/brain.h"
#include "engine/renderer.h"
#include "engine/reply_trace.h"
#include "engine/starters.h"
#include "engine/version.h"
#include "knowledge/conversation_log.h"
#include "knowledge/line_file.h"
#include "knowledge/phrase_tables.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

std::string Framed(std::string_view keyword, std::string_view text) {
  std::string line;
  line.reserve(keyword.size() + text.size() + 1);
  line.append(keyword).append(text).push_back('|');
  return line;
}

}  // namespace

Engine::Engine(DataFolder folder, EnginePlatform platform)
    : folder_(std::move(folder)),
      platform_(platform),
      store_(folder_.PathOf(DataFile::kSpecials)),
      tables_(folder_) {}

bool Engine::InitEngine() {
  // A run killed while saving leaves its temporary file behind.
  RemoveStaleTemporaries(folder_.PathOf(DataFile::kSpecials));
  store_.LoadSpecials();
  store_.ApplyVersionRule(kVersion);
  const bool saved = store_.SaveSpecials();
  state_.awaiting_follow_up = false;
  return saved;
}

bool Engine::ShutdownEngine() {
  const bool saved = store_.SaveSpecials();
  const bool logged_out = WriteLog("LOGGED OUT");
  const bool separated = WriteLog("");
  return saved && logged_out && separated;
}

std::string Engine::GetReply(std::string_view sentence) {
  return ReplyCycle(sentence, state_.mode());
}

std::string Engine::ReplyCycle(std::string_view sentence, FollowUpMode mode) {
  Log(Framed("QUESTION |", sentence));

  const std::string cleaned = StripPunctuation(
      tables_.ApplyCaseFixes(tables_.ApplyConversions(sentence)));
  const std::string normalised = ToUpper(TrimSpaces(cleaned));

  const DataFile brain = mode == FollowUpMode::kAwaiting
                             ? DataFile::kFollowUpBrain
                             : DataFile::kBrain;
  // Read in pieces, so that a large brain never sits in memory whole; one
  // that cannot be read is an empty one.
  LinePieceReader reader(folder_.PathOf(brain), brain_buffer_);
  BrainChoice choice = ScanBrain(
      [&reader](std::string_view& piece) { return reader.Next(piece); },
      normalised, cleaned, mode, state_.expected, platform_.random, captures_);
  if (reader.outcome() == ReadOutcome::kFailed) {
    choice = BrainChoice();
    captures_.clear();
  }

  std::string reply = RenderTemplate(std::string(choice.reply));
  bool retry = false;
  if (!choice.chosen) {
    reply = GetSpecial("ERR");
    retry = mode == FollowUpMode::kAwaiting && state_.awaiting_follow_up &&
            (state_.Expects(kRetryTopic) || state_.Expects(kContinueTopic));
  }
  if (trace_) {
    trace_(ReplyTrace{brain, choice, captures_, retry, std::string(sentence),
                      cleaned, normalised, mode, state_.expected});
  }
  // The retry is a whole cycle of its own on the ordinary brain; this cycle
  // leaves no trace of its own after it.
  if (retry) return ReplyCycle(normalised, FollowUpMode::kOrdinary);

  if (!choice.follow_up.empty()) {
    state_.awaiting_follow_up = true;
    state_.expected = SetExpectations(choice.follow_up);
  } else {
    state_.awaiting_follow_up = false;
  }
  // The log's keyword is "ANSWSER": the misspelling is kept on purpose, as
  // every log so far has it.
  Log(Framed("ANSWSER |", reply));
  return reply;
}

std::string Engine::GetStarter() {
  std::string buffer;
  ReadWholeFile(folder_.PathOf(DataFile::kStarters), buffer);
  const std::vector<StarterEntry> starters = ParseStarters(buffer);
  const std::size_t count = starters.size() - 1;

  std::string result;
  if (count == 0) {
    result = kNoStarters;
    state_.awaiting_follow_up = false;
  } else {
    platform_.random.Reseed();
    const double r = platform_.random.Draw();
    const std::size_t k = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::floor(r * static_cast<double>(count))) +
            1,
        1, count);
    const StarterEntry& entry = starters[k];
    result = RenderTemplate(std::string(entry.text));
    if (entry.has_follow_up) {
      state_.awaiting_follow_up = true;
      state_.expected = SetExpectations(entry.follow_up);
    } else {
      state_.awaiting_follow_up = false;
    }
  }
  Log(Framed("STARTER |", result));
  return result;
}

std::string Engine::GetSpecial(std::string_view name) {
  RenderContext context{tables_, store_, captures_};
  return ::ondri::GetSpecial(context, name);
}

std::string Engine::StoredValue(std::string_view name) const {
  const SpecialVar* record = store_.Find(name);
  return record ? record->value : std::string();
}

std::string Engine::RenderTemplate(std::string tmpl) {
  RenderContext context{tables_, store_, captures_};
  return ::ondri::RenderTemplate(context, tmpl);
}

bool Engine::SetSpecialTitled(std::string_view name, std::string_view value) {
  // The value is typed text: it must stay text when it is rendered.
  store_.SetValue(name, AsLiteralText(TitleCase(value)));
  return store_.SaveSpecials();
}

bool Engine::WriteLog(std::string_view text) {
  log_written_ = ::ondri::WriteLog(folder_.PathOf(DataFile::kLog), text,
                                   platform_.clock.TimeText(),
                                   platform_.clock.DateText(), &log_problem_);
  if (log_written_) log_problem_.clear();
  return log_written_;
}

void Engine::Log(std::string_view text) {
  // A failed append leaves the log as it was; log_written() tells of it.
  static_cast<void>(WriteLog(text));
}

}  // namespace ondri
