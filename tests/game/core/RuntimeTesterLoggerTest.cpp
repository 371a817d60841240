/*
 * Tests the in-game log recorder: what it writes for each message, how it keeps its buffer within
 * a byte budget, and how it shares the buffer as a temporary file and removes that file. The
 * fixture swaps the clock, the device information and the share sheet for controlled ones, so time
 * stamps, header and file names can be compared literally. Messages enter through the engine's log
 * or Note, land in lines and are counted in currentBytes; most tests check that these two still
 * agree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "../support/SandboxFixture.h"
#include "game/core/Utility.h"
#include "engine/app/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Time.h"
#include "engine/io/Paths.h"
#include "engine/platform/FakeDeviceInfo.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "game/core/RuntimeTesterLogger.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using Clock = std::chrono::system_clock;

// 2026-03-04 05:06:07.089 UTC.
const Clock::time_point kStart = Clock::from_time_t(1772600767) + std::chrono::milliseconds(89);

class RuntimeTesterLoggerTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // The recorder stamps in local time. Without a fixed zone the expected texts would depend on
    // the machine, and tzset makes the C library pick the change up.
    setenv("TZ", "UTC", 1);
    tzset();
    now = kStart;
    // Reads the member at each call, so a test moves time on simply by changing now.
    RuntimeTesterLogger::localClock = [this] { return now; };
    auto device = std::make_unique<engine::FakeDeviceInfo>();
    auto sheet = std::make_unique<engine::FakeShareSheet>();
    // The plain pointer is taken before ownership moves to Platform; it is valid until
    // Platform::Reset in TearDown.
    shareSheet = sheet.get();
    engine::Platform::SetDeviceInfo(std::move(device));
    engine::Platform::SetShareSheet(std::move(sheet));
  }
  void TearDown() override {
    // The clock function captures this fixture, so it must not outlive it.
    RuntimeTesterLogger::localClock = nullptr;
    engine::Platform::Reset();
  }

  RuntimeTesterLogger* MakeLogger() { return GameObject::Create("Logger")->AddComponent<RuntimeTesterLogger>(); }
  // A logger with only the entries a test appends.
  RuntimeTesterLogger* MakeEmptyLogger(int capacity, int trim) {
    RuntimeTesterLogger* l = MakeLogger();
    // Lines and count are cleared together, since currentBytes must match the lines at all times;
    // resetting one alone would skew every later trim.
    l->lines.clear();
    l->currentBytes = 0;
    l->capacityBytes = capacity;
    l->trimBytes = trim;
    return l;
  }
  // Directory order is unspecified, so compare names only where a single file can be left;
  // otherwise compare the count.
  static std::vector<std::string> TempFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(engine::Paths::persistentDataPath()))
      if (e.path().filename().string().starts_with("tmp_tester_log_")) out.push_back(e.path().filename().string());
    return out;
  }

  Clock::time_point now;
  engine::FakeShareSheet* shareSheet = nullptr;
};

// The block is checked as a literal beginning plus separate lines looked up anywhere after it, so
// a line may be added to the header without breaking the test.
TEST_F(RuntimeTesterLoggerTest, HeaderDescribesTheRunAndDevice) {
  RuntimeTesterLogger* l = MakeLogger();
  ASSERT_EQ(RuntimeTesterLogger::instance, l);
  ASSERT_EQ(l->lines.size(), 1u);
  std::string expected = "===== TEST SESSION START =====\n"
                         "Local Time : 2026-03-04 05:06:07.089\n"
                         "App        : Brellow v" + Utility::GetGameVersion();
  EXPECT_EQ(l->lines[0].substr(0, expected.size()), expected);
  for (const char* line : {"\nPlatform   : Test\n", "\nDevice     : Test Device\n", "\nOS         : Test OS 1.0\n",
                           "\nEngine     : 1.0.0\n", "\nCPU / GPU  : Test CPU / Test GPU\n", "\nRAM        : 4096 MB\n",
                           "\n================================\n"})
    EXPECT_NE(l->lines[0].find(line), std::string::npos) << line;
  EXPECT_NE(l->lines[0].find("\npersistent : " + engine::Paths::persistentDataPath() + "\n"), std::string::npos);
  // Each entry costs its size plus one byte for the line break that separates it in the file.
  EXPECT_EQ(l->currentBytes, static_cast<int>(l->lines[0].size()) + 1);
}

TEST_F(RuntimeTesterLoggerTest, RecordsEveryLevelWithItsTagAndTraces) {
  RuntimeTesterLogger* l = MakeLogger();
  engine::Log::Info("plain");
  engine::Log::Write(engine::LogLevel::Warning, "careful");
  engine::Log::Error("broken");
  RuntimeTesterLogger::Note("tester note");
  // The switch is looked up for each message, so it affects only errors logged after this point.
  l->includeStackTrace = false;
  engine::Log::Error("untraced");

  // The header and the five messages above.
  ASSERT_EQ(l->lines.size(), 6u);
  EXPECT_EQ(l->lines[1], "[05:06:07.089][LOG] plain");
  // Only the first 29 characters are compared: 14 for the time, 9 for the tag, a space and five
  // letters. This leaves open whether a trace follows a warning.
  EXPECT_EQ(l->lines[2].substr(0, 29), "[05:06:07.089][WARNING] caref");
  EXPECT_EQ(l->lines[3].substr(0, 29), "[05:06:07.089][ERROR] broken\n") << "errors carry their trace";
  EXPECT_GT(l->lines[3].size(), 29u);
  EXPECT_EQ(l->lines[4], "[05:06:07.089][NOTE] tester note");
  EXPECT_EQ(l->lines[5], "[05:06:07.089][ERROR] untraced");
  int sum = 0;
  for (const auto& line : l->lines) sum += static_cast<int>(line.size()) + 1;
  EXPECT_EQ(l->currentBytes, sum);
}

// While the first logger lives, the second records nothing, not even a header. It does not take
// over when the first is destroyed either: instance becomes null and messages are lost until a new
// logger is created.
TEST_F(RuntimeTesterLoggerTest, FirstLiveLoggerWinsAndALaterSceneStartsAfresh) {
  RuntimeTesterLogger* first = MakeLogger();
  RuntimeTesterLogger* second = MakeLogger();
  engine::Log::Info("once");
  EXPECT_EQ(RuntimeTesterLogger::instance, first);
  EXPECT_TRUE(second->lines.empty());
  engine::Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(RuntimeTesterLogger::instance, nullptr);
  engine::Log::Info("nobody records this");
  RuntimeTesterLogger::Note("nor this");

  RuntimeTesterLogger* third = MakeLogger();
  EXPECT_EQ(RuntimeTesterLogger::instance, third);
  EXPECT_EQ(third->lines.size(), 1u) << "a new buffer with a new header";
}

// An entry that would exceed the capacity first drops old ones until the total is at most capacity
// minus trimBytes, or minus the entry's own size if that is larger. Trimming by a margin spares
// the next few entries a trim of their own.
TEST_F(RuntimeTesterLoggerTest, BudgetCountsUtf8BytesAndTrimsFromTheOldest) {
  RuntimeTesterLogger* l = MakeEmptyLogger(100, 30);
  // 10 letters * 2 bytes + 1 = 21; counting characters would give 11.
  l->Append("ßßßßßßßßßß");  // ten two-byte letters
  EXPECT_EQ(l->currentBytes, 21);

  for (int i = 0; i < 7; ++i) l->Append(std::string(9, static_cast<char>('a' + i)));  // 10 bytes each
  EXPECT_EQ(l->currentBytes, 91);
  // 91 - 21 = 70 reaches the target exactly, so nothing more is dropped, and the new entry makes
  // 80.
  l->Append(std::string(9, 'x'));  // 101 > 100: down to 70 first, which drops the letters
  EXPECT_EQ(l->lines.front(), std::string(9, 'a'));
  EXPECT_EQ(l->currentBytes, 80);

  // Dropping three entries of 10 takes 80 to 50, and the new 50 fill the budget exactly. Of the
  // eight entries five remain, plus this one.
  l->Append(std::string(49, 'y'));  // 130 > 100, and 50 > trimBytes: down to 100 - 50
  EXPECT_EQ(l->currentBytes, 100);
  EXPECT_EQ(l->lines.size(), 6u);
  EXPECT_EQ(l->lines.back(), std::string(49, 'y'));

  // An entry is never refused or cut: at 199 + 1 = 200 bytes it alone exceeds the capacity of 100.
  l->Append(std::string(199, 'z'));  // larger than the whole budget: everything else goes
  EXPECT_EQ(l->lines.size(), 1u);
  EXPECT_EQ(l->currentBytes, 200);
}

// 1200 messages of 36 to 38 bytes make over 43000 bytes against a budget of 4000, so trimming runs
// again and again while other threads append. A lost update would show as a difference between
// count and lines.
TEST_F(RuntimeTesterLoggerTest, LogsFromManyThreadsKeepTheAccountExact) {
  RuntimeTesterLogger* l = MakeEmptyLogger(4000, 1000);
  engine::Log::SetEcho(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 300; ++i) engine::Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  // The test reads lines without a lock, which is sound only once all writers have ended.
  for (auto& th : threads) th.join();
  engine::Log::SetEcho(true);
  int sum = 0;
  for (const auto& line : l->lines) sum += static_cast<int>(line.size()) + 1;
  EXPECT_EQ(l->currentBytes, sum);
  EXPECT_LE(l->currentBytes, 4000);
}

TEST_F(RuntimeTesterLoggerTest, SharesATemporaryFileAndDeletesItWhenTheSheetCloses) {
  RuntimeTesterLogger* l = MakeLogger();
  engine::Log::Info("before share");
  RuntimeTesterLogger::SaveAndShareNow("build 7");
  ASSERT_EQ(shareSheet->requests.size(), 1u);
  const engine::ShareRequest& request = shareSheet->requests[0];
  EXPECT_EQ(request.subject, "Tester Log");
  fs::path file = fs::path(engine::Paths::persistentDataPath()) / "tmp_tester_log_20260304_050607.txt";
  ASSERT_EQ(request.files, std::vector<std::string>{file.string()});
  EXPECT_EQ(l->lastTempPath, file.string());
  // Read before the sheet closes, because closing deletes the file.
  std::string text = engine::Files::ReadText(file).value();
  EXPECT_EQ(text.substr(0, 30), "===== TEST SESSION START =====");
  // The extra text becomes an ordinary entry, appended before the file is written, and no line
  // break follows the last entry.
  EXPECT_TRUE(text.ends_with("\n[05:06:07.089][LOG] before share\n[05:06:07.089][EXTRA] build 7")) << text;

  // Cancelling counts as closing: the file goes whether or not it was shared.
  shareSheet->Close(false, "cancelled");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(l->lastTempPath.empty());

  size_t before = l->lines.size();
  l->ShareNow("");
  EXPECT_EQ(l->lines.size(), before) << "no EXTRA entry for empty extra text";
  // The second share's sheet is never closed, so its file is still there for the logger to remove.
  engine::Object::DestroyImmediate(l->gameObject());
  EXPECT_TRUE(TempFiles().empty()) << "the logger's end takes its file along";
}

// The logger remembers one path, that of the latest share. The first close deletes the newer file
// and clears the path, so the second close finds nothing to delete and the older file remains.
TEST_F(RuntimeTesterLoggerTest, OnlyTheRememberedFileIsDeleted) {
  MakeLogger();
  RuntimeTesterLogger::SaveAndShareNow();
  // File names are exact to the second, so without this both shares would write the same file.
  now += std::chrono::seconds(1);
  RuntimeTesterLogger::SaveAndShareNow();
  ASSERT_EQ(TempFiles().size(), 2u);
  shareSheet->Close(true);
  EXPECT_EQ(TempFiles(), std::vector<std::string>{"tmp_tester_log_20260304_050607.txt"});
  shareSheet->Close(true);
  EXPECT_EQ(TempFiles().size(), 1u);
}

TEST_F(RuntimeTesterLoggerTest, WithoutAShareSheetTheFileGoesAfterTheFallbackDelay) {
  shareSheet->available = false;
  MakeLogger();
  engine::Time::SetTimeScale(0);
  RuntimeTesterLogger::SaveAndShareNow();
  EXPECT_TRUE(shareSheet->requests.empty());
  // The two steps bracket the delay: the file is still there after 9.9 s and gone after 10.1 s.
  StepSeconds(9.9);
  EXPECT_EQ(TempFiles().size(), 1u);
  StepSeconds(0.2);
  EXPECT_TRUE(TempFiles().empty()) << "real time runs while paused";
}

TEST_F(RuntimeTesterLoggerTest, AFailedWriteIsLoggedAndLeavesTheBufferForTheNextAttempt) {
  RuntimeTesterLogger* l = MakeLogger();
  // An ordinary file in the place of the data folder makes any write below it fail.
  fs::path blocked = engine.dataFolder() / "not a folder";
  ASSERT_TRUE(engine::Files::WriteText(blocked, "x"));
  engine::Paths::SetPersistentDataPath(blocked);
  engine::LogCapture log;
  RuntimeTesterLogger::SaveAndShareNow();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to write log file: "));
  EXPECT_TRUE(shareSheet->requests.empty());
  EXPECT_TRUE(l->lastTempPath.empty());
  ASSERT_GE(l->lines.size(), 2u);
  // The failure goes through the engine's log, which the recorder itself listens to, so it ends up
  // in the buffer that the next share sends.
  EXPECT_NE(l->lines.back().find("][ERROR] Failed to write log file: "), std::string::npos) << "recorded like any message";
}

}  // namespace
}  // namespace game
