#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/brain.h"
#include "engine/clauses.h"
#include "engine/kept_brain.h"
#include "engine/renderer.h"
#include "engine/reply_trace.h"
#include "engine/starters.h"
#include "engine/variety.h"
#include "engine/version.h"
#include "knowledge/conversation_log.h"
#include "knowledge/line_file.h"
#include "knowledge/phrase_tables.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

std::string Framed(std::string_view keyword, std::string_view text) {
  // A reply can echo the whole sentence and more: the log keeps a bounded
  // part of it.
  text = CutAtCharacter(text, kMaxInputBytes);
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

Engine::Engine(DataFolder folder, EnginePlatform platform)
    : folder_(std::move(folder)),
      platform_(platform),
      store_(folder_.PathOf(DataFile::kSpecials), FallbackSpecials()),
      tables_(folder_),
      brain_(std::make_unique<KeptBrain>()),
      follow_up_brain_(std::make_unique<KeptBrain>()),
      variety_(std::make_unique<Variety>()) {}

Engine::~Engine() = default;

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
  return saved;
}

bool Engine::ShutdownEngine() {
  // Each result is kept in its own variable so that a failed save does not keep the two log lines
  // from being written.
  const bool saved = store_.SaveSpecials();
  const bool logged_out = WriteLog("LOGGED OUT");
  const bool separated = WriteLog("");
  return saved && logged_out && separated;
}

std::string Engine::GetReply(std::string_view sentence) {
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

KeptBrain* Engine::ReadBrain(FollowUpMode mode) {
  const DataFile brain = mode == FollowUpMode::kAwaiting
                             ? DataFile::kFollowUpBrain
                             : DataFile::kBrain;
  KeptBrain& kept = brain == DataFile::kBrain ? *brain_ : *follow_up_brain_;
  if (kept.Refresh(folder_.PathOf(brain)) == ReadOutcome::kFailed) {
    return nullptr;
  }
  return &kept;
}

BrainChoice Engine::ScanText(KeptBrain* kept, const MatchedText& text,
                             FollowUpMode mode, Captures& captures,
                             std::vector<EqualLine>* equals) {
  if (kept == nullptr) {
    captures.clear();
    if (equals != nullptr) equals->clear();
    return BrainChoice();
  }
  return kept->Scan(text.normalised, text.cleaned, mode, state_.expected,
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
  // Read once for the cycle: the whole sentence and its parts see the same
  // bytes.
  KeptBrain* const kept = ReadBrain(mode);
  BrainChoice choice = ScanText(kept, texts[0], mode, captures_,
                                variety > 0 ? &equals : nullptr);
  std::size_t answered = 0;
  // Each part is matched on its own, then one of them answers.
  if (texts.size() > 1) {
    std::vector<PartMatch> parts(texts.size());
    parts[0] = {std::move(choice), std::move(captures_), std::move(equals),
                texts[0].normalised};
    for (std::size_t i = 1; i < texts.size(); ++i) {
      PartMatch& part = parts[i];
      part.normalised = texts[i].normalised;
      part.choice = ScanText(kept, texts[i], mode, part.captures,
                             variety > 0 ? &part.equals : nullptr);
    }
    answered = AnsweringPart(parts);
    choice = std::move(parts[answered].choice);
    captures_ = std::move(parts[answered].captures);
    equals = std::move(parts[answered].equals);
  }
  PassedOver passed_over;
  if (variety > 0 && choice.chosen) {
    passed_over = variety_->TakeEqualLine(variety, equals, platform_.random,
                                          choice, captures_);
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
                      texts[answered].cleaned, texts[answered].normalised, mode,
                      state_.expected, variety, std::move(passed_over),
                      answered, texts.size() - 1});
  }
  // The retry is a whole cycle of its own on the ordinary brain; this cycle
  // leaves no trace of its own after it. It logs the sentence as matched
  // but matches it as this cycle did, so that its echoes keep the case the
  // user typed.
  if (retry) {
    const std::string matched = texts[0].normalised;
    Log(Framed("QUESTION |", matched));
    return ReplyCycle(matched, std::move(texts), FollowUpMode::kOrdinary);
  }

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

std::string Engine::GetStarter(std::size_t number) {
  std::string buffer;
  ReadWholeFile(folder_.PathOf(DataFile::kStarters), buffer);
  const std::vector<StarterEntry> starters = ParseStarters(buffer);
  const std::size_t count = starters.size() - 1;

  std::string result;
  if (count == 0) {
    result = kNoStarters;
    state_.awaiting_follow_up = false;
  } else {
    const std::size_t variety = VarietyDepth(StoredValue(kVarietySpecial));
    std::size_t k = 0;
    if (number > 0 && number <= count) {
      k = number;
      if (variety > 0) variety_->RememberStarter(starters[k].text, variety);
    } else {
      platform_.random.Reseed();
      const double r = platform_.random.Draw();
      k = std::clamp<std::size_t>(
          static_cast<std::size_t>(std::floor(r * static_cast<double>(count))) +
              1,
          1, count);
      if (variety > 0) {
        k = variety_->KeepOrRedrawStarter(variety, starters, k,
                                          platform_.random);
      }
    }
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
  // The leading :: picks the free function; a bare name would find this member instead.
  return ::ondri::GetSpecial(context, name);
}

std::string Engine::StoredValue(std::string_view name) const {
  const SpecialVar* record = store_.Find(name);
  return record ? record->value : std::string();
}

std::string Engine::RenderTemplate(std::string tmpl) {
  RenderContext context{tables_, store_, captures_};
  return ::ondri::RenderTemplate(context, std::move(tmpl));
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
  // Drops the reason of an earlier failure, so log_problem_ speaks only of the latest append.
  if (log_written_) log_problem_.clear();
  return log_written_;
}

void Engine::Log(std::string_view text) {
  // A failed append leaves the log as it was; health() tells of it.
  static_cast<void>(WriteLog(text));
}

}  // namespace ondri
