/*
 * Checks that game::StoredData keeps its lists of id and value records and its by-id lookups in
 * step. Writes go through setters that update a record in place, while presets and restores
 * replace whole lists and leave the lookups to be rebuilt. OnDataLoaded marks the end of a
 * restore: it refreshes the lookups first and then calls the listeners.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/testing/TestEngine.h"
#include "game/core/StoredData.h"

using namespace engine;
using game::StoredData;

TEST(StoredData, WritesReplaceInPlaceAndReadsDefault) {
  TestEngine engine;
  auto* d = GameObject::Create("gate")->AddComponent<StoredData>();
  d->SetFloat("mode", 2);
  d->SetFloat("other", 1);
  // The second write to "mode" must reuse record 0, so two ids written three times leave two
  // records, in first-write order.
  d->SetFloat("mode", 3);
  ASSERT_EQ(d->floats.size(), 2u);
  EXPECT_EQ(d->floats[0].id, "mode");
  EXPECT_FLOAT_EQ(d->floats[0].value, 3);
  EXPECT_FLOAT_EQ(d->GetFloat("mode"), 3);
  EXPECT_EQ(d->GetString("never"), "");
  EXPECT_FALSE(d->GetBool("never"));
  EXPECT_FLOAT_EQ(d->GetFloat("never"), 0);
  // An empty id is refused: no record is added.
  d->SetBool("", true);
  EXPECT_TRUE(d->booleans.empty());
  d->SetString("Key", "a");
  d->SetString("key", "b");
  EXPECT_EQ(d->GetString("Key"), "a");
  EXPECT_EQ(d->GetString("key"), "b");
  // A write after the lookups are current updates them at once.
  d->SetString("key", "c");
  EXPECT_EQ(d->GetString("key"), "c");
}

TEST(StoredData, PresetDuplicatesAnswerWithTheLaterRecordAndClonesRebuild) {
  TestEngine engine;
  Templates::Register("gate", [](GameObject& root) {
    auto* d = root.AddComponent<StoredData>();
    // Filling the list directly bypasses the setters, so both "beep" records stay, and the lookup
    // built from them has to let the later one win.
    d->booleans = {{"beep", false}, {"beep", true}};
  });
  GameObject* copy = Instantiate(Templates::Get("gate"), Vec3{}, Quaternion::identity());
  auto* d = copy->GetComponent<StoredData>();
  EXPECT_TRUE(d->GetBool("beep"));
  int loaded = 0;
  d->onDataLoaded.AddListener([&] { ++loaded; });
  d->SetBoolList({{"beep", false}});
  d->OnDataLoaded();
  EXPECT_EQ(loaded, 1);
}

// A device may read its settings before the restorer replaces the lists; the announcement
// of the restore brings the lookups up to date before its listeners read them.
TEST(StoredData, SettingsReadAfterARestoreAreTheRestoredOnes) {
  TestEngine engine;
  auto* d = GameObject::Create("repeater")->AddComponent<StoredData>();
  d->booleans = {{"beep", false}};
  d->floats = {{"mode", 1}};
  // These reads make the lookups current with the preset values, so the checks below would catch
  // answers left over from before the restore.
  EXPECT_FALSE(d->GetBool("beep"));
  EXPECT_FLOAT_EQ(d->GetFloat("mode"), 1);

  bool seenInListener = false;
  d->onDataLoaded.AddListener([&] { seenInListener = d->GetBool("beep"); });
  d->SetBoolList({{"beep", true}});
  d->SetFloatList({});
  d->SetStringList({{"label", "kitchen"}});
  d->OnDataLoaded();
  EXPECT_TRUE(seenInListener);
  EXPECT_TRUE(d->GetBool("beep"));
  EXPECT_FLOAT_EQ(d->GetFloat("mode"), 0) << "the restored, empty list replaced the template's";
  EXPECT_EQ(d->GetString("label"), "kitchen");
}
