/*
 * Checks how the program settles on its data folder, running ResolveDataFolder against real files
 * in a temporary install. Layout builds that install and hands out DataFolderInputs, which a test
 * alters before the call; the returned choice is then compared with what is on disk. Several tests
 * resolve more than once on one Layout, because the outcome depends on the stamp and files the
 * earlier call left in the user's folder. Tests that change the umask, working folder or
 * environment put it back before their first expectation, as that state belongs to the whole
 * process.
 */
#include "knowledge/data_folder_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "knowledge/data_sync.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace ondri {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

// Writes `content` to `path`, making the folders on the way.
void Put(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  // ASSERT_TRUE returns from Put alone, and needs it to return void. The calling test carries on
  // after a failed write, with the failure recorded.
  ASSERT_TRUE(testing::WriteFile(path, content)) << path;
}

// An installed program in a temporary folder: <root>/prefix/bin beside
// <root>/prefix/share/ondri with a little knowledge, and a home folder.
class Layout {
 public:
  // Each file gets one line of its own, such as |BRN.data|>|shipped|, so a mix-up between files
  // shows in a comparison. SPC.data is written after the loop and so holds its two records
  // whatever the loop put there. Lines end in a lone LF, which lets tests see the change to CR LF
  // in the user's folder.
  Layout() {
    fs::create_directories(bin());
    fs::create_directories(home());
    for (DataFile file : kReadFiles) {
      std::string line = "|";
      line.append(FileName(file)).append("|>|shipped|\n");
      Put(installed() / FileName(file), line);
    }
    Put(installed() / "SPC.data", "|USER_NAME|>||\n|VERSION|>|1.0|\n");
  }

  fs::path bin() const { return root_ / "prefix" / "bin"; }
  fs::path installed() const { return root_ / "prefix" / "share" / "ondri"; }
  fs::path home() const { return root_ / "home"; }
  // Gives the path only. The constructor stops at home(), so .local and everything below it is
  // absent until a test or ResolveDataFolder makes it.
  fs::path user() const { return home() / ".local" / "share" / "ondri"; }
  fs::path operator/(std::string_view name) const { return root_ / name; }

  // Inputs with nothing set but the program's folder and HOME.
  DataFolderInputs Inputs() const {
    DataFolderInputs inputs;
    inputs.executable_dir = bin();
    inputs.home = home().string();
    return inputs;
  }

 private:
  TempDir root_;
};

// Each of the first five rows switches off the source that won the row before and leaves the lower
// ones as they were, so a pass proves the order of the rules and not just that each source works
// alone.
TEST(ResolveDataFolder, ChoosesByTheFirstRuleThatApplies) {
  struct Case {
    const char* name;
    bool option;
    bool env;
    bool beside;      // DATA beside the program exists
    const char* xdg;  // "" unset, "abs" an absolute folder, else as given
    DataFolderOrigin origin;
    const char* folder;  // relative to the layout's root
  };
  const Case kCases[] = {
      {"OptionFirst", true, true, true, "abs", DataFolderOrigin::kOption,
       "opt"},
      {"ThenEnvironment", false, true, true, "abs",
       DataFolderOrigin::kEnvironment, "env"},
      {"ThenDataBeside", false, false, true, "abs",
       DataFolderOrigin::kBesideProgram, "prefix/bin/DATA"},
      {"ThenXdgDataHome", false, false, false, "abs",
       DataFolderOrigin::kUserFolder, "xdg/ondri"},
      {"ElseHome", false, false, false, "", DataFolderOrigin::kUserFolder,
       "home/.local/share/ondri"},
      {"RelativeXdgIsIgnored", false, false, false, "xdg",
       DataFolderOrigin::kUserFolder, "home/.local/share/ondri"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Layout layout;
    DataFolderInputs inputs = layout.Inputs();
    if (c.option) inputs.option = layout / "opt";
    if (c.env) inputs.ondri_data = (layout / "env").string();
    if (c.beside) fs::create_directories(layout.bin() / "DATA");
    // Copied into a std::string so that the == below compares text; on the const char* it would
    // compare addresses.
    const std::string xdg = c.xdg;
    inputs.xdg_data_home = xdg == "abs" ? (layout / "xdg").string() : xdg;

    const DataFolderChoice choice = ResolveDataFolder(inputs);

    // No error even for "opt" and "env", which do not exist: a folder named by the option or the
    // environment is accepted without a check here.
    EXPECT_EQ(choice.error, "");
    EXPECT_EQ(choice.origin, c.origin);
    EXPECT_EQ(choice.folder.dir(), layout / c.folder);
    // Only the user's folder is ever made; the others are taken as given.
    const bool user = c.origin == DataFolderOrigin::kUserFolder;
    EXPECT_FALSE(fs::exists(layout / "opt"));
    EXPECT_FALSE(fs::exists(layout / "env"));
    // The row with a relative "xdg" passes through layout.user(), since the value is ignored and
    // home is used. With an absolute one it is layout / "xdg" that appears, as the parent of
    // xdg/ondri.
    EXPECT_EQ(fs::exists(layout.user()) || fs::exists(layout / "xdg"), user);
    EXPECT_EQ(choice.folder.Exists(),
              user || c.origin == DataFolderOrigin::kBesideProgram);
    EXPECT_EQ(choice.setup,
              user ? UserFolderSetup::kCreated : UserFolderSetup::kNone);
  }
}

TEST(ResolveDataFolder, FirstRunMakesTheUserFolderFromTheInstalledKnowledge) {
  Layout layout;
  // Set after Layout is built, so that it acts only on folders ResolveDataFolder makes: 0777
  // without 027 is 0750, the mode expected below. It is restored before the first ASSERT, which
  // could otherwise leave the test with the umask still changed.
  const mode_t old_umask = ::umask(027);
  const DataFolderChoice choice = ResolveDataFolder(layout.Inputs());
  ::umask(old_umask);

  ASSERT_EQ(choice.error, "");
  EXPECT_TRUE(choice.warnings.empty());
  EXPECT_EQ(choice.setup, UserFolderSetup::kCreated);
  EXPECT_EQ(choice.installed, layout.installed());
  EXPECT_TRUE(choice.folder.MissingFiles().empty());
  for (DataFile file : kReadFiles) {
    // The shipped lines, written with CR LF.
    std::string expected;
    // Puts a CR before each LF, so "|VERSION|>|1.0|\n" is expected as "|VERSION|>|1.0|\r\n". This
    // works because the shipped files hold no CR of their own.
    for (const char c : ReadFile(layout.installed() / FileName(file))) {
      if (c == '\n') expected += '\r';
      expected += c;
    }
    EXPECT_EQ(ReadFile(layout.user() / FileName(file)), expected)
        << FileName(file);
  }
  EXPECT_FALSE(fs::exists(layout.user() / "LOG.data"));
  // Made with the user's umask, the parents on the way too.
  for (const fs::path& dir :
       {layout.user(), layout.user().parent_path(), layout.home() / ".local"}) {
    struct stat info {};
    ASSERT_EQ(::stat(dir.c_str(), &info), 0) << dir;
    // The mask 07777 takes in the set-user, set-group and sticky bits, so those must be clear too.
    EXPECT_EQ(info.st_mode & 07777, 0750u) << dir;
  }
}

TEST(ResolveDataFolder, UpgradeRefreshesKnowledgeAndKeepsValuesAndLog) {
  Layout layout;
  ASSERT_EQ(ResolveDataFolder(layout.Inputs()).setup,
            UserFolderSetup::kCreated);
  // What a run leaves: a name remembered, a log, and an edit of the brain.
  const std::string remembered = "|USER_NAME|>|Mary|\r\n|VERSION|>|1.0|\r\n";
  const std::string log = "'Mary' LOGGED IN 10:00:00 2026-01-01\r\n";
  const std::string edited = "|HELLO|>|my own reply|\r\n";
  Put(layout.user() / "SPC.data", remembered);
  Put(layout.user() / "LOG.data", log);
  Put(layout.user() / "BRN.data", edited);

  // The same installed knowledge: the folder is left as it is.
  DataFolderChoice same = ResolveDataFolder(layout.Inputs());
  // The edited brain differs from the installed one, yet nothing is refreshed: what counts is
  // whether the installed knowledge has changed since the last setup, not whether the user's files
  // match it.
  EXPECT_EQ(same.setup, UserFolderSetup::kUpToDate);
  EXPECT_EQ(ReadFile(layout.user() / "BRN.data"), edited);

  // An upgrade: a new brain and a new record in SPC.data.
  Put(layout.installed() / "BRN.data", "|HELLO|>|Hi!|\n");
  Put(layout.installed() / "SPC.data",
      "|USER_NAME|>||\n|VERSION|>|2.0|\n|MOOD|>|fine|\n");
  const DataFolderChoice upgraded = ResolveDataFolder(layout.Inputs());
  EXPECT_EQ(upgraded.error, "");
  // The edited brain is kept beside the new one, and the user told once.
  const std::string copy = "BRN.data.edited-" + TodayText();
  EXPECT_EQ(upgraded.warnings,
            std::vector<std::string>{
                "your edited " + (layout.user() / "BRN.data").string() +
                " is kept as " + copy + " beside the new one"});
  EXPECT_EQ(ReadFile(layout.user() / copy), edited);
  EXPECT_EQ(upgraded.setup, UserFolderSetup::kRefreshed);
  EXPECT_EQ(ReadFile(layout.user() / "BRN.data"), "|HELLO|>|Hi!|\r\n");
  // SPC.data is merged by record, not replaced. VERSION is already there and keeps 1.0 although
  // 2.0 is installed, and only the unknown MOOD is added at the end.
  EXPECT_EQ(ReadFile(layout.user() / "SPC.data"),
            remembered + "|MOOD|>|fine|\r\n");
  EXPECT_EQ(ReadFile(layout.user() / "LOG.data"), log);

  // The refresh must have stamped the folder, or this call would refresh again.
  EXPECT_EQ(ResolveDataFolder(layout.Inputs()).setup,
            UserFolderSetup::kUpToDate);
}

// A user folder made by hand, or copied, has no stamp: it is refreshed once.
TEST(ResolveDataFolder, AUserFolderWithoutStampIsRefreshedOnce) {
  Layout layout;
  // Put creates the user folder with this one file. Since the folder exists, the outcome is
  // kRefreshed and not kCreated, and the name in it survives while the missing VERSION record is
  // added.
  Put(layout.user() / "SPC.data", "|USER_NAME|>|Bob|\r\n");
  EXPECT_EQ(ResolveDataFolder(layout.Inputs()).setup,
            UserFolderSetup::kRefreshed);
  EXPECT_EQ(ReadFile(layout.user() / "SPC.data"),
            "|USER_NAME|>|Bob|\r\n|VERSION|>|1.0|\r\n");
  EXPECT_EQ(ResolveDataFolder(layout.Inputs()).setup,
            UserFolderSetup::kUpToDate);
}

TEST(ResolveDataFolder, WithoutInstalledKnowledgeAnExistingUserFolderIsUsed) {
  Layout layout;
  fs::remove_all(layout.installed());
  Put(layout.user() / "SPC.data", "|USER_NAME|>|Bob|\r\n");

  const DataFolderChoice choice = ResolveDataFolder(layout.Inputs());

  EXPECT_EQ(choice.error, "");
  EXPECT_EQ(choice.setup, UserFolderSetup::kNone);
  EXPECT_EQ(choice.folder.dir(), layout.user());
  EXPECT_EQ(ReadFile(layout.user() / "SPC.data"), "|USER_NAME|>|Bob|\r\n");
  // With nothing installed there is no knowledge to record, so no stamp is left and the folder
  // stays untouched.
  EXPECT_FALSE(fs::exists(layout.user() / kInstalledStampName));
}

TEST(ResolveDataFolder, NoFolderToRunOnIsAnErrorNamingWhereItLooked) {
  struct Case {
    const char* name;
    bool installed;
    bool home;
    std::vector<std::string> named;  // relative to the layout's root
  };
  const Case kCases[] = {
      {"NothingAnywhere",
       false,
       true,
       {"prefix/bin/DATA", "prefix/share/ondri", "home/.local/share/ondri"}},
      {"NoHome", true, false, {"XDG_DATA_HOME", "HOME", "--data"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Layout layout;
    if (!c.installed) fs::remove_all(layout.installed());
    DataFolderInputs inputs = layout.Inputs();
    // XDG_DATA_HOME is empty in Inputs() as well, so no user folder can be worked out, and the
    // installed knowledge has nowhere to be copied to.
    if (!c.home) inputs.home = "";

    const DataFolderChoice choice = ResolveDataFolder(inputs);

    EXPECT_EQ(choice.origin, DataFolderOrigin::kUserFolder);
    for (const std::string& part : c.named) {
      // An entry with a slash is a path under this layout's root and is looked for in full, while
      // one without, such as HOME or --data, is looked for as it stands.
      const std::string text =
          part.find('/') == std::string::npos ? part : (layout / part).string();
      EXPECT_NE(choice.error.find(text), std::string::npos)
          << text << " in: " << choice.error;
    }
    EXPECT_FALSE(fs::exists(layout.user()));
  }
}

TEST(ResolveDataFolder, AUserFolderThatCannotBeMadeIsAnError) {
  Layout layout;
  // A file where the folder's parent should be: no one can make it.
  Put(layout / "xdg", "not a folder");
  DataFolderInputs inputs = layout.Inputs();
  inputs.xdg_data_home = (layout / "xdg").string();

  const DataFolderChoice choice = ResolveDataFolder(inputs);

  EXPECT_NE(choice.error.find("cannot make your data folder " +
                              (layout / "xdg" / "ondri").string()),
            std::string::npos)
      << choice.error;
  EXPECT_NE(choice.error.find(layout.installed().string()), std::string::npos);
  // setup is kCreated even though the folder could not be made: it tells which work was chosen,
  // not that it succeeded. Look at error before relying on it.
  EXPECT_EQ(choice.setup, UserFolderSetup::kCreated);
}

TEST(ResolveDataFolder, AFolderWithoutWritePermissionIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  Layout layout;
  fs::create_directories(layout / "locked");
  // Read and search permission remain, so the folder can be looked into but nothing can be created
  // in it.
  fs::permissions(layout / "locked",
                  fs::perms::owner_read | fs::perms::owner_exec);
  DataFolderInputs inputs = layout.Inputs();
  inputs.xdg_data_home = (layout / "locked").string();

  const DataFolderChoice choice = ResolveDataFolder(inputs);
  fs::permissions(layout / "locked", fs::perms::owner_all);

  EXPECT_NE(choice.error.find((layout / "locked" / "ondri").string()),
            std::string::npos);
  // The first letter is left out so that either "Permission" or "permission" matches.
  EXPECT_NE(choice.error.find("ermission denied"), std::string::npos)
      << choice.error;
}

// An upgrade that cannot be written leaves the folder usable: a warning,
// not an error, and what the folder remembers is kept.
TEST(ResolveDataFolder, AFailedRefreshIsAWarningAndKeepsTheFolder) {
  Layout layout;
  ASSERT_EQ(ResolveDataFolder(layout.Inputs()).error, "");
  const std::string remembered = "|USER_NAME|>|Mary|\r\n";
  Put(layout.user() / "SPC.data", remembered);
  // A brain file that is a folder with something in it cannot be replaced.
  fs::remove(layout.user() / "BRN.data");
  fs::create_directories(layout.user() / "BRN.data" / "in the way");
  // Without a change to the installed knowledge the folder would count as up to date and no
  // refresh would be tried.
  Put(layout.installed() / "BRN.data", "|HELLO|>|Hi!|\n");

  const DataFolderChoice choice = ResolveDataFolder(layout.Inputs());

  EXPECT_EQ(choice.error, "");
  EXPECT_EQ(choice.setup, UserFolderSetup::kRefreshed);
  ASSERT_EQ(choice.warnings.size(), 1u);
  EXPECT_NE(choice.warnings[0].find(layout.user().string() +
                                    " could not be refreshed"),
            std::string::npos)
      << choice.warnings[0];
  EXPECT_NE(choice.warnings[0].find("BRN.data"), std::string::npos);
  // The failure on BRN.data does not hold back SPC.data: its missing VERSION record is still
  // added, so a failed refresh may be partly applied.
  EXPECT_EQ(ReadFile(layout.user() / "SPC.data"),
            remembered + "|VERSION|>|1.0|\r\n");
  // Not stamped: the next start tries again.
  EXPECT_EQ(ResolveDataFolder(layout.Inputs()).warnings.size(), 1u);
}

TEST(ResolveDataFolder, WithoutAnExecutableFolderDataIsNotLookedForHere) {
  TempDir dir;
  fs::create_directories(dir / "DATA");
  const fs::path old_cwd = fs::current_path();
  // The working folder now holds a DATA folder. If an unset program folder were treated as an
  // empty path, joining DATA to it would give a relative path that finds this one.
  fs::current_path(dir.path());
  DataFolderInputs inputs;
  inputs.home = (dir / "home").string();
  const DataFolderChoice choice = ResolveDataFolder(inputs);
  fs::current_path(old_cwd);

  EXPECT_EQ(choice.origin, DataFolderOrigin::kUserFolder);
  EXPECT_NE(choice.error, "");  // no installed knowledge to make it from
  EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST(DataFolderChoice, PathsFromTheEnvironmentAndTheProgram) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* user;
  };
  // A relative path counts as unset for both variables. With "rel" and "/h" the home is used, and
  // when neither is absolute the result is an empty path.
  const Case kCases[] = {
      {"/x", "/h", "/x/ondri"},
      {"", "/h", "/h/.local/share/ondri"},
      {"rel", "/h", "/h/.local/share/ondri"},
      {"", "rel", ""},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(UserDataDir(c.xdg, c.home), fs::path(c.user))
        << c.xdg << " " << c.home;
  }
  struct Installed {
    const char* exe_dir;
    const char* installed;
  };
  // The folder is share/ondri beside the program's own folder. A trailing slash must not count as
  // a level: "/opt/ondri/bin/" gives /opt/ondri/share/ondri, not /opt/ondri/bin/share/ondri. The
  // root is its own parent, and a relative or empty folder gives an empty path.
  const Installed kInstalled[] = {
      {"/usr/bin", "/usr/share/ondri"},
      {"/opt/ondri/bin/", "/opt/ondri/share/ondri"},
      {"/", "/share/ondri"},
      {"bin", ""},
      {"", ""},
  };
  for (const Installed& c : kInstalled) {
    EXPECT_EQ(InstalledKnowledgeDir(c.exe_dir), fs::path(c.installed))
        << c.exe_dir;
  }
}

TEST(DataFolderChoice, ReadsTheProcessEnvironment) {
  struct Variable {
    const char* name;
    const char* value;
  };
  const Variable kVariables[] = {
      {"ONDRI_DATA", "/o"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}};
  std::vector<std::optional<std::string>> saved;
  for (const Variable& v : kVariables) {
    const char* old = std::getenv(v.name);
    // The old value is copied before setenv, which may make the pointer from getenv invalid.
    // nullopt marks a variable that was not set, so that the loop below removes it again instead
    // of leaving it empty.
    saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(v.name, v.value, 1);
  }
  const DataFolderInputs inputs = ProcessDataFolderInputs(fs::path("/d"));
  ::unsetenv("ONDRI_DATA");
  const DataFolderInputs unset = ProcessDataFolderInputs(std::nullopt);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) {
      ::setenv(kVariables[i].name, saved[i]->c_str(), 1);
    } else {
      ::unsetenv(kVariables[i].name);
    }
  }

  EXPECT_EQ(inputs.option, fs::path("/d"));
  EXPECT_EQ(inputs.ondri_data, "/o");
  EXPECT_EQ(inputs.xdg_data_home, "/x");
  EXPECT_EQ(inputs.home, "/h");
  EXPECT_EQ(inputs.executable_dir, ExecutableDir());
  EXPECT_EQ(unset.ondri_data, "");
  EXPECT_FALSE(unset.option);
}

TEST(DataFolderChoice, FingerprintFollowsTheKnowledgeFilesOnly) {
  Layout layout;
  TempDir copy;
  for (DataFile file : kReadFiles) {
    Put(copy / FileName(file), ReadFile(layout.installed() / FileName(file)));
  }
  // The value the rest is measured against. The copy has the same bytes in another folder, and
  // LOG.data is then added to it; neither may alter the result.
  const std::uint64_t shipped = KnowledgeFingerprint(layout.installed());
  EXPECT_EQ(KnowledgeFingerprint(copy.path()), shipped);  // not the path

  Put(copy / "LOG.data", "a log\r\n");
  EXPECT_EQ(KnowledgeFingerprint(copy.path()), shipped);

  struct Change {
    const char* file;
    const char* content;  // nullptr: the file is removed
  };
  // Small differences have to count: one added CR, or one letter's case. The last two rows tell an
  // emptied file from a removed one, and both must differ from the shipped state.
  const Change kChanges[] = {
      {"STR.data", "|STR.data|>|shipped|\r\n"},  // line ends count
      {"BRN.data", "|BRN.data|>|shippeD|\n"},
      {"CNV.data", ""},
      {"PNF.data", nullptr},
  };
  for (const Change& c : kChanges) {
    // A new copy for each row, so that a single change accounts for the difference.
    TempDir changed;
    for (DataFile file : kReadFiles) {
      Put(changed / FileName(file),
          ReadFile(layout.installed() / FileName(file)));
    }
    if (c.content) {
      Put(changed / c.file, c.content);
    } else {
      fs::remove(changed / c.file);
    }
    EXPECT_NE(KnowledgeFingerprint(changed.path()), shipped) << c.file;
  }
}

TEST(DataFolderChoice, EachOriginHasItsOwnText) {
  const DataFolderOrigin kOrigins[] = {
      DataFolderOrigin::kOption, DataFolderOrigin::kEnvironment,
      DataFolderOrigin::kBesideProgram, DataFolderOrigin::kUserFolder};
  std::set<std::string_view> texts;
  for (DataFolderOrigin origin : kOrigins) {
    EXPECT_FALSE(OriginText(origin).empty());
    texts.insert(OriginText(origin));
  }
  // A set drops duplicates, so two origins sharing a text would leave three entries for four
  // origins.
  EXPECT_EQ(texts.size(), std::size(kOrigins));
  EXPECT_EQ(OriginText(DataFolderOrigin::kOption), "--data");
  EXPECT_EQ(OriginText(DataFolderOrigin::kEnvironment), "ONDRI_DATA");
}

}  // namespace
}  // namespace ondri
