#include <gtest/gtest.h>

#include <map>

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
    EXPECT_EQ(physical->collisionAudioClips, CollisionSounds(physical->materialType));
    EXPECT_GT(physical->rb->mass(), 0.0f);
    auto* outline = go->GetComponent<engine::PolygonCollider2D>();
    ASSERT_NE(outline, nullptr);
    EXPECT_GT(outline->pathCount(), 0);
    EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sprite, item->itemIcon);
    ++perMaterial[physical->materialType];
  }
  for (MaterialType m : {MaterialType::Wood, MaterialType::Metal, MaterialType::Brick, MaterialType::Glass,
                         MaterialType::Other}) {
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
  EXPECT_EQ(texture->GetPixel(16, 16).a, 0.0f) << "the centre is open";
  EXPECT_GT(texture->GetPixel(16, 2).a, 0.0f);
  engine::GameObject* go = engine::Instantiate(tyre->prefab, {0, 3, 0}, engine::Quaternion::identity());
  EXPECT_FALSE(go->GetComponent<engine::PolygonCollider2D>()->OverlapPoint({0, 3}));
}

}  // namespace
}  // namespace content
