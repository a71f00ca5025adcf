#include "knowledge/line_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace ondri {
namespace {

using testing::TempDir;
using NumberedLines = std::vector<std::pair<std::size_t, std::string>>;

// The line number is asked for after Next(), when it belongs to the line just returned. Each view
// is copied into a string of its own.
NumberedLines ReadAll(std::string_view buffer) {
  NumberedLines lines;
  LineReader reader(buffer);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(reader.line_number(), line);
  return lines;
}

TEST(LineReader, EndsLinesAtCrCrLfAndLoneLfAndSkipsEmptyOnes) {
  struct Case {
    std::string_view buffer;
    NumberedLines lines;
  };
  const Case kCases[] = {
      {"", {}},
      {"\r\n\r\n\n\r", {}},
      {"a", {{1, "a"}}},
      {"a\r\n", {{1, "a"}}},
      {"a\r\nb", {{1, "a"}, {2, "b"}}},
      {"a\r\n\r\nb\r\n", {{1, "a"}, {3, "b"}}},
      {"a\nb\n", {{1, "a"}, {2, "b"}}},
      {"a\rb", {{1, "a"}, {2, "b"}}},
      // LF CR is two line ends; so is CR CR LF.
      {"a\n\rb", {{1, "a"}, {3, "b"}}},
      {"a\r\r\nb", {{1, "a"}, {3, "b"}}},
      {"a\r\n\nb", {{1, "a"}, {3, "b"}}},
      {" ", {{1, " "}}},
      {"\r\n \r\n", {{2, " "}}},
      {"\ta\t|>\r", {{1, "\ta\t|>"}}},
      {std::string_view("x\0y\r\n", 5), {{1, std::string("x\0y", 3)}}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ReadAll(c.buffer), c.lines) << ::testing::PrintToString(c.buffer);
  }
}

TEST(ReadWholeFile, KeepsEveryByteAndFailsEmptyForWhatCannotBeRead) {
  TempDir dir;
  // The length is given because a plain C string would stop at the NUL, after three of the eight
  // bytes.
  const std::string bytes("a\r\n\0\xFF\xC3\n\r", 8);
  std::string out = "left over";
  ASSERT_TRUE(ReadWholeFile(dir.Write("f.data", bytes), out));
  EXPECT_EQ(out, bytes);

  // Old content in the output shows that a failed read clears it and does not just leave it alone.
  out = "left over";
  EXPECT_FALSE(ReadWholeFile(dir / "missing.data", out));
  EXPECT_EQ(out, "");
  out = "left over";
  EXPECT_FALSE(ReadWholeFile(dir.path(), out));
  EXPECT_EQ(out, "");
}

// The pieces of a file for a given block size, joined, are the file; every
// piece but the last ends at a line end that no later byte extends (the LF
// of CR LF is never left for the next piece).
TEST(LinePieceReader, CutsTheFileIntoPiecesOfWholeLines) {
  TempDir dir;
  // The small blocks split CR from LF in "cr\r\nsplit", and the line of 1000 x is longer than all
  // blocks but the last, so a piece must be able to grow past its block until a line end is found.
  const std::string kFiles[] = {
      "",
      "one line without an end",
      "a\r\nb\r\n",
      "lone\rcr\rends\r",
      "cr\r\nsplit\r\n\r\n\n\rmixed\nends",
      std::string(1000, 'x') + "\r\n" + std::string(10, 'y'),
  };
  for (const std::string& bytes : kFiles) {
    const std::filesystem::path file = dir.Write("f.data", bytes);
    for (const std::size_t block : {1u, 2u, 3u, 7u, 64u, 4096u}) {
      SCOPED_TRACE(::testing::PrintToString(bytes) + ", block " +
                   std::to_string(block));
      std::string buffer = "left over";
      LinePieceReader reader(file, buffer, block);
      std::string joined;
      std::string_view piece;
      while (reader.Next(piece)) {
        // The test stops here on an empty piece, since a reader that kept giving them would never
        // end the loop.
        ASSERT_FALSE(piece.empty());
        joined.append(piece);
        // The last piece is left out because a file may end without a line end. The size check
        // also keeps the index below inside the file. For "a\r\nb", a first piece "a\r" fails, as
        // the next byte is the LF.
        if (joined.size() < bytes.size()) {
          const char end = piece.back();
          EXPECT_TRUE(end == '\n' ||
                      (end == '\r' && bytes[joined.size()] != '\n'))
              << "a piece ends inside a line: " << piece;
        }
      }
      EXPECT_EQ(joined, bytes);
      // An empty file gives no piece either, so only the outcome tells it from a missing or
      // unreadable one.
      EXPECT_EQ(reader.outcome(), ReadOutcome::kRead);
    }
  }
}

// The lines of every piece the reader gives for `path`.
std::vector<std::string> PieceLines(const std::filesystem::path& path,
                                    std::size_t block, std::size_t max_line,
                                    std::size_t& capacity) {
  std::vector<std::string> lines;
  std::string buffer;
  LinePieceReader reader(path, buffer, block, max_line);
  std::string_view piece;
  while (reader.Next(piece)) {
    LineReader line_reader(piece, max_line);
    std::string_view line;
    while (line_reader.Next(line)) lines.emplace_back(line);
  }
  capacity = buffer.capacity();
  return lines;
}

// Lines longer than the bound are skipped, however the blocks fall, and
// the buffer never holds much more than the bound.
TEST(LinePieceReader, SkipsLinesLongerThanTheBound) {
  TempDir dir;
  constexpr std::size_t kBound = 1000;
  dir.Write("f.data", std::string(kBound + 1, 'a') + "\r\nshort\r" +
                          std::string(kBound, 'b') + "\n" +
                          std::string(50 * kBound, 'c') + "\r\nlast\r\n" +
                          std::string(kBound + 5, 'd'));
  for (const std::size_t block : {1, 7, 64, 999, 1000, 1001, 4096, 1 << 20}) {
    SCOPED_TRACE(block);
    std::size_t capacity = 0;
    EXPECT_EQ(
        PieceLines(dir / "f.data", block, kBound, capacity),
        (std::vector<std::string>{"short", std::string(kBound, 'b'), "last"}));
    EXPECT_LE(capacity, 2 * (kBound + block) + 64);
  }
}

// Random files of short lines with every kind of line end, read in blocks
// of every small size with a small bound: the pieces hold the lines a plain
// split of the whole file gives, those longer than the bound left out.
TEST(LinePieceReader, GivesThePlainSplitsLinesWhereverBlocksFall) {
  TempDir dir;
  std::mt19937 random(20270102);
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i) bytes += "ab\r\n"[random() % 4];
    const std::size_t max_line = 1 + random() % 6;
    std::vector<std::string> expected;
    std::string line;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
      if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
        line += bytes[i];
        continue;
      }
      if (!line.empty() && line.size() <= max_line) expected.push_back(line);
      line.clear();
      if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    }
    const std::filesystem::path file = dir.Write("f.data", bytes);
    for (std::size_t block = 1; block <= 9; ++block) {
      SCOPED_TRACE(::testing::PrintToString(bytes) + ", block " +
                   std::to_string(block) + ", bound " +
                   std::to_string(max_line));
      std::size_t capacity = 0;
      ASSERT_EQ(PieceLines(file, block, max_line, capacity), expected);
    }
  }
}

// Regression: every block read made the reader search the whole buffer
// again, so a line of n bytes cost n * n / block; this one took hours.
TEST(LinePieceReader, ReadsALongLineInTimeInProportionToItsLength) {
  TempDir dir;
  const std::string line(std::size_t{8} << 20, 'x');
  dir.Write("f.data", "a\r\n" + line + "\r\nb\r\n");
  std::size_t capacity = 0;
  EXPECT_EQ(PieceLines(dir / "f.data", 64, std::size_t{16} << 20, capacity),
            (std::vector<std::string>{"a", line, "b"}));
}

TEST(LinePieceReader, FileLargerThanTheBoundIsNotRead) {
  TempDir dir;
  dir.Write("f.data", std::string(100, 'x') + "\r\n");
  std::string buffer;
  LinePieceReader reader(dir / "f.data", buffer, 16, 1000, 64);
  std::string_view piece;
  EXPECT_FALSE(reader.Next(piece));
  EXPECT_EQ(reader.outcome(), ReadOutcome::kFailed);
  EXPECT_NE(reader.error().find("is larger than"), std::string::npos);
  std::string error;
  EXPECT_EQ(ReadWholeFile(dir / "f.data", buffer, error, 64),
            ReadOutcome::kFailed);
  EXPECT_NE(error.find("is larger than"), std::string::npos);
}

TEST(LinePieceReader, GivesNoPieceOfWhatCannotBeRead) {
  TempDir dir;
  std::string buffer;
  std::string_view piece;
  LinePieceReader missing(dir / "missing.data", buffer);
  EXPECT_FALSE(missing.Next(piece));
  EXPECT_EQ(missing.outcome(), ReadOutcome::kMissing);

  // Opening a FIFO for reading normally waits for a writer. There is none here, so a reader that
  // opened it in the plain way would hang this test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::filesystem::path& path : {dir.path(), dir / "fifo"}) {
    LinePieceReader reader(path, buffer);
    EXPECT_FALSE(reader.Next(piece)) << path;
    EXPECT_EQ(reader.outcome(), ReadOutcome::kFailed) << path;
    EXPECT_NE(reader.error().find("not a regular file"), std::string::npos)
        << reader.error();
  }
}

TEST(ReadLines, CopiesTheNonEmptyLinesOfAFile) {
  TempDir dir;
  EXPECT_EQ(ReadLines(dir.Write("f.data", "one\r\n\r\n two\nthree\rfour")),
            (std::vector<std::string>{"one", " two", "three", "four"}));
  EXPECT_TRUE(ReadLines(dir / "missing.data").empty());
}

TEST(Pieces, CutAtEverySeparator) {
  struct Case {
    std::string_view text;
    char separator;
    std::vector<std::string_view> pieces;
  };
  // A text with n separators has n + 1 pieces: "a>b>" has two and gives "a", "b" and an empty last
  // piece. The empty text therefore has one piece, not zero.
  const Case kCases[] = {
      {"", '>', {""}},
      {"abc", '>', {"abc"}},
      {">", '>', {"", ""}},
      {"a>b>", '>', {"a", "b", ""}},
      {"|x|>|y|>z", '>', {"|x|", "|y|", "z"}},
      {"|x|>|y|", '|', {"", "x", ">", "y", ""}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Split(c.text, c.separator), c.pieces) << c.text;
    EXPECT_EQ(CountPieces(c.text, c.separator), c.pieces.size()) << c.text;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(PieceAt(c.text, c.separator, i), c.pieces[i]) << c.text;
    }
    // An index past the end gives the same result as an empty piece, so a caller who must tell
    // them apart needs CountPieces().
    EXPECT_EQ(PieceAt(c.text, c.separator, c.pieces.size()), "") << c.text;
    EXPECT_EQ(PieceAt(c.text, c.separator, 1000), "") << c.text;
  }
}

TEST(PhraseOf, TakesTheTextBetweenTheFirstTwoBars) {
  struct Case {
    std::string_view field;
    std::string_view phrase;
  };
  // Text before the first bar is dropped and spaces between the bars are kept. Without a second
  // bar the phrase runs to the end, as in "|open", while without any bar it is empty.
  constexpr Case kCases[] = {
      {"|you|", "you"},     {"  |a b|  ", "a b"},
      {"x| c |y|z", " c "}, {"|open", "open"},
      {"||", ""},           {"|", ""},
      {"no bars", ""},      {"", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(PhraseOf(c.field), c.phrase) << c.field;
  }
}

class RewriteLinesTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // This member is built from dir_, so it must stay declared after it.
  const std::filesystem::path file_ = dir_ / "SPC.data";
};

TEST_F(RewriteLinesTest, ReplacesTheFileWithCrLfLines) {
  // The old content is longer than the new, so a tail left behind by overwriting in place would
  // show.
  dir_.Write("SPC.data", "an old and much longer content\n");
  const std::vector<std::string> lines = {"|A|>|1|", "", " b "};
  ASSERT_TRUE(RewriteLines(file_, lines));
  // An empty string in the list becomes an empty line, and the last line gets its CR LF too.
  EXPECT_EQ(dir_.Read("SPC.data"), "|A|>|1|\r\n\r\n b \r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"SPC.data"});

  // An empty list empties the file and does not remove it.
  ASSERT_TRUE(RewriteLines(file_, {}));
  EXPECT_EQ(dir_.Read("SPC.data"), "");
  EXPECT_TRUE(std::filesystem::exists(file_));
}

TEST_F(RewriteLinesTest, CreatesAMissingFileAndKeepsPermissions) {
  const std::vector<std::string> lines = {"x"};
  ASSERT_TRUE(RewriteLines(file_, lines));
  EXPECT_EQ(dir_.Read("SPC.data"), "x\r\n");

  ::chmod(file_.c_str(), 0640);
  ASSERT_TRUE(RewriteLines(file_, lines));
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A failure at any step (a full disk at the write, an I/O error at the
// flush, a rename refused) leaves the old file, no temporary file, and a
// reason that names the step and the path.
TEST_F(RewriteLinesTest, FailedStepLeavesTheOldFileAndNoTemporary) {
  struct Case {
    RewriteStep step;
    std::string_view reason;
  };
  const Case kCases[] = {{RewriteStep::kWrite, "cannot write "},
                         {RewriteStep::kSync, "cannot flush "},
                         {RewriteStep::kRename, "cannot rename "}};
  const std::string old_content = "|a|>|1|\n\n  junk line\r";
  const std::vector<std::string> lines = {"|A|>|2|"};
  for (const Case& c : kCases) {
    dir_.Write("SPC.data", old_content);
    std::string seen;
    std::filesystem::path temporary;
    std::string error;
    // The hook returns true until the chosen step and false there, which makes that step fail
    // after the earlier ones have really run.
    EXPECT_FALSE(RewriteLines(
        file_, lines,
        [&](RewriteStep step, const std::filesystem::path& t) {
          temporary = t;
          ReadWholeFile(t, seen);
          return step != c.step;
        },
        &error));
    // The temporary file must be in the target's own folder, because a rename works only within
    // one file system.
    EXPECT_EQ(temporary.parent_path(), dir_.path());
    EXPECT_EQ(dir_.Read("SPC.data"), old_content);
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"SPC.data"});
    EXPECT_TRUE(error.starts_with(c.reason)) << error;
    EXPECT_NE(error.find(temporary.string()), std::string::npos) << error;
    // A step refused by the hook is reported with the system's text for EIO.
    EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;
  }
  // Just before the rename the temporary file holds the finished content.
  EXPECT_EQ(RewriteLines(file_, lines,
                         [&](RewriteStep step, const std::filesystem::path& t) {
                           if (step == RewriteStep::kRename) {
                             EXPECT_EQ(dir_.Read(t.filename().string()),
                                       "|A|>|2|\r\n");
                           }
                           return true;
                         }),
            true);
  EXPECT_EQ(dir_.Read("SPC.data"), "|A|>|2|\r\n");
}

// What the user set up stays: a link is saved through, a read-only file is
// not replaced (even by root), and the mode carries over.
TEST_F(RewriteLinesTest, KeepsTheUsersArrangement) {
  const std::vector<std::string> lines = {"new"};
  dir_.Write("real.data", "old\r\n");
  // A relative link target is resolved from the folder of the link, not from the working
  // directory.
  std::filesystem::create_symlink("real.data", file_);
  ASSERT_TRUE(RewriteLines(file_, lines));
  // A rename onto the link's own path would replace the link, so the rewrite has to work on the
  // file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(dir_.Read("real.data"), "new\r\n");

  ::chmod((dir_ / "real.data").c_str(), 0444);
  std::string error;
  // No hook is passed, so the refusal comes from the file's mode. A rename needs write permission
  // on the folder alone, so the mode has to be checked separately.
  EXPECT_FALSE(
      RewriteLines(file_, std::vector<std::string>{"other"}, {}, &error));
  EXPECT_EQ(dir_.Read("real.data"), "new\r\n");
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(dir_.Entries(),
            (std::vector<std::string>{"SPC.data", "real.data"}));
}

// Only temporaries that no live rewrite owns go: one named by a running
// process stays, and so does one whose lock is held (a writer in another
// pid namespace).
TEST_F(RewriteLinesTest, StaleTemporariesOfTheFileAloneAreRemoved) {
  const std::string live = ".SPC.data.tmp." + std::to_string(::getpid()) + ".3";
  const std::string locked = ".SPC.data.tmp.99999998.0";
  for (const std::string& name :
       {std::string(".SPC.data.tmp.99999999.0"),
        std::string(".SPC.data.tmp.99999997.17"), live, locked,
        std::string(".SPC.data.tmp.1.x"), std::string(".SPC.data.tmp."),
        std::string("SPC.data"), std::string(".BRN.data.tmp.99999999.0"),
        std::string("SPC.data.tmp.99999999.0")}) {
    dir_.Write(name, "x");
  }
  const int held = ::open((dir_ / locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  RemoveStaleTemporaries(file_);
  ::close(held);
  std::vector<std::string> kept = {".BRN.data.tmp.99999999.0",
                                   ".SPC.data.tmp.",
                                   ".SPC.data.tmp.1.x",
                                   live,
                                   locked,
                                   "SPC.data",
                                   "SPC.data.tmp.99999999.0"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(dir_.Entries(), kept);
}

// Runs `body` in a child process and returns its exit code (-1 when it
// did not exit).
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Regression: a rewrite through a link (or in a shared folder) into a file
// of another user replaced it with one of the saver's own.
TEST_F(RewriteLinesTest, FileOfAnotherUserIsNotTakenOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kOther = 65534;
  dir_.Write("theirs.data", "theirs\r\n");
  ::chmod((dir_ / "theirs.data").c_str(), 0666);
  ::chmod(dir_.path().c_str(), 0777);
  std::filesystem::create_symlink(dir_ / "theirs.data", file_);
  const int code = InChild([&] {
    if (::setgid(kOther) != 0 || ::setuid(kOther) != 0) return 2;
    std::string error;
    if (RewriteLines(file_, std::vector<std::string>{"mine"}, {}, &error)) {
      return 1;
    }
    return error.find("belongs to another user") != std::string::npos ? 0 : 3;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir_.Read("theirs.data"), "theirs\r\n");
  struct stat info {};
  ASSERT_EQ(::stat((dir_ / "theirs.data").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(dir_.Entries(),
            (std::vector<std::string>{"SPC.data", "theirs.data"}));
}

TEST_F(RewriteLinesTest, FailsWithoutAFolder) {
  const std::vector<std::string> lines = {"x"};
  EXPECT_FALSE(RewriteLines(dir_ / "gone" / "SPC.data", lines));
  EXPECT_TRUE(dir_.Entries().empty());
}

TEST(AppendLine, AddsCrLfLinesAtTheEndAndCreatesTheFile) {
  TempDir dir;
  ASSERT_TRUE(AppendLine(dir / "LOG.data", "first"));
  ASSERT_TRUE(AppendLine(dir / "LOG.data", ""));
  EXPECT_EQ(dir.Read("LOG.data"), "first\r\n\r\n");

  // An existing file is never shortened, even without a final line end.
  dir.Write("LOG.data", "old\r\nno end");
  // No line end is put in first, so the new text joins the unfinished last line.
  ASSERT_TRUE(AppendLine(dir / "LOG.data", "new"));
  EXPECT_EQ(dir.Read("LOG.data"), "old\r\nno endnew\r\n");
}

// Regression: a failed append cut the file back to the size it had seen,
// which removes whatever another writer appended meanwhile. Here the file
// size limit stops the write part way.
TEST(AppendLine, AFailedAppendNeverShortensTheFile) {
  TempDir dir;
  dir.Write("LOG.data", "old\r\n");
  const int code = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10, 10};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return AppendLine(dir / "LOG.data", "a line too long to fit") ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.Read("LOG.data"), "old\r\na lin");
}

TEST(AppendLine, FailsForAMissingFolderOrAPathThatIsNoFile) {
  TempDir dir;
  EXPECT_FALSE(AppendLine(dir / "gone" / "LOG.data", "x"));
  std::filesystem::create_directory(dir / "LOG.data");
  EXPECT_FALSE(AppendLine(dir / "LOG.data", "x"));
}

}  // namespace
}  // namespace ondri
