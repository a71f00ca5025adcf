#include "knowledge/special_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "knowledge/text.h"
#include "tests/support/temp_dir.h"

namespace ondri {

// The test library finds this function through the namespace of SpecialVar, so it stays outside
// the unnamed namespace below.
void PrintTo(const SpecialVar& v, std::ostream* os) {
  *os << '{' << v.name << ", " << v.value << '}';
}

namespace {

using testing::TempDir;

TEST(ParseSpecialLine, ReadsLooseLinesAndWritesThemBackInWrittenForm) {
  struct Case {
    std::string_view line;
    SpecialVar record;
    std::string_view written;
  };
  // Names are upper-cased, while values keep their case and their inner spaces. The line is cut at
  // ">" before the value's bars are looked at, so "|A|>|x>y|" gives the field "|x" and the value
  // "x". Only the outermost bars of a value go, which is why "||v||" gives "|v|" and a reference
  // in the middle of a sentence survives.
  const Case kCases[] = {
      {"|VERSION|>|0.9.1|", {"VERSION", "0.9.1"}, "|VERSION|>|0.9.1|"},
      {"  |user_name|  >  |Mary Ann|   ",
       {"USER_NAME", "Mary Ann"},
       "|USER_NAME|>|Mary Ann|"},
      {"|GREETING|>| hi there |",
       {"GREETING", " hi there "},
       "|GREETING|>| hi there |"},
      {"|A|>x", {"A", "x"}, "|A|>|x|"},
      {"|A|B|>|v|", {"A", "v"}, "|A|>|v|"},
      {"|START|>|Hello |SPC:USER_NAME|, welcome back.|",
       {"START", "Hello |SPC:USER_NAME|, welcome back."},
       "|START|>|Hello |SPC:USER_NAME|, welcome back.|"},
      {"|A|>|x>y|", {"A", "x"}, "|A|>|x|"},
      {"||>||", {"", ""}, "||>||"},
      {"|B|>|", {"B", ""}, "|B|>||"},
      {"|C|>", {"C", ""}, "|C|>||"},
      {"| a |>|v|", {" A ", "v"}, "| A |>|v|"},
      {"x|n|y>||v||", {"N", "|v|"}, "|N|>||v||"},
      {"|café|>|Crème\xFF|", {"CAFÉ", "Crème\xFF"}, "|CAFÉ|>|Crème\xFF|"},
  };
  for (const Case& c : kCases) {
    const std::optional<SpecialVar> record = ParseSpecialLine(c.line);
    // The test must stop here without a record, because reading an empty optional is undefined.
    ASSERT_TRUE(record.has_value()) << c.line;
    EXPECT_EQ(*record, c.record) << c.line;
    EXPECT_EQ(FormatSpecialLine(*record), c.written) << c.line;
  }
}

TEST(ParseSpecialLine, GivesNoRecordForLinesItCannotTakeApart) {
  // A name needs a bar, although a value does not: "NAME>|v|" is refused where "|A|>x" is
  // accepted. Without a ">" there is no value field at all.
  for (std::string_view line : {"|NAME| |value|", "   ", "NAME>|v|", ">", ""}) {
    EXPECT_EQ(ParseSpecialLine(line), std::nullopt) << line;
  }
}

class SpecialStoreTest : public ::testing::Test {
 protected:
  // The store keeps working on the same path, so a test can edit the file afterwards and load
  // again.
  SpecialStore LoadedFrom(std::string_view content) {
    dir_.Write("SPC.data", content);
    SpecialStore store(dir_ / "SPC.data");
    store.LoadSpecials();
    return store;
  }

  TempDir dir_;
};

TEST_F(SpecialStoreTest, WrittenFormLoadsAndSavesBackByteForByte) {
  // The last record holds bytes that are not valid UTF-8. They must come back unchanged, so values
  // cannot be re-encoded on the way.
  const std::string content =
      "|VERSION|>|0.9.1|\r\n"
      "|USER_NAME|>|Élodie|\r\n"
      "|START|>|Hello |SPC:USER_NAME|, welcome back.|\r\n"
      "|GREETING|>| hi there |\r\n"
      "||>||\r\n"
      "|RAW|>|\xC3\x28\xFF\x80|\r\n";
  SpecialStore store = LoadedFrom(content);
  ASSERT_EQ(store.specials().size(), 6u);
  // Several rounds would show a value that gains or loses a little with each load and save.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(store.SaveSpecials());
    EXPECT_EQ(dir_.Read("SPC.data"), content);
    store.LoadSpecials();
  }
}

// Records are written back in written form; a line that is no record (a
// note written by hand) is kept where it was.
TEST_F(SpecialStoreTest, HandEditedFileIsNormalisedOnSave) {
  SpecialStore store = LoadedFrom(
      "\r\n  |user_name|  >  |Mary Ann|   \n\n"
      "garbage line\r\n"
      "|A|>|x>y|\r"
      "   \r\n"
      "|B|>z");
  EXPECT_EQ(store.specials(),
            (std::vector<SpecialVar>{
                {"USER_NAME", "Mary Ann"}, {"A", "x"}, {"B", "z"}}));
  ASSERT_TRUE(store.SaveSpecials());
  EXPECT_EQ(dir_.Read("SPC.data"),
            "|USER_NAME|>|Mary Ann|\r\ngarbage line\r\n|A|>|x|\r\n   \r\n"
            "|B|>|z|\r\n");
}

TEST_F(SpecialStoreTest, LoadReplacesTheWholeList) {
  SpecialStore store = LoadedFrom("|A|>|1|\r\n|B|>|2|\r\n|C|>|3|\r\n");
  dir_.Write("SPC.data", "|D|>|4|\r\n");
  store.LoadSpecials();
  EXPECT_EQ(store.specials(), (std::vector<SpecialVar>{{"D", "4"}}));

  // A missing file counts as an empty list, unlike a file that is there but cannot be read.
  std::filesystem::remove(dir_ / "SPC.data");
  store.LoadSpecials();
  EXPECT_TRUE(store.specials().empty());
  // Saving the empty list still has to create the file, so a missing file must not be taken as
  // equal to an empty one.
  ASSERT_TRUE(store.SaveSpecials());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "SPC.data"));
  EXPECT_EQ(dir_.Read("SPC.data"), "");
}

TEST_F(SpecialStoreTest, FindUpperCasesTheNameAndTakesTheFirstRecord) {
  const SpecialStore store = LoadedFrom(
      "|USER_NAME|>|first|\r\n|user_name|>|second|\r\n| A |>|spaced|\r\n"
      "|ÉTÉ|>|summer|\r\n");
  ASSERT_NE(store.Find("user_name"), nullptr);
  EXPECT_EQ(store.Find("user_name")->value, "first");
  // Comparing addresses shows that Find() points into the list and gives no copy, so a later load
  // can leave such a pointer dangling.
  EXPECT_EQ(store.Find("UsEr_NaMe"), &store.specials()[0]);
  // Spaces in a name count: the record is called " A ", which "A" does not match.
  EXPECT_EQ(store.Find("A"), nullptr);
  EXPECT_EQ(store.Find(" a ")->value, "spaced");
  EXPECT_EQ(store.Find("été")->value, "summer");
  EXPECT_EQ(store.Find("missing"), nullptr);
}

TEST_F(SpecialStoreTest, SetValueKeepsRecordsOnOneLine) {
  SpecialStore store = LoadedFrom("|NOTE|>|old|\r\n|NEXT|>|n|\r\n");
  // A ">" would end the value on the next load: it goes, as line breaks do.
  EXPECT_TRUE(store.SetValue("note", "two\r\nlines\rand\nmore | Ann>Marie"));
  EXPECT_EQ(store.Find("NOTE")->value, "two  lines and more | AnnMarie");
  EXPECT_FALSE(store.SetValue("missing", "x"));
  EXPECT_EQ(store.specials().size(), 2u);
  ASSERT_TRUE(store.SaveSpecials());
  EXPECT_EQ(dir_.Read("SPC.data"),
            "|NOTE|>|two  lines and more | AnnMarie|\r\n|NEXT|>|n|\r\n");
  store.LoadSpecials();
  EXPECT_EQ(store.Find("NOTE")->value, "two  lines and more | AnnMarie");
}

TEST_F(SpecialStoreTest, VersionRuleChangesOnlyTheFirstVersionRecord) {
  struct Case {
    std::string_view content;
    std::string_view saved;
  };
  // Loading has already upper-cased "version", so that record is the first match and the later one
  // keeps 0.8. The name must match as a whole, which leaves VERSIONS alone, and no record is added
  // where there is none.
  constexpr Case kCases[] = {
      {"|A|>|a|\r\n|version|>|0.9|\r\n|VERSION|>|0.8|\r\n",
       "|A|>|a|\r\n|VERSION|>|3.4.5|\r\n|VERSION|>|0.8|\r\n"},
      {"|A|>|a|\r\n|VERSIONS|>|x|\r\n", "|A|>|a|\r\n|VERSIONS|>|x|\r\n"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SpecialStore store = LoadedFrom(c.content);
    store.ApplyVersionRule("3.4.5");
    ASSERT_TRUE(store.SaveSpecials());
    EXPECT_EQ(dir_.Read("SPC.data"), c.saved) << c.content;
  }
}

// A save whose bytes the file already holds writes nothing; any difference,
// a hand-edited line included, is written.
TEST_F(SpecialStoreTest, SaveWritesOnlyWhatDiffers) {
  SpecialStore store = LoadedFrom("|A|>|1|\r\n|B|>|2|\r\n");
  int writes = 0;
  // The comparison adds one for a write step and zero for the others, and returning true lets the
  // save go on.
  store.set_commit_hook([&](RewriteStep step, const std::filesystem::path&) {
    writes += step == RewriteStep::kWrite;
    return true;
  });
  ASSERT_TRUE(store.SaveSpecials());
  EXPECT_EQ(writes, 0);
  // The list in memory has not changed here, only the file. The save must therefore compare with
  // the bytes on disk now and not with what it last loaded or saved.
  dir_.Write("SPC.data", "|A|>|1|\r\n|b|>|2|\r\n");
  ASSERT_TRUE(store.SaveSpecials());
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(dir_.Read("SPC.data"), "|A|>|1|\r\n|B|>|2|\r\n");
  store.SetValue("A", "3");
  ASSERT_TRUE(store.SaveSpecials());
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(dir_.Read("SPC.data"), "|A|>|3|\r\n|B|>|2|\r\n");
}

// The save writes a temporary file and renames it; dying before the rename
// must leave SPC.data exactly as it was.
TEST_F(SpecialStoreTest, AbandonedSaveLeavesTheOldFileUntouched) {
  const std::string content = "|user_name|>|Mary|\n\n|B|>|x>y|\r\n  junk\r";
  SpecialStore store = LoadedFrom(content);
  store.SetValue("USER_NAME", "Changed");
  int hook_calls = 0;
  store.set_commit_hook(
      [&](RewriteStep step, const std::filesystem::path& temporary) {
        // The earlier steps are let through, so the temporary file is complete when the rename is
        // refused.
        if (step != RewriteStep::kRename) return true;
        ++hook_calls;
        EXPECT_TRUE(std::filesystem::exists(temporary));
        return false;
      });
  EXPECT_FALSE(store.SaveSpecials());
  store.SetValue("user_name", "again");
  EXPECT_FALSE(store.SaveSpecials());
  // Two calls show that the second save tried again in full after the first had failed.
  EXPECT_EQ(hook_calls, 2);
  // Even the junk line and the mixed line ends are still there, so nothing was tidied in place.
  EXPECT_EQ(dir_.Read("SPC.data"), content);
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"SPC.data"});
}

// Regression: an SPC.data that could not be read was taken as empty, and
// the next save wrote the empty list over everything Ondri remembered.
TEST_F(SpecialStoreTest, UnreadableFileIsNeverReplacedByAnEmptyList) {
  // A FIFO cannot be read as a file whoever runs the test, whereas a file without read permission
  // could still be read by root.
  ASSERT_EQ(::mkfifo((dir_ / "SPC.data").c_str(), 0600), 0);
  SpecialStore store(dir_ / "SPC.data");
  store.LoadSpecials();  // a FIFO: no wait for a writer, no records
  EXPECT_TRUE(store.specials().empty());
  EXPECT_NE(store.problem().find((dir_ / "SPC.data").string()),
            std::string::npos);
  EXPECT_NE(store.problem().find("not a regular file"), std::string::npos);
  EXPECT_FALSE(store.SaveSpecials());
  EXPECT_FALSE(store.last_save_ok());
  // A rename would have put a regular file here, so the FIFO shows that the save never got that
  // far.
  EXPECT_TRUE(std::filesystem::is_fifo(dir_ / "SPC.data"));

  // Once it can be read again, it is loaded and saved as ever.
  std::filesystem::remove(dir_ / "SPC.data");
  dir_.Write("SPC.data", "|A|>|1|\r\n");
  // The successful load is what allows saving again; until then the store does not know what the
  // file holds.
  store.LoadSpecials();
  ASSERT_EQ(store.specials().size(), 1u);
  store.SetValue("A", "2");
  EXPECT_TRUE(store.SaveSpecials());
  EXPECT_TRUE(store.problem().empty());
  EXPECT_EQ(dir_.Read("SPC.data"), "|A|>|2|\r\n");
}

// A file that becomes unreadable during a run leaves the last list read.
TEST_F(SpecialStoreTest, FileThatBecomesUnreadableKeepsTheLastList) {
  SpecialStore store = LoadedFrom("|A|>|1|\r\n|B|>|2|\r\n");
  std::filesystem::remove(dir_ / "SPC.data");
  // A folder in the file's place makes the read fail, where a mere removal would count as an empty
  // list.
  std::filesystem::create_directory(dir_ / "SPC.data");
  store.LoadSpecials();
  EXPECT_EQ(store.specials().size(), 2u);
  EXPECT_FALSE(store.problem().empty());
}

// Regression: after a failed save the next rendering reloaded the old file,
// and what the user had just told Ondri was gone within the same run.
TEST_F(SpecialStoreTest, AfterAFailedSaveTheListInMemoryWinsUntilSaved) {
  SpecialStore store = LoadedFrom("|A|>|1|\r\n");
  bool disk_full = true;
  // The flag is captured by reference, so the test can free the disk later without setting a new
  // hook.
  store.set_commit_hook([&](RewriteStep step, const std::filesystem::path&) {
    return !(disk_full && step == RewriteStep::kWrite);
  });
  store.SetValue("A", "2");
  EXPECT_FALSE(store.SaveSpecials());
  EXPECT_NE(store.problem().find("cannot write"), std::string::npos);
  store.LoadSpecials();  // the file is stale: not read
  // Reading the old file here would bring back "1" and lose the change that was never saved.
  EXPECT_EQ(store.Find("A")->value, "2");
  EXPECT_FALSE(store.SaveSpecials());  // every save tries again

  disk_full = false;
  EXPECT_TRUE(store.SaveSpecials());
  EXPECT_TRUE(store.problem().empty());
  EXPECT_EQ(dir_.Read("SPC.data"), "|A|>|2|\r\n");
  dir_.Write("SPC.data", "|A|>|edited|\r\n");
  store.LoadSpecials();  // saved again: every load reads the file
  EXPECT_EQ(store.Find("A")->value, "edited");
}

// A save applies only this run's changes to the file as it is now: what the
// user or another run wrote since the last load stays.
TEST_F(SpecialStoreTest, SaveKeepsWhatOthersWroteSinceTheLoad) {
  SpecialStore mine = LoadedFrom("|A|>|1|\r\n|B|>|2|\r\n|C|>|3|\r\n");
  SpecialStore other(dir_ / "SPC.data");
  other.LoadSpecials();
  ASSERT_TRUE(mine.SetValue("A", "mine"));
  ASSERT_TRUE(other.SetValue("B", "other"));
  ASSERT_TRUE(other.SaveSpecials());
  dir_.Write("SPC.data", dir_.Read("SPC.data") + "|HAND|>|added|\r\n");
  ASSERT_TRUE(mine.SaveSpecials());
  EXPECT_EQ(dir_.Read("SPC.data"),
            "|A|>|mine|\r\n|B|>|other|\r\n|C|>|3|\r\n|HAND|>|added|\r\n");
  EXPECT_EQ(mine.Find("HAND")->value, "added");  // the list is the file's

  // A save with no change of its own writes nothing back over an edit, and
  // a record removed by hand is not brought back.
  dir_.Write("SPC.data", "|B|>|edited|\r\n");
  ASSERT_TRUE(mine.SaveSpecials());
  ASSERT_TRUE(other.SetValue("A", "gone"));
  ASSERT_TRUE(other.SaveSpecials());
  EXPECT_EQ(dir_.Read("SPC.data"), "|B|>|edited|\r\n");
}

// Files a save must not write over: their bytes stay, the problem names the
// file, and the values told are kept in memory for the run.
TEST_F(SpecialStoreTest, FilesThatCannotBeTakenInAreLeftAlone) {
  struct Case {
    const char* name;
    std::string content;  // SPC.data's bytes; a dangling link when empty
    const char* problem;
  };
  const Case kCases[] = {
      {"NothingParses", "a note\r\nanother note\r\n", "holds no record"},
      {"LineTooLong",
       "|A|>|1|\r\n|B|>|" + std::string(kMaxLineBytes, 'x') + "|\r\n",
       "has a line longer than 1 MiB"},
      {"DanglingLink", "", "which is missing: left as it is"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_ / "SPC.data");
    if (c.content.empty()) {
      std::filesystem::create_symlink("/nonexistent/mount/SPC.data",
                                      dir_ / "SPC.data");
    } else {
      dir_.Write("SPC.data", c.content);
    }
    SpecialStore store(dir_ / "SPC.data", {{"START", "Hello."}});
    store.LoadSpecials();
    EXPECT_NE(store.problem().find(c.problem), std::string::npos)
        << store.problem();
    EXPECT_EQ(store.Find("START")->value, "Hello.");
    EXPECT_TRUE(store.SetValue("colour", "blue"));
    EXPECT_FALSE(store.SaveSpecials());
    store.LoadSpecials();
    EXPECT_EQ(store.Find("COLOUR")->value, "blue");
    if (c.content.empty()) {
      EXPECT_EQ(std::filesystem::read_symlink(dir_ / "SPC.data"),
                "/nonexistent/mount/SPC.data");
    } else {
      EXPECT_EQ(dir_.Read("SPC.data"), c.content);
    }
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"SPC.data"});
  }
}

// Random runs of loads, changes, saves and edits by others, against a plain
// model of the merge: a save leaves the file as it stands on disk, each
// record in written form, with the first record of each name this run
// changed since its last save holding the latest value it was given.
TEST_F(SpecialStoreTest, SavesMergeThisRunsChangesIntoTheFileAsItIsNow) {
  std::mt19937 random(20270102);
  const char* const kNames[] = {"A", "b", "C", "D"};
  const char* const kValues[] = {"", "1", " two ", "x|y", "3"};
  auto pick = [&](const auto& options) {
    return std::string(options[random() % std::size(options)]);
  };
  // A file with at least one record: records (some of a name twice, some
  // loosely written), notes and empty lines, with any line end.
  auto random_file = [&] {
    std::string bytes;
    const std::size_t lines = 1 + random() % 6;
    for (std::size_t i = 0; i < lines; ++i) {
      switch (i == 0 ? 0 : random() % 4) {
        case 0:
        case 1:
          bytes += "|" + pick(kNames) + "|>|" + pick(kValues) + "|";
          break;
        case 2:
          bytes += " |" + pick(kNames) + "| > " + pick(kValues);
          break;
        default:
          bytes += random() % 2 ? "a note" : "";
          break;
      }
      bytes += random() % 3 ? "\r\n" : "\n";
    }
    return bytes;
  };
  const std::filesystem::path path = dir_ / "SPC.data";
  for (int round = 0; round < 300; ++round) {
    dir_.Write("SPC.data", random_file());
    SpecialStore store(path);
    store.LoadSpecials();
    // The model: what this run changed since its last save, and its list.
    std::vector<SpecialVar> pending;
    std::vector<SpecialVar> list = store.specials();
    auto first_named = [](std::vector<SpecialVar>& records,
                          std::string_view name) -> SpecialVar* {
      for (SpecialVar& record : records) {
        if (record.name == name) return &record;
      }
      return nullptr;
    };
    auto disk_records = [&] {
      std::vector<SpecialVar> records;
      const std::string bytes = dir_.Read("SPC.data");
      LineReader reader(bytes);
      std::string_view line;
      while (reader.Next(line)) {
        if (auto record = ParseSpecialLine(line)) records.push_back(*record);
      }
      return records;
    };
    for (int step = 0; step < 12; ++step) {
      SCOPED_TRACE("round " + std::to_string(round) + ", step " +
                   std::to_string(step) + ", file " +
                   ::testing::PrintToString(dir_.Read("SPC.data")));
      switch (random() % 4) {
        case 0: {
          const std::string name = ToUpper(pick(kNames));
          const std::string value = pick(kValues);
          SpecialVar* record = first_named(list, name);
          ASSERT_EQ(store.SetValue(name, value), record != nullptr);
          if (record == nullptr) break;
          record->value = value;
          SpecialVar* change = first_named(pending, name);
          if (change == nullptr) {
            pending.push_back({name, value});
          } else {
            change->value = value;
          }
          break;
        }
        case 1: {
          // The file as it stands, each line a record in written form or
          // kept as it is, with this run's changes.
          std::vector<std::string> lines;
          std::vector<SpecialVar> records;
          const std::string bytes = dir_.Read("SPC.data");
          LineReader reader(bytes);
          std::string_view line;
          while (reader.Next(line)) {
            std::optional<SpecialVar> record = ParseSpecialLine(line);
            if (record) {
              const bool first = first_named(records, record->name) == nullptr;
              records.push_back(*record);
              if (SpecialVar* change = first_named(pending, record->name);
                  change != nullptr && first) {
                records.back().value = change->value;
              }
              lines.push_back(FormatSpecialLine(records.back()));
            } else {
              lines.emplace_back(line);
            }
          }
          ASSERT_TRUE(store.SaveSpecials());
          EXPECT_EQ(dir_.Read("SPC.data"), JoinLines(lines));
          pending.clear();
          list = records;
          EXPECT_EQ(store.specials(), list);
          break;
        }
        case 2:
          dir_.Write("SPC.data", random_file());  // another run, or the user
          break;
        default:
          store.LoadSpecials();
          list = disk_records();
          for (const SpecialVar& change : pending) {
            if (SpecialVar* record = first_named(list, change.name)) {
              record->value = change.value;
            }
          }
          EXPECT_EQ(store.specials(), list);
          break;
      }
    }
  }
}

// Two runs on one folder saving at once, each its own record: every save
// reads the file under the folder's lock, so neither loses the other's.
TEST_F(SpecialStoreTest, RunsSavingAtOnceKeepEachOthersChanges) {
  dir_.Write("SPC.data", "|A|>|0|\r\n|B|>|0|\r\n");
  constexpr int kSaves = 200;
  std::vector<pid_t> children;
  for (const char* name : {"A", "B"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      SpecialStore store(dir_ / "SPC.data");
      store.LoadSpecials();
      bool ok = true;
      for (int i = 1; i <= kSaves && ok; ++i) {
        ok = store.SetValue(name, std::to_string(i)) && store.SaveSpecials();
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(dir_.Read("SPC.data"), "|A|>|200|\r\n|B|>|200|\r\n");
}

TEST_F(SpecialStoreTest, SaveIntoAMissingFolderFails) {
  SpecialStore store(dir_ / "gone" / "SPC.data");
  // A missing folder reads like a missing file, as an empty list. The save fails because it does
  // not create the folder.
  store.LoadSpecials();
  EXPECT_TRUE(store.specials().empty());
  EXPECT_FALSE(store.SaveSpecials());
  EXPECT_TRUE(dir_.Entries().empty());
}

}  // namespace
}  // namespace ondri
