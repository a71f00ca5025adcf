// Checks that the shipped knowledge in data/ holds together: every file is
// CR LF UTF-8 without empty or malformed lines, every name and topic a
// template or follow-up uses exists, no conversion hides a word the brain
// needs, and no table entry can grow a text without end.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/brain.h"
#include "engine/starters.h"
#include "knowledge/data_folder.h"
#include "knowledge/line_file.h"
#include "knowledge/phrase_table.h"
#include "knowledge/special_store.h"
#include "knowledge/text.h"

namespace ondri {
namespace {

const std::filesystem::path kDataDir = ONDRI_DATA_DIR;

std::string ReadFile(DataFile file) {
  std::string buffer;
  EXPECT_TRUE(ReadWholeFile(kDataDir / FileName(file), buffer))
      << FileName(file);
  return buffer;
}

std::vector<std::string> Lines(DataFile file) {
  const std::string buffer = ReadFile(file);
  std::vector<std::string> lines;
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

// A brain line with its file and line number, for messages.
struct Brain {
  DataFile file;
  std::size_t number;
  std::string line;
  std::string pattern;  // trimmed and upper-cased, topic included
  std::string reply;
  std::string follow_up;
};

std::vector<Brain> BrainLines(DataFile file) {
  std::vector<Brain> out;
  const std::vector<std::string> lines = Lines(file);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    BrainLine cut;
    if (!CutBrainLine(lines[i], cut)) {
      ADD_FAILURE() << FileName(file) << " line " << i + 1 << " has no \">\"";
      continue;
    }
    out.push_back({file, i + 1, lines[i], ToUpper(cut.pattern),
                   std::string(cut.reply), std::string(cut.follow_up)});
  }
  return out;
}

std::vector<Brain> AllBrainLines() {
  std::vector<Brain> all = BrainLines(DataFile::kBrain);
  for (Brain& b : BrainLines(DataFile::kFollowUpBrain)) all.push_back(b);
  return all;
}

// `text` with a space on each side, so that whole words stand between
// spaces. Built by appending: GCC 12 at -O3 reports a false -Wrestrict on
// " " + std::string(...).
std::string Padded(std::string_view text) {
  std::string padded;
  padded.reserve(text.size() + 2);
  padded.append(1, ' ').append(text).append(1, ' ');
  return padded;
}

std::string Where(const Brain& b) {
  return std::string(FileName(b.file)) + " line " + std::to_string(b.number) +
         ": " + b.line;
}

std::string_view TopicOf(std::string_view pattern) {
  return pattern.substr(0, pattern.find('|'));
}

// The inner pieces of a pattern: between its first and its last bar.
std::vector<std::string_view> InnerPieces(std::string_view pattern) {
  std::vector<std::string_view> pieces = Split(pattern, '|');
  if (pieces.size() < 3) return {};
  return {pieces.begin() + 1, pieces.end() - 1};
}

// How many capture entries after entry 0 a pattern fills when it matches.
std::size_t WildcardPositions(std::string_view pattern) {
  const std::vector<std::string_view> pieces = InnerPieces(pattern);
  // Segments: runs of literal pieces and runs of "*" pieces.
  std::vector<std::size_t> stars;  // per segment: 0 literal, n = n stars
  for (std::string_view piece : pieces) {
    const std::size_t star = piece == "*" ? 1 : 0;
    if (!stars.empty() && (stars.back() > 0) == (star > 0)) {
      stars.back() += star;
    } else {
      stars.push_back(star);
    }
  }
  const auto is_star = [&](std::size_t i) { return stars[i] == 1; };
  if (stars.size() == 1) return 0;  // lone wildcard or exact
  if (stars.size() == 2) return 1;  // prefix or suffix
  if (stars.size() == 3 && is_star(0) && is_star(2)) return 2;  // infix
  if (stars.size() == 3 && is_star(1)) return 1;                // bracket
  // General walk: one position between two literals, plus the ends.
  std::size_t literals = 0;
  for (std::string_view piece : pieces) literals += piece != "*";
  const std::size_t between = literals == 1 ? 1 : literals - 1;
  return between + (pieces.front() == "*") + (pieces.back() == "*");
}

// The inner segments of a template that insert or assign.
std::vector<std::string_view> CodeSegments(std::string_view tmpl) {
  std::vector<std::string_view> out;
  const std::vector<std::string_view> pieces = Split(tmpl, '|');
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    const std::string_view s = pieces[i];
    if (s.starts_with("*") || s.starts_with("SPC:") || s.starts_with("SET:") ||
        s.starts_with("SET_")) {
      out.push_back(s);
    }
  }
  return out;
}

std::set<std::string> SpecialNames() {
  std::set<std::string> names;
  for (const std::string& line : Lines(DataFile::kSpecials)) {
    const auto record = ParseSpecialLine(line);
    if (record) names.insert(record->name);
  }
  return names;
}

// Every template the program renders: replies, starters, special values.
std::vector<std::pair<std::string, std::string>> AllTemplates() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Brain& b : AllBrainLines()) out.emplace_back(Where(b), b.reply);
  const std::vector<StarterEntry> starters =
      ParseStarters(ReadFile(DataFile::kStarters));
  for (std::size_t i = 1; i < starters.size(); ++i) {
    out.emplace_back("STR.data entry " + std::to_string(i), starters[i].text);
  }
  for (const std::string& line : Lines(DataFile::kSpecials)) {
    const auto record = ParseSpecialLine(line);
    if (record) out.emplace_back("SPC.data " + record->name, record->value);
  }
  return out;
}

bool IsEngineTopic(std::string_view topic) {
  return topic == kRetryTopic || topic == kContinueTopic;
}

// Follow-up fields with where they come from: brain lines and starters.
std::vector<std::pair<std::string, std::string>> AllFollowUps() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Brain& b : AllBrainLines()) {
    if (!b.follow_up.empty()) out.emplace_back(Where(b), b.follow_up);
  }
  const std::vector<StarterEntry> starters =
      ParseStarters(ReadFile(DataFile::kStarters));
  for (std::size_t i = 1; i < starters.size(); ++i) {
    if (starters[i].has_follow_up) {
      out.emplace_back("STR.data entry " + std::to_string(i),
                       starters[i].follow_up);
    }
  }
  return out;
}

std::set<std::string> AnswerTopics() {
  std::set<std::string> topics;
  for (const Brain& b : BrainLines(DataFile::kFollowUpBrain)) {
    topics.emplace(TopicOf(b.pattern));
  }
  return topics;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    if (c < 0x80) {
      extra = 0;
    } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
    } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    if (extra > 0 && i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += extra + 1;
  }
  return true;
}

constexpr std::array<DataFile, 5> kPhraseTables = {
    DataFile::kConversions, DataFile::kCaseFixes, DataFile::kSwap1,
    DataFile::kSwap2, DataFile::kSwapF};

TEST(ShippedData, HoldsTheNineFilesAndNoLog) {
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
    present.insert(entry.path().filename().string());
  }
  std::set<std::string> wanted;
  for (DataFile file : kReadFiles) wanted.emplace(FileName(file));
  EXPECT_EQ(present, wanted);
}

TEST(ShippedData, EveryFileIsCrLfUtf8WithoutEmptyLines) {
  for (DataFile file : kReadFiles) {
    SCOPED_TRACE(FileName(file));
    const std::string buffer = ReadFile(file);
    ASSERT_FALSE(buffer.empty());
    EXPECT_TRUE(IsValidUtf8(buffer));
    EXPECT_TRUE(buffer.ends_with("\r\n"));
    EXPECT_FALSE(buffer.starts_with("\r\n"));
    EXPECT_EQ(buffer.find("\r\n\r\n"), std::string::npos) << "empty line";
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      if (buffer[i] == '\n') {
        ASSERT_TRUE(i > 0 && buffer[i - 1] == '\r') << "lone LF at byte " << i;
      }
      if (buffer[i] == '\r') {
        ASSERT_TRUE(i + 1 < buffer.size() && buffer[i + 1] == '\n')
            << "lone CR at byte " << i;
      }
    }
    for (const std::string& line : Lines(file)) {
      EXPECT_EQ(TrimSpaces(line), line) << "spaces at the ends: " << line;
      EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
  }
}

TEST(ShippedData, EveryLineIsWellFormed) {
  for (const Brain& b : AllBrainLines()) {
    SCOPED_TRACE(Where(b));
    EXPECT_EQ(TopicOf(b.pattern).empty(), b.file == DataFile::kBrain)
        << "BRN.data patterns start with a bar, JNT.data ones with a topic";
    EXPECT_GE(InnerPieces(b.pattern).size(), 1u) << "pattern needs two bars";
    EXPECT_TRUE(b.reply.size() >= 2 && b.reply.starts_with('|') &&
                b.reply.ends_with('|'));
    EXPECT_LE(CountPieces(b.line, '>'), 3u);
    if (!b.follow_up.empty()) {
      EXPECT_FALSE(SetExpectations(b.follow_up).empty())
          << "a follow-up without topics waits for nothing";
    }
  }
  for (DataFile file : kPhraseTables) {
    SCOPED_TRACE(FileName(file));
    const std::vector<PhraseEntry> entries = ParsePhraseTable(ReadFile(file));
    EXPECT_EQ(entries.size(), Lines(file).size());
    for (const PhraseEntry& e : entries) EXPECT_FALSE(e.phrase.empty());
  }
  for (const std::string& line : Lines(DataFile::kSpecials)) {
    EXPECT_TRUE(ParseSpecialLine(line).has_value()) << line;
  }
  const std::vector<std::string> starter_lines = Lines(DataFile::kStarters);
  EXPECT_GE(starter_lines.size(), 50u);
  const std::vector<StarterEntry> starters =
      ParseStarters(ReadFile(DataFile::kStarters));
  ASSERT_EQ(starters.size(), starter_lines.size() + 1);
  for (std::size_t i = 1; i < starters.size(); ++i) {
    EXPECT_NE(starter_lines[i - 1].find('>'), std::string::npos);
    EXPECT_TRUE(starters[i].text.size() >= 2 &&
                starters[i].text.starts_with('|') &&
                starters[i].text.ends_with('|'))
        << starter_lines[i - 1];
  }
  EXPECT_GE(Lines(DataFile::kBrain).size(), 600u);
}

TEST(ShippedData, EverySpecialNameUsedExists) {
  const std::set<std::string> names = SpecialNames();
  for (const char* needed : {"USER_NAME", "VERSION", "START", "ERR"}) {
    EXPECT_TRUE(names.contains(needed)) << needed;
  }
  for (const auto& [where, tmpl] : AllTemplates()) {
    for (std::string_view segment : CodeSegments(tmpl)) {
      if (segment.starts_with("*")) continue;
      const std::string name = ToUpper(PieceAt(segment, ':', 1));
      EXPECT_TRUE(names.contains(name)) << where << ": " << segment;
    }
  }
}

TEST(ShippedData, ModifierCodesAndCaptureIndexesAreValid) {
  const std::set<std::string_view> codes = {"P1", "P2", "PF",  "H",  "HF",
                                            "L",  "HC", "HFC", "LC", "C"};
  for (const Brain& b : AllBrainLines()) {
    SCOPED_TRACE(Where(b));
    const std::size_t wildcards = WildcardPositions(b.pattern);
    for (std::string_view segment : CodeSegments(b.reply)) {
      const std::vector<std::string_view> elements = Split(segment, ':');
      // Codes follow "*" or "*_n", or the name of SPC:/SET:/SET_n:.
      const std::size_t first_code = segment.starts_with("*") ? 1 : 2;
      for (std::size_t i = first_code; i < elements.size(); ++i) {
        EXPECT_TRUE(codes.contains(elements[i])) << segment;
      }
      std::size_t index = 0;
      if (segment.starts_with("*_")) index = segment[2] - '0';
      if (segment.starts_with("SET_")) index = segment[4] - '0';
      EXPECT_LE(index, 9u) << segment;
      EXPECT_LE(index, wildcards) << segment << " names a missing capture";
      // An exact pattern captures nothing: storing from it writes empty text.
      if (segment.starts_with("SET")) {
        EXPECT_NE(InnerPieces(b.pattern).size(), 1u) << segment;
      }
    }
  }
}

// An answer line that catches whatever the user says must not write it into
// Ondri's memory: only sentences shaped like an answer (a marked word, "it
// is ...", "his name is ...") may be stored.
TEST(ShippedData, NoAnswerLineThatStartsWithAWildcardStores) {
  for (const Brain& b : BrainLines(DataFile::kFollowUpBrain)) {
    const std::vector<std::string_view> pieces = InnerPieces(b.pattern);
    if (pieces.empty() || pieces.front() != "*") continue;
    for (std::string_view segment : CodeSegments(b.reply)) {
      EXPECT_FALSE(segment.starts_with("SET")) << Where(b);
    }
  }
}

// Swap codes take off the marks CNV.data puts on words it knows ("c~green"),
// and a retried sentence arrives upper-cased: every echo of the user's words
// names a swap table and a case code, every remembered value a swap table.
TEST(ShippedData, EveryEchoAndRememberedValuePassesASwapTable) {
  const std::set<std::string_view> swaps = {"P1", "P2", "PF"};
  const std::set<std::string_view> cases = {"H",  "HF", "L", "HC",
                                            "HFC", "LC", "C"};
  for (const auto& [where, tmpl] : AllTemplates()) {
    for (std::string_view segment : CodeSegments(tmpl)) {
      const std::vector<std::string_view> elements = Split(segment, ':');
      bool swap = false;
      bool cased = false;
      for (std::string_view e : elements) {
        swap = swap || swaps.contains(e);
        cased = cased || cases.contains(e);
      }
      if (segment.starts_with("*")) {
        EXPECT_TRUE(swap && cased) << where << ": " << segment;
      } else if (segment.starts_with("SPC:")) {
        const std::string name = ToUpper(elements[1]);
        if (name == "VERSION") continue;
        EXPECT_TRUE(swap) << where << ": " << segment;
      }
    }
  }
}

TEST(ShippedData, EveryMarkIsTakenOffByEverySwapTable) {
  std::set<std::string> marked;
  for (const PhraseEntry& e :
       ParsePhraseTable(ReadFile(DataFile::kConversions))) {
    for (std::string_view word : Split(e.replacement, ' ')) {
      if (word.find('~') != std::string_view::npos) {
        marked.insert(ToUpper(word));
      }
    }
  }
  EXPECT_FALSE(marked.empty());
  for (DataFile file : {DataFile::kSwap1, DataFile::kSwap2, DataFile::kSwapF}) {
    std::set<std::string> taken_off;
    for (const PhraseEntry& e : ParsePhraseTable(ReadFile(file))) {
      if (e.replacement.find('~') == std::string::npos) {
        taken_off.insert(ToUpper(e.phrase));
      }
    }
    for (const std::string& word : marked) {
      EXPECT_TRUE(taken_off.contains(word)) << FileName(file) << ": " << word;
    }
  }
}

TEST(ShippedData, EveryFollowUpTopicIsAnswered) {
  const std::set<std::string> answered = AnswerTopics();
  for (const auto& [where, field] : AllFollowUps()) {
    for (const std::string& topic : SetExpectations(field)) {
      if (IsEngineTopic(topic)) continue;
      EXPECT_TRUE(answered.contains(topic)) << where << ": " << topic;
    }
  }
}

TEST(ShippedData, EveryAnswerTopicIsAsked) {
  std::set<std::string> asked;
  for (const auto& [where, field] : AllFollowUps()) {
    for (const std::string& topic : SetExpectations(field)) {
      asked.insert(topic);
    }
  }
  for (const std::string& topic : AnswerTopics()) {
    EXPECT_TRUE(asked.contains(topic))
        << "JNT.data topic never asked: " << topic;
  }
}

TEST(ShippedData, NoConversionHidesAWordThatAPatternNeeds) {
  // Every literal piece of every pattern, padded so that whole words stand
  // between spaces.
  std::vector<std::pair<std::string, std::string>> pieces;  // padded, where
  for (const Brain& b : AllBrainLines()) {
    for (std::string_view piece : InnerPieces(b.pattern)) {
      if (piece != "*")
        pieces.emplace_back(Padded(piece), Where(b));
    }
  }
  for (const PhraseEntry& e :
       ParsePhraseTable(ReadFile(DataFile::kConversions))) {
    const std::string phrase = Padded(ToUpper(e.phrase));
    for (const auto& [padded, where] : pieces) {
      EXPECT_EQ(padded.find(phrase), std::string::npos)
          << "CNV.data rewrites \"" << e.phrase << "\" before " << where;
    }
  }
}

TEST(ShippedData, NoTableEntryGrowsWithoutEnd) {
  // An entry loops when its padded replacement holds its padded phrase and is
  // longer: each replacement brings the phrase back. The swap tables insert
  // the replacement in bars first, then take the bars off.
  const auto grows = [](std::string_view phrase, std::string_view replacement) {
    const std::string p = ToUpper(Padded(phrase));
    const std::string r = ToUpper(Padded(replacement));
    return r.size() > p.size() && r.find(p) != std::string::npos;
  };
  for (DataFile file : kPhraseTables) {
    const bool swap = file == DataFile::kSwap1 || file == DataFile::kSwap2 ||
                      file == DataFile::kSwapF;
    for (const PhraseEntry& e : ParsePhraseTable(ReadFile(file))) {
      SCOPED_TRACE(std::string(FileName(file)) + ": " + e.phrase + " > " +
                   e.replacement);
      if (swap) {
        const std::string barred = "|" + e.replacement + "|";
        EXPECT_FALSE(grows(e.phrase, barred));
        EXPECT_FALSE(grows(barred, e.replacement));
      } else {
        EXPECT_FALSE(grows(e.phrase, e.replacement));
      }
    }
  }
}

// What the tables do to typical text; a wrong or misordered entry shows here.
TEST(ShippedData, TablesRewriteTypicalText) {
  struct Case {
    DataFile file;
    bool two_passes;
    const char* text;
    const char* expected;
  };
  const Case kCases[] = {
      {DataFile::kConversions, false, "im sure u dont know",
       "i am sure you do not know"},
      {DataFile::kConversions, false, "whats ur fav color?",
       "what is your favourite colour"},
      {DataFile::kConversions, false, "ur awesome thx!",
       "you are awesome thank you"},
      {DataFile::kConversions, false, "I’m fine", "i am fine"},
      {DataFile::kConversions, false, "im 25.", "i am #25"},
      {DataFile::kConversions, false, "i'm twenty-five", "i am #25"},
      {DataFile::kConversions, false, "i am seven", "i am #7"},
      {DataFile::kConversions, false, "seven samurai", "seven samurai"},
      {DataFile::kConversions, false, "route 250", "route 250"},
      {DataFile::kCaseFixes, false, "i went to paris in june",
       "I went to Paris in June"},
      {DataFile::kSwap1, true, "i am tired of my job",
       "you are tired of your job"},
      {DataFile::kSwap1, true, "you are kind to me", "I am kind to you"},
      {DataFile::kSwap1, true, "my dog likes your cat",
       "your dog likes my cat"},
      {DataFile::kSwap1, true, "you do not listen to me",
       "I do not listen to you"},
      {DataFile::kSwap2, true, "he is always right", "I am always right"},
      {DataFile::kSwap2, true, "i love my mum", "he love his mum"},
      {DataFile::kSwapF, true, "his sister loves him", "her brother loves her"},
      {DataFile::kSwap1, true, "i have #3 cats", "you have 3 cats"},
      {DataFile::kSwap2, true, "#12 angry men", "12 angry men"},
      {DataFile::kSwapF, true, "she is #40", "he is 40"},
      {DataFile::kConversions, false, "i like green tea, and you?",
       "i like d~green d~tea and you?"},
      {DataFile::kConversions, false, "my dog rex is a beagle.",
       "my a~dog n~Rex is a b~beagle"},
      {DataFile::kSwap1, true, "i like d~green d~tea", "you like green tea"},
      {DataFile::kSwap2, true, "my a~dog n~Rex", "his dog Rex"},
      {DataFile::kSwapF, true, "she is a j~nurse in p~Leeds",
       "he is a nurse in Leeds"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(FileName(c.file)) + ": " + c.text);
    const std::vector<PhraseEntry> entries = ParsePhraseTable(ReadFile(c.file));
    const std::string result = c.two_passes ? ApplyTwoPasses(entries, c.text)
                                            : ApplyOnePass(entries, c.text);
    EXPECT_EQ(result, c.expected);
  }
}

}  // namespace
}  // namespace ondri
