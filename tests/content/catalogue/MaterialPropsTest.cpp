/*
 * Checks the props that exist in many variants per material, and two of them more closely: the
 * tyre with its open centre and the bumper that throws things back. The fixture builds the sandbox
 * and registers the catalogue. Props are picked from the item list by id range or by name, then
 * instantiated and examined as physical objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "../../game/support/SandboxFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/MaterialProps.h"
#include "content/sounds/CollisionSounds.h"
#include "engine/object/Templates.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/scene/ItemCatalogue.h"

namespace content {
namespace {

using game::MaterialType;
using game::PhysicalBehaviour;

class MaterialPropsTest : public game::testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    RegisterCatalogue();
  }
};

TEST_F(MaterialPropsTest, TenPropsOfEveryMaterialBuildAsPhysicalObjectsWithTracedOutlines) {
  std::map<MaterialType, int> perMaterial;
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items()) {
    // The range leaves out the catalogue's other items, which need not be props or have a traced
    // outline.
    if (item->itemId < kFirstMaterialPropId || item->itemId >= kFirstMaterialPropId + 99) continue;  // ids 101-199
    SCOPED_TRACE(item->itemName);
    EXPECT_EQ(item->itemCategory, game::ItemCategory::Prop);
    ASSERT_NE(item->itemIcon, nullptr);
    EXPECT_TRUE(item->itemIcon->texture()->isReadable());
    EXPECT_FALSE(item->itemDescriprion.empty());

    engine::GameObject* go = engine::Instantiate(item->prefab, {0, 3, 0}, engine::Quaternion::identity());
    ASSERT_NE(go, nullptr);
    auto* physical = go->GetComponent<PhysicalBehaviour>();
    ASSERT_NE(physical, nullptr);
    // The expected sounds come from the material the built object reports, so the two must agree
    // with each other.
    EXPECT_EQ(physical->collisionAudioClips, CollisionSounds(physical->materialType));
    EXPECT_GT(physical->rb->mass(), 0.0f);
    auto* outline = go->GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(outline, nullptr);
    EXPECT_GT(outline->pathCount(), 0);
    // The icon in the menu and the sprite in the world must be the same one.
    EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sprite, item->itemIcon);
    ++perMaterial[physical->materialType];
  }
  for (MaterialType m : {MaterialType::Wood, MaterialType::Metal, MaterialType::Brick, MaterialType::Glass,
                         MaterialType::Other}) {
    // Indexing the map creates a zero for a material that never turned up, so a missing material
    // fails this check with its number shown.
    EXPECT_GE(perMaterial[m], 10) << "material " << static_cast<int>(m);
  }
}

TEST_F(MaterialPropsTest, ARingKeepsItsHoleAndRegisteringTwiceAddsNothing) {
  size_t count = game::ItemCatalogue::Items().size();
  RegisterCatalogue();
  EXPECT_EQ(game::ItemCatalogue::Items().size(), count);

  game::ItemData::Ptr tyre;
  for (const auto& item : game::ItemCatalogue::Items())
    if (item->itemName == "Tyre") tyre = item;
  ASSERT_NE(tyre, nullptr);
  auto texture = tyre->itemIcon->texture();
  // The centre pixel must be fully transparent, while the one near the edge at (16, 2) must be
  // painted; together they show a ring and not an empty picture.
  EXPECT_EQ(texture->GetPixel(16, 16).a, 0.0f) << "the centre is open";
  EXPECT_GT(texture->GetPixel(16, 2).a, 0.0f);
  engine::GameObject* go = engine::Instantiate(tyre->prefab, {0, 3, 0}, engine::Quaternion::identity());
  // The point is the tyre's own position, tested before any step lets it fall. An outline traced
  // without its hole would contain it.
  EXPECT_FALSE(go->GetComponent<engine::PolygonCollider2D>()->OverlapPoint({0, 3}));
}

// A crate dropped onto the bumper is kicked back up higher than it was dropped from, which
// no bounce of rubber alone gives.
TEST_F(MaterialPropsTest, TheBumperKicksACrateThatLandsOnItHigherThanItFell) {
  game::ItemData::Ptr bumper;
  for (const auto& item : game::ItemCatalogue::Items())
    if (item->itemName == "Bumper") bumper = item;
  ASSERT_NE(bumper, nullptr);
  EXPECT_NE(bumper->itemDescriprion.find("kicks"), std::string::npos);
  engine::Instantiate(bumper->prefab, {0, 0.5f, 0}, engine::Quaternion::identity());
  // The bumper comes to rest before the crate is dropped, so its own settling does not affect the
  // bounce.
  StepSeconds(0.5);
  constexpr float kDropHeight = 2.5f;
  engine::GameObject* crate =
      engine::Instantiate(game::ItemCatalogue::Find(kWoodenCrateId)->prefab, {0, kDropHeight, 0}, engine::Quaternion::identity());
  bool landed = false;
  float highestAfter = 0;
  for (int i = 0; i < 150; ++i) {
    StepFrames(1);
    float y = crate->transform()->position().y;
    // Landing is recognised by the crate having dropped more than one unit, below 1.5. The flag
    // then stays set, and heights count only from that moment; otherwise the starting height of
    // 2.5 would enter the maximum.
    landed = landed || y < kDropHeight - 1;
    if (landed) highestAfter = std::max(highestAfter, y);
  }
  ASSERT_TRUE(landed);
  // The crate has to rise above 2.8, clear of its starting height, so that a bounce that merely
  // returns it there does not pass.
  EXPECT_GT(highestAfter, kDropHeight + 0.3f) << "the kick sends it above where it fell from";
}

}  // namespace
}  // namespace content
