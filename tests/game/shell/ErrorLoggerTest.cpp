/*
 * Saves error texts through ErrorLogger and checks the files left on disk: their name, their
 * encoding and how many are kept. The tests work on real files below LogsPath, and a failed save
 * shows as an empty result rather than an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/io/Files.h"
#include "engine/testing/TestEngine.h"
#include "game/scene/ErrorLogger.h"

using namespace engine;

namespace game {
namespace {

class ErrorLoggerTest : public ::testing::Test {
 protected:
  // The content is irrelevant, since the pruning goes by file name pattern and creation time.
  std::string Log(const std::string& name) {
    std::string file = ErrorLogger::LogsPath() + "/" + name;
    EXPECT_TRUE(Files::WriteText(file, "old"));
    return file;
  }
  TestEngine engine;
};

TEST_F(ErrorLoggerTest, WritesTheTextAfterAByteOrderMark) {
  struct Case {
    std::string text;
    std::string stored;
  } cases[] = {{"Failure: boom\n  at Build()", "Failure: boom\n  at Build()"}, {"", "[Empty or null error string]"}};
  for (const Case& c : cases) {
    auto path = ErrorLogger::SaveErrorLog(c.text);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->find('\\'), std::string::npos);
    EXPECT_EQ(std::filesystem::path(*path).parent_path(), std::filesystem::path(ErrorLogger::LogsPath()));
    std::string name = std::filesystem::path(*path).filename().string();
    EXPECT_EQ(name.rfind("ErrorLog_", 0), 0u);
    // The timestamp has fixed width, so any sample of the pattern gives the right length whatever
    // the clock says.
    EXPECT_EQ(name.size(), std::string("ErrorLog_20261226_041522_123.txt").size()) << name;
    EXPECT_EQ(*Files::ReadText(*path), "\xEF\xBB\xBF" + c.stored);
  }
}

TEST_F(ErrorLoggerTest, KeepsTheNewestTwentyByCreationTime) {
  Files::CreateDirectory(ErrorLogger::LogsPath());
  // Sorts last by name but was made first.
  std::string oldest = Log("ErrorLog_99991231_235959_999.txt");
  // Gives the first file a clearly earlier creation time, even where the file system's clock is
  // coarse.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Nineteen files and the oldest make twenty, so the save below adds a twenty-first and one has
  // to go.
  for (int i = 0; i < 19; ++i) Log("ErrorLog_20200101_000000_" + std::to_string(100 + i) + ".txt");
  std::string unrelated = Log("notes.txt");

  auto path = ErrorLogger::SaveErrorLog("new");
  ASSERT_TRUE(path);
  EXPECT_FALSE(Files::Exists(oldest));
  EXPECT_TRUE(Files::Exists(*path));
  EXPECT_TRUE(Files::Exists(unrelated));
  EXPECT_EQ(Files::List(ErrorLogger::LogsPath(), "ErrorLog_*.txt")->size(), 20u);
}

TEST_F(ErrorLoggerTest, AFolderThatCannotBeMadeGivesNoPath) {
  // A file where the folder should be.
  ASSERT_TRUE(Files::WriteText(ErrorLogger::LogsPath(), "in the way"));
  EXPECT_FALSE(ErrorLogger::SaveErrorLog("text"));
}

}  // namespace
}  // namespace game
