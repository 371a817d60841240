/*
 * Covers the key-value store behind Prefs: saving, reloading, typed lookups and recovery from bad
 * files. The store is static, so each test first creates a TempFolder, which points the data
 * folder, and with it prefs.json, at an empty place. Values set in memory reach the disk only
 * through Save, and Reload drops whatever was not saved.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"

using namespace engine;

TEST(Prefs, SurvivesARestart) {
  TempFolder dir;
  Prefs::SetInt("UnlockedItem_12", 1);
  Prefs::SetFloat("Zoom", 0.1f);
  // A whole float must still come back as a float. Were it read as an integer, the lookup below
  // would return its default of -1, because types are not converted.
  Prefs::SetFloat("Whole", 2.0f);
  Prefs::SetString("Name", "Grüße");
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetInt("Unsaved", 3);
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("UnlockedItem_12"), 1);
  EXPECT_EQ(Prefs::GetFloat("Zoom"), 0.1f);
  EXPECT_EQ(Prefs::GetFloat("Whole", -1), 2.0f);
  EXPECT_EQ(Prefs::GetString("Name"), "Grüße");
  EXPECT_FALSE(Prefs::HasKey("Unsaved"));
  EXPECT_EQ(Prefs::filePath(), (dir / "prefs.json").string());
}

TEST(Prefs, OneTypePerKey) {
  TempFolder dir;
  Prefs::SetInt("k", 5);
  // A lookup with the wrong type returns the caller's default, not 5.0. Setting the key again
  // replaces both value and type.
  EXPECT_EQ(Prefs::GetFloat("k", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("k", "d"), "d");
  Prefs::SetString("k", "now text");
  EXPECT_EQ(Prefs::GetInt("k", 9), 9);
  EXPECT_EQ(Prefs::GetInt("absent", 4), 4);
  Prefs::DeleteKey("k");
  EXPECT_FALSE(Prefs::HasKey("k"));
  Prefs::SetInt("a", 1);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST(Prefs, FailedWriteKeepsTheOldFile) {
  TempFolder dir;
  Prefs::SetInt("Kept", 1);
  ASSERT_TRUE(Prefs::Save());
  std::string before = *Files::ReadText(dir / "prefs.json");

  // Point the data folder at a path whose parent is a regular file: every write fails.
  Files::WriteText(dir / "blocker", "");
  Paths::SetPersistentDataPath(dir / "blocker" / "data");
  LogCapture log;
  Prefs::SetInt("Lost", 2);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save the preferences"));
  EXPECT_EQ(*Files::ReadText(dir / "prefs.json"), before);

  // Returning to the old folder makes the store read that folder's file again: "Kept" is back, and
  // "Lost", which was only in memory, is gone.
  Paths::SetPersistentDataPath(dir.path());
  EXPECT_EQ(Prefs::GetInt("Kept"), 1);
  EXPECT_FALSE(Prefs::HasKey("Lost"));
}

TEST(Prefs, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
  // One text that breaks off, one valid JSON value that is not an object, and bytes that are not
  // UTF-8.
  for (const char* junk : {"{\"a\": 1,,", "[1, 2]", "\xff\xfe"}) {
    TempFolder dir;
    Files::WriteText(dir / "prefs.json", junk);
    LogCapture log;
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.json")) << junk;
    // The unreadable file is kept byte for byte under another name, so the Save below cannot
    // destroy it.
    EXPECT_EQ(*Files::ReadText(dir / "prefs.json.corrupt"), junk);
    Prefs::SetInt("a", 2);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 2);
  }
}
