/*
 * Exercises reading, writing, listing, moving and deleting through Files against a real folder on
 * disk. Each test starts with a TempFolder, builds paths from it with the / operator and lets its
 * destructor remove what was written. Results are tested for success before being dereferenced
 * wherever a failure is plausible, and failures are checked through the error text or plain
 * falseness. FileSizeLimit provides the one failure that needs help from the system.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "TempFolder.h"
#include "engine/io/Files.h"

using namespace engine;

// Makes every write past `bytes` fail as a full disk would, for the life of the object.
// Works for root too, unlike file permissions.
class FileSizeLimit {
 public:
  // Going past RLIMIT_FSIZE normally raises SIGXFSZ, which ends the process. With the signal
  // ignored, the write call returns an error instead. Only the soft limit is lowered: the hard
  // limit stays, so the destructor may raise the soft one again without privileges. The limit
  // covers the whole process, so keep the object's scope tight.
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

TEST(Files, TextAndBytesRoundTrip) {
  TempFolder dir;
  ASSERT_TRUE(Files::WriteText(dir / "a.txt", "héllo\n"));
  EXPECT_EQ(*Files::ReadText(dir / "a.txt"), "héllo\n");
  // Zero, 255, line feed and carriage return are the bytes that string handling or newline
  // translation would change.
  std::vector<uint8_t> bytes = {0, 255, 10, 13};
  ASSERT_TRUE(Files::WriteAtomic(dir / "b.bin", bytes));
  EXPECT_EQ(*Files::ReadBytes(dir / "b.bin"), bytes);
  EXPECT_EQ(*Files::Size(dir / "b.bin"), 4u);
  auto missing = Files::ReadText(dir / "none.txt");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("none.txt"), std::string::npos);
  EXPECT_FALSE(Files::ReadBytes(dir.path()));
}

TEST(Files, CappedReadsRefuseLargerFiles) {
  TempFolder dir;
  ASSERT_TRUE(Files::WriteText(dir / "ten.txt", "0123456789"));
  // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. Zero is a real
  // limit too, not a way to ask for no limit.
  EXPECT_EQ(*Files::ReadText(dir / "ten.txt", 10), "0123456789");
  EXPECT_EQ(Files::ReadBytes(dir / "ten.txt", 10)->size(), 10u);
  auto text = Files::ReadText(dir / "ten.txt", 9);
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().find("larger than the limit of 9 bytes"), std::string::npos) << text.error();
  EXPECT_FALSE(Files::ReadBytes(dir / "ten.txt", 0));
  EXPECT_FALSE(Files::ReadBytes(dir / "none.bin", 100));
}

TEST(Files, AtomicWriteKeepsTheOldFileWhenItFails) {
  TempFolder dir;
  ASSERT_TRUE(Files::WriteAtomic(dir / "save.bsave", "old contents"));
  {
    // Eight bytes is far below the 4096 about to be written, so the write breaks off partway. The
    // inner scope lifts the limit before the checks.
    FileSizeLimit limit(8);
    EXPECT_FALSE(Files::WriteAtomic(dir / "save.bsave", std::string(4096, 'n')));
  }
  EXPECT_EQ(*Files::ReadText(dir / "save.bsave"), "old contents");
  EXPECT_EQ(Files::List(dir.path())->size(), 1u) << "the temporary file is cleaned up";

  ASSERT_TRUE(Files::WriteText(dir / "plain", "x"));
  EXPECT_FALSE(Files::WriteAtomic(dir / "plain" / "child", "y"));  // parent is a file
  EXPECT_FALSE(Files::CreateDirectory(dir / "plain" / "sub"));
}

TEST(Files, ListByPatternSorted) {
  TempFolder dir;
  // Created out of order to show the sorting. "d.bsave.tmp" shows that the pattern must match the
  // whole name, and the folder "z.bsave" that List returns files only.
  for (const char* name : {"b.bsave", "a.bsave", "c.bmap", "d.bsave.tmp"}) Files::WriteText(dir / name, "");
  Files::CreateDirectory(dir / "z.bsave");
  auto saves = Files::List(dir.path(), "*.bsave");
  ASSERT_TRUE(saves);
  EXPECT_EQ(*saves, (std::vector<std::string>{(dir / "a.bsave").string(), (dir / "b.bsave").string()}));
  EXPECT_EQ(*Files::ListDirectories(dir.path()), std::vector<std::string>{(dir / "z.bsave").string()});
  EXPECT_FALSE(Files::List(dir / "missing"));
}

TEST(Files, MoveCopyDelete) {
  TempFolder dir;
  Files::WriteText(dir / "a", "A");
  Files::WriteText(dir / "b", "B");
  // The target already exists, so this also shows that Move replaces it.
  ASSERT_TRUE(Files::Move(dir / "a", dir / "b"));
  EXPECT_FALSE(Files::Exists(dir / "a"));
  EXPECT_EQ(*Files::ReadText(dir / "b"), "A");
  ASSERT_TRUE(Files::Copy(dir / "b", dir / "c"));
  EXPECT_EQ(*Files::ReadText(dir / "c"), "A");
  EXPECT_TRUE(Files::Delete(dir / "c"));
  EXPECT_TRUE(Files::Delete(dir / "c")) << "a missing file is not an error";
  EXPECT_FALSE(Files::Move(dir / "nothing", dir / "d"));
  EXPECT_FALSE(Files::Delete(dir.path()));
}

TEST(Files, MoveAcrossFileSystemsCopies) {
  TempFolder dir;
  struct stat a {}, b {};
  // A rename cannot cross file systems, so the test needs two different device numbers to reach
  // the copying path.
  if (stat(dir.path().c_str(), &a) != 0 || stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to move across";
  // This file lies outside the TempFolder, so the test deletes it itself. The process id keeps
  // simultaneous runs apart.
  auto target = std::filesystem::path("/dev/shm") / ("brellow-move-" + std::to_string(getpid()));
  Files::WriteText(dir / "a", "across");
  ASSERT_TRUE(Files::Move(dir / "a", target));
  EXPECT_FALSE(Files::Exists(dir / "a"));
  EXPECT_EQ(*Files::ReadText(target), "across");
  Files::Delete(target);
}

TEST(Files, CreationTimeIsKnown) {
  TempFolder dir;
  Files::WriteText(dir / "f", "x");
  auto created = Files::CreationTime(dir / "f");
  ASSERT_TRUE(created) << created.error();
  EXPECT_LE(*created, *Files::ModificationTime(dir / "f"));
  EXPECT_GT(created->time_since_epoch().count(), 0);
  EXPECT_FALSE(Files::CreationTime(dir / "missing"));
}
