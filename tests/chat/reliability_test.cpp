// ondri-chat under stress: killed at random moments while it stores values,
// given a DATA folder with odd files in it, typed text that looks like
// template codes, and pastes of megabytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/version.h"
#include "tests/chat/chat_test_support.h"
#include "tests/chat/killed_run.h"
#include "tests/support/lines.h"
#include "tests/support/piped_program.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_data_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace ondri::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::string ToUpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

const fs::path kChat = ONDRI_CHAT_BINARY;

// Long enough for a program that hangs to show as one, short enough that a
// hang does not stall the suite.
constexpr int kFaultTimeoutMs = 20000;

constexpr std::string_view kMemoryWarning =
    "ondri-chat: warning: what Ondri remembers cannot be saved (";

// A brain that stores the rest of three sentences, and the records it
// stores them in.
constexpr std::string_view kValueBrain =
    "|MY COLOUR IS |*|>|Noted |SET_1:COLOUR||SPC:COLOUR|.|\r\n"
    "|MY FOOD IS |*|>|Noted |SET_1:FOOD||SPC:FOOD|.|\r\n"
    "|MY PET IS |*|>|Noted |SET_1:PET||SPC:PET|.|\r\n"
    "|MY OTHER IS |*|>|Noted |SET_1:OTHER||SPC:OTHER|.|\r\n";
constexpr std::string_view kValueSpecials =
    "|USER_NAME|>||\r\n"
    "|VERSION|>|0.0.1|\r\n"
    "|START|>|Hello |SPC:USER_NAME|.|\r\n"
    "|ERR|>|Sorry?|\r\n"
    "|COLOUR|>|none|\r\n"
    "|FOOD|>|none|\r\n"
    "|PET|>|none|\r\n"
    "|OTHER|>|none|\r\n";

void WriteValueFolder(const TempDataFolder& data) {
  data.Write(DataFile::kBrain, kValueBrain);
  data.Write(DataFile::kSpecials, kValueSpecials);
}

// ---------------------------------------------------------------------------
// SPC.data as records, and the states a run takes it through.

using Records = std::vector<std::pair<std::string, std::string>>;

const Strings kRecordNames = {"USER_NAME", "VERSION", "START", "ERR",
                              "COLOUR",    "FOOD",    "PET",   "OTHER"};

std::string Format(const Records& records) {
  std::string file;
  for (const auto& [name, value] : records) {
    file.append("|").append(name).append("|>|").append(value).append("|\r\n");
  }
  return file;
}

// The records of a complete SPC.data: every line "|NAME|>|VALUE|" ended by
// CR LF, the names those of kRecordNames in order. Otherwise nullopt, with
// `why`.
std::optional<Records> ParseComplete(std::string_view file, std::string& why) {
  if (!file.ends_with("\r\n")) {
    why = "the file does not end in CR LF";
    return std::nullopt;
  }
  Records records;
  while (!file.empty()) {
    const std::size_t end = file.find("\r\n");
    const std::string_view line = file.substr(0, end);
    file.remove_prefix(end + 2);
    const std::size_t arrow = line.find("|>|");
    if (!line.starts_with('|') || !line.ends_with('|') || arrow == 0 ||
        arrow == line.npos || arrow + 3 >= line.size() ||
        line.find_first_of("\r\n") != line.npos) {
      why = "not a record: \"" + std::string(line) + "\"";
      return std::nullopt;
    }
    records.emplace_back(line.substr(1, arrow - 1),
                         line.substr(arrow + 3, line.size() - arrow - 4));
  }
  Strings names;
  for (const auto& record : records) names.push_back(record.first);
  if (names != kRecordNames) {
    why = "the records are not the expected ones";
    return std::nullopt;
  }
  return records;
}

void Assign(Records& records, std::string_view name, std::string value) {
  for (auto& record : records) {
    if (record.first == name) record.second = std::move(value);
  }
}

// Sentence `i` of run `run`: sentences cycle over the three records, each
// with a value no other sentence writes.
constexpr std::string_view kWords[] = {"colour", "food", "pet"};
constexpr std::string_view kKeys[] = {"COLOUR", "FOOD", "PET"};

std::string ValueOf(int run, int i) {
  return "r" + std::to_string(run) + "v" + std::to_string(i);
}

std::string Sentence(int run, int i) {
  return "my " + std::string(kWords[(i - 1) % 3]) + " is " + ValueOf(run, i);
}

// The states SPC.data goes through in a run logged in as `user`: step 0 is
// the file as it was, 1 has VERSION refreshed, 2 the login, and 2 + i the
// value of sentence i stored.
class RunStates {
 public:
  RunStates(Records before, std::string user, int run)
      : before_(std::move(before)), user_(std::move(user)), run_(run) {}

  Records At(int step) const {
    Records records = before_;
    if (step >= 1) Assign(records, "VERSION", std::string(kVersion));
    if (step >= 2) Assign(records, "USER_NAME", user_);
    const int sentences = step - 2;
    for (int key = 0; key < 3; ++key) {
      // The last sentence up to `sentences` that stores this key.
      if (sentences < key + 1) continue;
      const int last = key + 1 + (sentences - key - 1) / 3 * 3;
      Assign(records, kKeys[key], ValueOf(run_, last));
    }
    return records;
  }

 private:
  Records before_;
  std::string user_;
  int run_;
};

int CountTemporaries(const fs::path& dir) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(".SPC.data.tmp.")) {
      ++count;
    }
  }
  return count;
}

int EnvOr(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// OTHER as the companion run left it: the states of the run under test say
// nothing of it.
Records WithoutOther(Records records) {
  Assign(records, "OTHER", "");
  return records;
}

std::string OtherOf(const Records& records) {
  for (const auto& [name, value] : records) {
    if (name == "OTHER") return value;
  }
  return {};
}

// Each run is killed at a random moment: at start-up, in the login, in the
// middle of a save, or between sentences, while a second run on the same
// folder stores values of its own and is killed at the same moment.
// SPC.data must always be a whole file holding a state the run really
// reached, never behind the replies already printed, and the next start
// must clear what the killed saves left.
TEST(CrashSafety, KilledAtRandomMomentsSpecialsStayWhole) {
  const int kills = EnvOr("ONDRI_CRASH_KILLS", 40);
  const int seed = EnvOr("ONDRI_CRASH_SEED", 20261222);
  std::mt19937 random(static_cast<unsigned>(seed));
  std::uniform_int_distribution<int> delay_us(0, 60000);
  TempDataFolder data;
  WriteValueFolder(data);
  const std::string dir = data.dir().string();
  std::string why;
  Records state = ParseComplete(kValueSpecials, why).value();

  int answered_total = 0;
  int killed_before_opening = 0;
  int temporaries_before_restart = 0;
  int kills_leaving_temporaries = 0;
  int temporaries_after_restart = 0;
  for (int run = 1; run <= kills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + ", seed " +
                 std::to_string(seed));
    const std::string user = "Kill" + std::to_string(run);
    const RunStates states(state, user, run);
    const std::chrono::microseconds delay(delay_us(random));
    // The companion logs in with the same name, so USER_NAME means one
    // thing whichever run stored it.
    KilledRun companion;
    std::thread other([&] {
      companion = RunAndKill(
          kChat, {"--data", dir, "--name", user},
          [run](int i) {
            return "my other is o" + std::to_string(run) + "v" +
                   std::to_string(i);
          },
          delay);
    });
    const KilledRun killed = RunAndKill(
        kChat, {"--data", dir, "--name", user},
        [run](int i) { return Sentence(run, i); }, delay);
    other.join();
    ASSERT_EQ(companion.start_error, "");
    EXPECT_EQ(companion.err, "");
    ASSERT_EQ(killed.start_error, "");
    ASSERT_TRUE(killed.killed) << "it ended by itself: " << killed.err;
    EXPECT_EQ(killed.err, "");

    // Whole lines only: a reply is printed after its sentence's save.
    const Strings out =
        Lines(std::string_view(killed.out).substr(0, killed.out.rfind('\n')));
    for (std::size_t j = 0; j < out.size(); ++j) {
      ASSERT_EQ(out[j],
                j == 0 ? "Hello " + user + "."
                       : "Noted " + ValueOf(run, static_cast<int>(j)) + ".");
    }
    const int answered = out.empty() ? 0 : static_cast<int>(out.size()) - 1;
    answered_total += answered;
    if (out.empty()) ++killed_before_opening;
    // Before the opening line, start-up and the login may or may not have
    // saved; after it, the last reply printed is saved and the next sentence
    // may be.
    const int first = out.empty() ? 0 : 2 + answered;
    const int last = out.empty() ? 2 : 3 + answered;

    const int left = CountTemporaries(data.dir());
    temporaries_before_restart += left;
    if (left > 0) ++kills_leaving_temporaries;
    const std::string file = data.Read(DataFile::kSpecials);
    const std::optional<Records> records = ParseComplete(file, why);
    ASSERT_TRUE(records) << why << " in:\n" << file;
    const std::string other_value = OtherOf(*records);
    EXPECT_TRUE(other_value == OtherOf(state) ||
                other_value.starts_with("o" + std::to_string(run) + "v"))
        << other_value;
    int step = -1;
    for (int s = first; s <= last && step < 0; ++s) {
      if (WithoutOther(states.At(s)) == WithoutOther(*records)) step = s;
    }
    if (step < 0) {
      int seen = -1;
      for (int s = 0; s <= 2 + killed.lines_offered && seen < 0; ++s) {
        if (WithoutOther(states.At(s)) == WithoutOther(*records)) seen = s;
      }
      FAIL() << "SPC.data holds step " << seen << " (-1: none this run), "
             << "expected a step from " << first << " to " << last << " after "
             << answered << " replies:\n"
             << file;
    }

    // A start with no input only clears temporaries and refreshes VERSION.
    const RunResult restart = RunProgram(kChat, {"--data", dir}, "");
    EXPECT_EQ(restart.exit_status, 0) << restart.err;
    EXPECT_EQ(restart.err, "");
    const int after = CountTemporaries(data.dir());
    temporaries_after_restart += after;
    EXPECT_EQ(after, 0);
    state = states.At(std::max(step, 1));
    Assign(state, "OTHER", other_value);
    ASSERT_EQ(data.Read(DataFile::kSpecials), Format(state));
  }

  RecordProperty("kills", kills);
  RecordProperty("killed_before_opening", killed_before_opening);
  RecordProperty("sentences_answered", answered_total);
  RecordProperty("temporaries_before_restart", temporaries_before_restart);
  RecordProperty("kills_leaving_temporaries", kills_leaving_temporaries);
  RecordProperty("temporaries_after_restart", temporaries_after_restart);
  std::printf(
      "kills %d (seed %d): %d before the opening line, %d sentences "
      "answered; temporaries left %d (by %d kills), after restart %d\n",
      kills, seed, killed_before_opening, answered_total,
      temporaries_before_restart, kills_leaving_temporaries,
      temporaries_after_restart);
  // Kills that all land before the conversation would test little.
  EXPECT_GT(answered_total, 0);
}

// ---------------------------------------------------------------------------
// Two runs on one folder, and SPC.data edited by hand while Ondri runs.

// Two runs on one folder, each storing 200 values of its own records as
// fast as it can: every value is in SPC.data at the end.
TEST(SharedFolder, TwoRunsStoringAtOnceLoseNoValue) {
  constexpr int kValues = 200;
  const std::string kWho[] = {"a", "b"};
  std::string brain;
  std::string specials = "|USER_NAME|>||\r\n|START|>|Hi.|\r\n";
  for (const std::string& who : kWho) {
    for (int i = 1; i <= kValues; ++i) {
      const std::string name = ToUpperAscii(who) + std::to_string(1000 + i);
      brain += "|STORE " + name + " |*|>|Kept |SET_1:" + name +
               "||SPC:" + name + "|.|\r\n";
      specials += "|" + name + "|>|none|\r\n";
    }
  }
  TempDataFolder data;
  data.Write(DataFile::kBrain, brain);
  data.Write(DataFile::kSpecials, specials);
  const auto input = [](const std::string& who) {
    std::string lines;
    for (int i = 1; i <= kValues; ++i) {
      lines += "store " + who + std::to_string(1000 + i) + " " + who + "v" +
               std::to_string(i) + "\n";
    }
    return lines;
  };
  RunResult runs[2];
  std::thread second([&] {
    runs[1] = RunProgram(kChat, {"--data", data.dir().string(), "--name", "b"},
                         input("b"));
  });
  runs[0] = RunProgram(kChat, {"--data", data.dir().string(), "--name", "a"},
                       input("a"));
  second.join();

  for (const RunResult& run : runs) {
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out).size(), kValues + 1u);
  }
  const std::string file = data.Read(DataFile::kSpecials);
  int lost = 0;
  for (const std::string& who : kWho) {
    for (int i = 1; i <= kValues; ++i) {
      const std::string line = "|" + ToUpperAscii(who) +
                               std::to_string(1000 + i) + "|>|" + who + "v" +
                               std::to_string(i) + "|\r\n";
      if (file.find(line) == std::string::npos) ++lost;
    }
  }
  EXPECT_EQ(lost, 0) << file;
  EXPECT_EQ(CountTemporaries(data.dir()), 0);
}

// Waits until `ready` holds for SPC.data; false after ten seconds.
bool WaitForSpecials(const TempDataFolder& data,
                     const std::function<bool(std::string_view)>& ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready(data.Read(DataFile::kSpecials))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string Replaced(std::string text, std::string_view from,
                     std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Values edited by hand while the login waits and while the conversation
// runs are kept by the saves of the login and of the quit.
TEST(SharedFolder, HandEditsDuringTheLoginAndTheRunAreKept) {
  TempDataFolder data;
  WriteValueFolder(data);
  PipedProgram chat(kChat, {"--data", data.dir().string()});
  ASSERT_TRUE(chat.started()) << chat.start_error();
  // The start-up has saved once VERSION is the running one.
  ASSERT_TRUE(WaitForSpecials(data, [](std::string_view file) {
    return file.find(kVersion) != std::string_view::npos;
  }));
  data.Write(DataFile::kSpecials,
             Replaced(data.Read(DataFile::kSpecials), "|COLOUR|>|none|",
                      "|COLOUR|>|edited at the login|"));
  ASSERT_TRUE(chat.WriteLine("sam"));
  EXPECT_EQ(chat.ReadLine(kFaultTimeoutMs), "Hello Sam.");
  data.Write(DataFile::kSpecials,
             Replaced(data.Read(DataFile::kSpecials), "|FOOD|>|none|",
                      "|FOOD|>|edited in the run|"));
  ASSERT_TRUE(chat.WriteLine("/quit"));
  EXPECT_EQ(chat.Finish(kFaultTimeoutMs), 0);

  EXPECT_EQ(data.Read(DataFile::kSpecials),
            "|USER_NAME|>|Sam|\r\n|VERSION|>|" + std::string(kVersion) +
                "|\r\n|START|>|Hello |SPC:USER_NAME|.|\r\n|ERR|>|Sorry?|\r\n"
                "|COLOUR|>|edited at the login|\r\n"
                "|FOOD|>|edited in the run|\r\n|PET|>|none|\r\n"
                "|OTHER|>|none|\r\n");
}

// A stop signal ends the console within a second even while every save
// waits for a lock that another program holds (here the test).
TEST(StopSignal, EndsTheConsoleWhateverItIsDoing) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempDataFolder data;
    WriteValueFolder(data);
    const int folder = ::open(data.dir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const KilledRun run = RunAndKill(
        kChat, {"--data", data.dir().string(), "--name", "sam"},
        [](int) { return std::string("my colour is blue"); },
        std::chrono::milliseconds(300), signal);
    ::close(folder);
    ASSERT_EQ(run.start_error, "");
    EXPECT_FALSE(run.killed);
    EXPECT_LT(run.ended_after, std::chrono::milliseconds(2500));
  }
}

// ---------------------------------------------------------------------------
// Odd files in the DATA folder.

void MakeFifo(const fs::path& path) {
  fs::remove_all(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

void MakeFolder(const fs::path& path) {
  fs::remove_all(path);
  fs::create_directory(path);
}

// SPC.data elsewhere, reached through a relative link.
fs::path LinkedSpecials(const fs::path& data) {
  return data.parent_path() / "elsewhere" / "SPC.data";
}

std::string StoredBlue() {
  std::string file(kValueSpecials);
  file.replace(file.find("|>||"), 4, "|>|Sam|");
  file.replace(file.find("0.0.1"), 5, kVersion);
  file.replace(file.find("none"), 4, "blue");
  return file;
}

int CountOf(std::string_view text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != text.npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

constexpr std::uintmax_t kTerabyte = std::uintmax_t{1} << 40;

struct Fault {
  const char* name;
  void (*make)(const fs::path& data);  // breaks the folder
  std::string input;                   // after --name sam
  Strings out;
  bool memory_warning;    // told once on stderr that memory cannot be saved
  const char* err_holds;  // also on stderr, when not null
  void (*check)(const fs::path& data);  // what must hold afterwards
  bool needs_non_root = false;          // root reads and writes anything
};

const Fault kFaults[] = {
    {"BrainIsAFifo",
     [](const fs::path& d) { MakeFifo(d / "BRN.data"); },
     "my colour is blue\n",
     {"Hello Sam.", "Sorry?"},
     false,
     "BRN.data (or not a regular file)",
     [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "BRN.data")); }},
    {"StartersAreAFifo",
     [](const fs::path& d) { MakeFifo(d / "STR.data"); },
     "/idle\nmy colour is blue\n",
     {"Hello Sam.", "No valid starters.", "Noted blue."},
     false,
     "STR.data (or not a regular file)",
     [](const fs::path& d) {
       EXPECT_TRUE(fs::is_fifo(d / "STR.data"));
       EXPECT_EQ(ReadFile(d / "SPC.data"), StoredBlue());
     }},
    // Nothing can be read: the run greets and remembers in memory; the
    // FIFO is never replaced by a file.
    {"SpecialsAreAFifo",
     [](const fs::path& d) { MakeFifo(d / "SPC.data"); },
     "my colour is blue\n",
     {"Hello, Sam.", "Noted blue."},
     true,
     "not a regular file",
     [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "SPC.data")); }},
    {"SpecialsAreAFolder",
     [](const fs::path& d) { MakeFolder(d / "SPC.data"); },
     "my colour is blue\n",
     {"Hello, Sam.", "Noted blue."},
     true,
     "not a regular file",
     [](const fs::path& d) {
       EXPECT_TRUE(fs::is_directory(d / "SPC.data"));
       EXPECT_TRUE(fs::is_empty(d / "SPC.data"));
     }},
    {"SpecialsAreALink",
     [](const fs::path& d) {
       fs::create_directory(LinkedSpecials(d).parent_path());
       fs::rename(d / "SPC.data", LinkedSpecials(d));
       fs::create_symlink("../elsewhere/SPC.data", d / "SPC.data");
     },
     "my colour is blue\n",
     {"Hello Sam.", "Noted blue."},
     false,
     nullptr,
     [](const fs::path& d) {
       EXPECT_TRUE(fs::is_symlink(d / "SPC.data"));
       std::error_code not_a_link;
       EXPECT_EQ(fs::read_symlink(d / "SPC.data", not_a_link),
                 "../elsewhere/SPC.data");
       EXPECT_EQ(ReadFile(LinkedSpecials(d)), StoredBlue());
       EXPECT_EQ(CountTemporaries(d), 0);
       EXPECT_EQ(CountTemporaries(LinkedSpecials(d).parent_path()), 0);
     }},
    // The value is kept for the run (the reply shows it), not written.
    {"SpecialsAreReadOnly",
     [](const fs::path& d) {
       fs::permissions(d / "SPC.data", fs::perms(0444));
     },
     "my colour is blue\n",
     {"Hello Sam.", "Noted blue."},
     true,
     "Permission denied",
     [](const fs::path& d) {
       EXPECT_EQ(fs::status(d / "SPC.data").permissions(), fs::perms(0444));
       EXPECT_EQ(ReadFile(d / "SPC.data"), kValueSpecials);
       EXPECT_EQ(CountTemporaries(d), 0);
     }},
    // Nothing was read, so nothing may be written over it.
    {"SpecialsAreUnreadable",
     [](const fs::path& d) { fs::permissions(d / "SPC.data", fs::perms(0)); },
     "my colour is blue\n",
     {"Hello, Sam.", "Noted blue."},
     true,
     "Permission denied",
     [](const fs::path& d) {
       EXPECT_EQ(fs::status(d / "SPC.data").permissions(), fs::perms(0));
       fs::permissions(d / "SPC.data", fs::perms(0644));
       EXPECT_EQ(ReadFile(d / "SPC.data"), kValueSpecials);
     },
     true},
    // Memory on a drive that is not mounted: the link stays as it is.
    {"SpecialsAreADanglingLink",
     [](const fs::path& d) {
       fs::remove(d / "SPC.data");
       fs::create_symlink("/nonexistent/drive/SPC.data", d / "SPC.data");
     },
     "my colour is blue\n",
     {"Hello, Sam.", "Noted blue."},
     true,
     "is a link to /nonexistent/drive/SPC.data, which is missing",
     [](const fs::path& d) {
       EXPECT_EQ(fs::read_symlink(d / "SPC.data"),
                 "/nonexistent/drive/SPC.data");
     }},
    // A wrong file in SPC.data's place: not a line of it is lost.
    {"SpecialsHoldNoRecord",
     [](const fs::path& d) {
       WriteFile(d / "SPC.data", "my shopping list\r\neggs\r\n");
     },
     "my colour is blue\n",
     {"Hello, Sam.", "Noted blue."},
     true,
     "holds no record of the form |NAME|>|VALUE|",
     [](const fs::path& d) {
       EXPECT_EQ(ReadFile(d / "SPC.data"), "my shopping list\r\neggs\r\n");
     }},
    // Sparse files of a terabyte: not read, with a word, in no time.
    {"BrainIsATerabyte",
     [](const fs::path& d) { fs::resize_file(d / "BRN.data", kTerabyte); },
     "my colour is blue\n",
     {"Hello Sam.", "Sorry?"},
     false,
     "BRN.data is larger than 256 MiB and is not read",
     [](const fs::path& d) {
       EXPECT_EQ(fs::file_size(d / "BRN.data"), kTerabyte);
     }},
    {"ConversionsAreATerabyte",
     [](const fs::path& d) { fs::resize_file(d / "CNV.data", kTerabyte); },
     "my colour is blue\n",
     {"Hello Sam.", "Noted blue."},
     false,
     "CNV.data is larger than 256 MiB and is not read",
     [](const fs::path& d) {
       EXPECT_EQ(fs::file_size(d / "CNV.data"), kTerabyte);
     }},
    {"SpecialsAreATerabyte",
     [](const fs::path& d) { fs::resize_file(d / "SPC.data", kTerabyte); },
     "my colour is blue\n",
     {"Hello, Sam.", "Noted blue."},
     true,
     "SPC.data is larger than 256 MiB: not read",
     [](const fs::path& d) {
       EXPECT_EQ(fs::file_size(d / "SPC.data"), kTerabyte);
     }},
    // The log cannot be written; the conversation and its memory go on.
    {"LogIsAFolder",
     [](const fs::path& d) { MakeFolder(d / "LOG.data"); },
     "my colour is blue\nWhat?\n",
     {"Hello Sam.", "Noted blue.", "Sorry?"},
     false,
     "ondri-chat: warning: the conversation log cannot be written (cannot "
     "open ",
     [](const fs::path& d) {
       EXPECT_TRUE(fs::is_empty(d / "LOG.data"));
       EXPECT_EQ(ReadFile(d / "SPC.data"), StoredBlue());
     }},
};

void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

class FaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultTest, FinishesAndKeepsWhatIsRemembered) {
  const Fault& c = GetParam();
  if (c.needs_non_root && ::geteuid() == 0) {
    GTEST_SKIP() << "root may read and write any file";
  }
  TempDataFolder data;
  WriteValueFolder(data);
  c.make(data.dir());
  ino_t inode = 0;
  struct stat info {};
  if (::lstat(data.PathOf(DataFile::kSpecials).c_str(), &info) == 0) {
    inode = info.st_ino;
  }

  const RunResult run =
      RunProgram(kChat, {"--data", data.dir().string(), "--name", "sam"},
                 c.input, kFaultTimeoutMs);

  ASSERT_FALSE(run.timed_out)
      << "still running after " << kFaultTimeoutMs << " ms";
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(Lines(run.out), c.out);
  EXPECT_EQ(CountOf(run.err, kMemoryWarning), c.memory_warning ? 1 : 0)
      << run.err;
  if (c.err_holds != nullptr) {
    EXPECT_NE(run.err.find(c.err_holds), std::string::npos) << run.err;
  }
  // What cannot be saved to stays the file system object it was.
  ASSERT_EQ(::lstat(data.PathOf(DataFile::kSpecials).c_str(), &info), 0);
  if (c.memory_warning) {
    EXPECT_EQ(info.st_ino, inode);
  }
  c.check(data.dir());
}

INSTANTIATE_TEST_SUITE_P(Chat, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Typed text that looks like template codes.

struct TypedName {
  const char* name;
  const char* typed;  // given with --name
  const char* shown;  // title-cased, its bars dropped, never rendered
};

const TypedName kTypedNames[] = {
    {"CaptureCode", "a|*:p1|b", "A*:p1b"},
    {"SetCode", "|SET_1:ERR|", "set_1:err"},
};

void PrintTo(const TypedName& c, std::ostream* os) { *os << c.name; }

class TypedTextTest : public ::testing::TestWithParam<TypedName> {};

// Bars and codes typed as a name or in a sentence are stored as text: they
// neither overwrite another record nor render as codes later.
TEST_P(TypedTextTest, NameAndSentencesStayText) {
  const TypedName& c = GetParam();
  TempDataFolder data;
  WriteValueFolder(data);

  const RunResult run = RunProgram(
      kChat, {"--data", data.dir().string(), "--name", c.typed},
      "my colour is |SET_1:ERR|\nmy food is |*|\nmy pet is a|SPC:START|b\n"
      "What?\n");

  const std::string shown = c.shown;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A value that would begin with a code gets a space before it.
  EXPECT_EQ(Lines(run.out),
            (Strings{"Hello " + shown + ".", "Noted  SET_1ERR.", "Noted  *.",
                     "Noted aSPCSTARTb.", "Sorry?"}));
  EXPECT_EQ(data.Read(DataFile::kSpecials),
            "|USER_NAME|>|" + shown + "|\r\n|VERSION|>|" +
                std::string(kVersion) +
                "|\r\n"
                "|START|>|Hello |SPC:USER_NAME|.|\r\n"
                "|ERR|>|Sorry?|\r\n"
                "|COLOUR|>| SET_1ERR|\r\n"
                "|FOOD|>| *|\r\n"
                "|PET|>|aSPCSTARTb|\r\n"
                "|OTHER|>|none|\r\n");
  const Strings log = LogLines(data.PathOf(DataFile::kLog));
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "'" + shown + "' LOGGED IN");
  EXPECT_EQ(log[1], "STARTER |Hello " + shown + ".|");
}

INSTANTIATE_TEST_SUITE_P(Chat, TypedTextTest, ::testing::ValuesIn(kTypedNames),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

// Regression: a ">" typed in a name or a value was stored as it was, cut
// there on the next load, and left an SPC.data that ondri-check rejects.
TEST(TypedText, ArrowsAreDroppedSoTheFileStaysValid) {
  TempDataFolder data;
  WriteValueFolder(data);
  const std::vector<std::string> args = {"--data", data.dir().string(),
                                         "--name", "ann>marie"};
  const RunResult run = RunProgram(kChat, args, "my colour is teal>x\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Lines(run.out), (Strings{"Hello Annmarie.", "Noted tealx."}));
  const std::string file = data.Read(DataFile::kSpecials);
  EXPECT_NE(file.find("|USER_NAME|>|Annmarie|\r\n"), std::string::npos);
  EXPECT_NE(file.find("|COLOUR|>|tealx|\r\n"), std::string::npos);
  // Read back unchanged by the next run.
  const RunResult again =
      RunProgram(kChat, {"--data", data.dir().string(), "--name", "bob"},
                 "my pet is cat\n");
  EXPECT_EQ(Lines(again.out), (Strings{"Hello Bob.", "Noted cat."}));
  EXPECT_NE(data.Read(DataFile::kSpecials).find("|COLOUR|>|tealx|\r\n"),
            std::string::npos);
  const RunResult check =
      RunProgram(ONDRI_CHECK_BINARY, {"--data", data.dir().string()});
  EXPECT_EQ(check.out.find("SPC.data"), std::string::npos) << check.out;
  EXPECT_EQ(check.err.find("SPC.data"), std::string::npos) << check.err;
}

// A start removes the temporary files that killed rewrites of any
// knowledge file left, and only those of runs that are gone.
TEST(CrashSafety, StartRemovesStaleTemporariesOfEveryFile) {
  TempDataFolder data;
  WriteValueFolder(data);
  const std::string live = ".CNV.data.tmp." + std::to_string(::getpid()) + ".0";
  for (const std::string& name :
       Strings{".BRN.data.tmp.99999999.0", ".STR.data.tmp.99999999.4",
               ".SPC.data.tmp.99999999.1", live}) {
    data.Write(name, "x");
  }
  const RunResult run = RunProgram(kChat, {"--data", data.dir().string()});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  Strings left;
  for (const auto& entry : fs::directory_iterator(data.dir())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp.") != std::string::npos) left.push_back(name);
  }
  EXPECT_EQ(left, Strings{live});
}

// ---------------------------------------------------------------------------
// Long pastes with the shipped knowledge.

const fs::path kPrlimit = "/usr/bin/prlimit";

// A generous CPU budget that only a hang or a quadratic cost exceeds.
constexpr int kPasteCpuSeconds = 60;

struct Paste {
  const char* name;
  const char* unit;               // repeated to fill the sentence
  std::size_t bytes;              // the sentence's size
  std::size_t address_space = 0;  // a limit on the program's, when not 0
};

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers make the engine about ten times slower: a tenth of the
// text keeps the run short and the budget as generous. They also reserve
// far more address space than any limit would allow.
constexpr std::size_t kLongPaste = std::size_t{1} << 20;
constexpr std::size_t kHugePaste = std::size_t{1} << 20;
constexpr std::size_t kPasteAddressSpace = 0;
#else
constexpr std::size_t kLongPaste = std::size_t{10} << 20;
constexpr std::size_t kHugePaste = std::size_t{100} << 20;
constexpr std::size_t kPasteAddressSpace = std::size_t{256} << 20;
#endif

const Paste kPastes[] = {
    {"RepeatedWord", "you ", 200 * 1024},
    {"RepeatedSentence", "i dont know what you mean ", kLongPaste},
    // Regression: a line of n bytes took several times n of memory.
    {"HundredMegabytes", "i dont know what you mean ", kHugePaste,
     kPasteAddressSpace},
};

void PrintTo(const Paste& c, std::ostream* os) { *os << c.name; }

class LongPasteTest : public ::testing::TestWithParam<Paste> {};

// A line longer than a reply reads is cut with a word; the log holds no
// more of it than was read.
TEST_P(LongPasteTest, AnsweredWithinACpuBudget) {
  const Paste& c = GetParam();
  if (!fs::exists(kPrlimit)) GTEST_SKIP() << kPrlimit << " is missing";
  TempDir scratch;
  const fs::path data = scratch.Copy(ONDRI_DATA_DIR, "DATA");
  std::string input;
  input.reserve(c.bytes + 1);
  while (input.size() < c.bytes) input += c.unit;
  input.resize(c.bytes);
  input += "\nWhat?\n";
  std::vector<std::string> args = {"--cpu=" + std::to_string(kPasteCpuSeconds)};
  if (c.address_space != 0) {
    args.push_back("--as=" + std::to_string(c.address_space));
  }
  for (const std::string& arg :
       Strings{kChat.string(), "--data", data.string(), "--name", "sam"}) {
    args.push_back(arg);
  }

  const RunResult run =
      RunProgram(kPrlimit, args, input, 3 * kPasteCpuSeconds * 1000);

  ASSERT_EQ(run.start_error, "");
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal, 0) << "killed: the CPU budget ran out";
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err,
            "ondri-chat: warning: the line is longer than 64 KiB; Ondri "
            "reads only its first 64 KiB\n");
  EXPECT_EQ(Lines(run.out).size(), 3u);
  // The sentence as read; the reply may echo it, rewritten.
  for (const std::string& line : LogLines(data / "LOG.data")) {
    if (line.starts_with("QUESTION |")) {
      EXPECT_LE(line.size(), 64 * 1024 + 64);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chat, LongPasteTest, ::testing::ValuesIn(kPastes),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ondri::testing
