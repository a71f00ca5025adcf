#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/clauses.h"
#include "engine/pace.h"
#include "engine/renderer.h"
#include "engine/starters.h"
#include "engine/variety.h"
#include "engine/version.h"
#include "knowledge/conversation_log.h"
#include "knowledge/line_file.h"
#include "knowledge/phrase_tables.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

bool Expects(const ConversationState& state, std::string_view topic) {
  return std::find(state.expected.begin(), state.expected.end(), topic) !=
         state.expected.end();
}

std::string Framed(std::string_view keyword, std::string_view text) {
  std::string line;
  line.reserve(keyword.size() + text.size() + 1);
  line.append(keyword).append(text).push_back('|');
  return line;
}

// What the run works with while SPC.data cannot be read: a greeting and a
// fallback reply, so the conversation still opens and answers.
std::vector<SpecialVar> FallbackSpecials() {
  return {{"USER_NAME", ""},
          {"VERSION", std::string(kVersion)},
          {"START", "Hello, |SPC:USER_NAME|."},
          {"ERR", "Sorry, I did not follow that."}};
}

}  // namespace

Engine::Engine(DataFolder folder, Platform platform)
    : folder_(std::move(folder)),
      platform_(platform),
      store_(folder_.PathOf(DataFile::kSpecials), FallbackSpecials()),
      tables_(folder_) {}

bool Engine::InitEngine() {
  // A run killed while saving, or a refresh killed while copying, leaves
  // its temporary file behind.
  for (const DataFile file : kReadFiles) {
    RemoveStaleTemporaries(folder_.PathOf(file));
  }
  store_.LoadSpecials();
  store_.ApplyVersionRule(kVersion);
  const bool saved = store_.SaveSpecials();
  state_.awaiting_follow_up = false;
  state_.idle_allowed = true;
  platform_.timer.SetInterval(DrawIdleInterval(platform_.random));
  return saved;
}

bool Engine::ShutdownEngine() {
  const bool saved = store_.SaveSpecials();
  const bool logged_out = WriteLog("LOGGED OUT");
  const bool separated = WriteLog("");
  return saved && logged_out && separated;
}

std::string Engine::GetReply(std::string_view sentence) {
  platform_.timer.SwitchOff();
  Log(Framed("QUESTION |", sentence));
  std::vector<MatchedText> texts = {Matched(sentence)};
  // The parts of a sentence that holds several, when CLAUSES asks for them.
  const std::optional<ClauseRule> clauses =
      ParseClauseRule(StoredValue(kClausesSpecial));
  if (clauses && clauses->on()) {
    const std::vector<std::string_view> parts = CutClauses(sentence, *clauses);
    if (parts.size() > 1) {
      for (const std::string_view part : parts) texts.push_back(Matched(part));
    }
  }
  return ReplyCycle(sentence, std::move(texts), state_.mode());
}

Engine::MatchedText Engine::Matched(std::string_view sentence) {
  MatchedText text;
  text.cleaned = StripPunctuation(
      tables_.ApplyCaseFixes(tables_.ApplyConversions(sentence)));
  text.normalised = ToUpper(TrimSpaces(text.cleaned));
  return text;
}

BrainChoice Engine::ScanText(const MatchedText& text, FollowUpMode mode,
                             Captures& captures,
                             std::vector<EqualLine>* equals) {
  const DataFile brain = mode == FollowUpMode::kAwaiting
                             ? DataFile::kFollowUpBrain
                             : DataFile::kBrain;
  // Read whole every time and parsed again only when its bytes changed; one
  // that cannot be read is an empty one.
  KeptBrain& kept = brain == DataFile::kBrain ? brain_ : follow_up_brain_;
  if (kept.Refresh(folder_.PathOf(brain)) == ReadOutcome::kFailed) {
    captures.clear();
    if (equals != nullptr) equals->clear();
    return BrainChoice();
  }
  return kept.Scan(text.normalised, text.cleaned, mode, state_.expected,
                   platform_.random, captures, equals);
}

std::string Engine::ReplyCycle(std::string_view sentence,
                               std::vector<MatchedText> texts,
                               FollowUpMode mode) {
  const DataFile brain = mode == FollowUpMode::kAwaiting
                             ? DataFile::kFollowUpBrain
                             : DataFile::kBrain;
  const std::size_t variety = VarietyDepth(StoredValue(kVarietySpecial));
  std::vector<EqualLine> equals;
  BrainChoice choice =
      ScanText(texts[0], mode, captures_, variety > 0 ? &equals : nullptr);
  std::size_t answered = 0;
  // Each part is matched on its own, then one of them answers.
  if (texts.size() > 1) {
    std::vector<PartMatch> parts(texts.size());
    parts[0] = {std::move(choice), std::move(captures_), std::move(equals),
                texts[0].normalised};
    for (std::size_t i = 1; i < texts.size(); ++i) {
      PartMatch& part = parts[i];
      part.normalised = texts[i].normalised;
      part.choice = ScanText(texts[i], mode, part.captures,
                             variety > 0 ? &part.equals : nullptr);
    }
    answered = AnsweringPart(parts);
    choice = std::move(parts[answered].choice);
    captures_ = std::move(parts[answered].captures);
    equals = std::move(parts[answered].equals);
  }
  PassedOver passed_over;
  if (variety > 0 && choice.chosen) {
    passed_over = variety_.TakeEqualLine(variety, equals, platform_.random,
                                         choice, captures_);
  }

  std::string reply = RenderTemplate(std::string(choice.reply));
  bool retry = false;
  if (!choice.chosen) {
    reply = GetSpecial("ERR");
    retry = mode == FollowUpMode::kAwaiting && state_.awaiting_follow_up &&
            (Expects(state_, kRetryTopic) || Expects(state_, kContinueTopic));
  }
  if (trace_) {
    trace_(ReplyTrace{brain, choice, captures_, retry, std::string(sentence),
                      texts[answered].cleaned, texts[answered].normalised, mode,
                      state_.expected, variety, std::move(passed_over),
                      answered, texts.size() - 1});
  }
  // The retry is a whole cycle of its own on the ordinary brain; this cycle
  // leaves no trace of its own after it. It logs the sentence as matched
  // but matches it as this cycle did, so that its echoes keep the case the
  // user typed.
  if (retry) {
    platform_.timer.SwitchOff();
    const std::string matched = texts[0].normalised;
    Log(Framed("QUESTION |", matched));
    return ReplyCycle(matched, std::move(texts), FollowUpMode::kOrdinary);
  }

  bool idle_next = true;
  if (!choice.follow_up.empty()) {
    state_.awaiting_follow_up = true;
    state_.expected = SetExpectations(choice.follow_up);
    idle_next = false;
  } else {
    state_.awaiting_follow_up = false;
  }
  Log(Framed("ANSWSER |", reply));
  SwitchIdleTimerByFollowUp(idle_next);
  state_.idle_allowed_next = idle_next;
  return reply;
}

std::string Engine::GetStarter(std::size_t number) {
  std::string buffer;
  ReadWholeFile(folder_.PathOf(DataFile::kStarters), buffer);
  const std::vector<StarterEntry> starters = ParseStarters(buffer);
  const std::size_t count = starters.size() - 1;

  std::string result;
  if (count == 0) {
    result = kNoStarters;
    state_.awaiting_follow_up = false;
    state_.idle_allowed = true;
  } else {
    const std::size_t variety = VarietyDepth(StoredValue(kVarietySpecial));
    std::size_t k = 0;
    if (number > 0 && number <= count) {
      k = number;
    } else if (variety > 0) {
      k = variety_.DrawStarter(variety, starters, platform_.random);
    } else {
      platform_.random.Reseed();
      const double r = platform_.random.Draw();
      k = std::clamp<std::size_t>(
          static_cast<std::size_t>(std::floor(r * static_cast<double>(count))) +
              1,
          1, count);
    }
    const StarterEntry& entry = starters[k];
    result = RenderTemplate(std::string(entry.text));
    if (entry.has_follow_up) {
      state_.awaiting_follow_up = true;
      state_.idle_allowed = false;
      state_.expected = SetExpectations(entry.follow_up);
    } else {
      state_.awaiting_follow_up = false;
      state_.idle_allowed = true;
    }
  }
  Log(Framed("STARTER |", result));
  SwitchIdleTimerByFollowUp(state_.idle_allowed);
  return result;
}

void Engine::SwitchIdleTimerByFollowUp(bool& idle_flag) {
  if (!state_.awaiting_follow_up) {
    platform_.timer.SwitchOn();
    return;
  }
  platform_.timer.SwitchOff();
  // "*:CONT" keeps idle starters coming while the answer is awaited.
  if (Expects(state_, kContinueTopic)) {
    platform_.timer.SwitchOn();
    idle_flag = true;
  }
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

bool Engine::HasSpecial(std::string_view name) const {
  return store_.Find(name) != nullptr;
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
