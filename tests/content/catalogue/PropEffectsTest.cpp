/*
 * Checks how props burn, break and collide, using the real catalogue registered on top of the
 * sandbox fixture. The first test goes through the props without stepping time and ties each
 * material to the components it must have. The others let the simulation run: heat, spreading
 * fire, falls and a very fast barrel. Objects expected to vanish are held in `Ref`, which reads as
 * empty after destruction.
 */
#include <gtest/gtest.h>

#include "../../game/support/SandboxFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/MaterialProps.h"
#include "content/catalogue/PropEffects.h"
#include "content/catalogue/PropTemplates.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/BurnableBehaviour.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/scene/ItemCatalogue.h"

namespace content {
namespace {

using game::MaterialType;
using game::PhysicalBehaviour;

class PropEffectsTest : public game::testing::SandboxFixture {
 protected:
  // The base sandbox is set up first, then the catalogue is registered, since the tests spawn by
  // prefab name and walk the registered items.
  void SetUp() override {
    SandboxFixture::SetUp();
    RegisterCatalogue();
  }
  static engine::GameObject* Spawn(const std::string& prefab, engine::Vec3 at) {
    return engine::Instantiate(prefab, at, engine::Quaternion::identity());
  }
};

TEST_F(PropEffectsTest, WoodBurnsGlassAndTheCrateBreakOthersDoNeither) {
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items()) {
    // Takes every id up to the glass pane, plus a block of 99 ids: the first material prop's id +
    // 98 is still in, + 99 is out.
    bool prop = item->itemId <= kGlassPaneId || (item->itemId >= kFirstMaterialPropId && item->itemId < kFirstMaterialPropId + 99);
    if (!prop) continue;
    SCOPED_TRACE(item->itemName);
    engine::GameObject* go = Spawn(item->prefab, {0, 30, 0});
    auto* physical = go->GetComponent<PhysicalBehaviour>();
    ASSERT_NE(physical, nullptr);
    bool wood = physical->materialType == MaterialType::Wood;
    bool glass = physical->materialType == MaterialType::Glass;
    // Compared as two booleans, so it fails both when wood lacks fire damage and when another
    // material has it. The destruction check below works the same way.
    EXPECT_EQ(physical->fireDamage != nullptr, wood);
    bool crate = item->itemId == kWoodenCrateId;
    EXPECT_EQ(physical->destruction != nullptr, glass || crate);
    if (glass || crate) EXPECT_NE(physical->destruction->debrisPrefab, nullptr) << "leaves loose pieces";
    if (crate) EXPECT_NE(physical->destruction->burnedDebrisPrefab, nullptr) << "charred ones after a fire";
    if (wood) {
      ASSERT_NE(physical->fireDamage->burnableBehaviour, nullptr);
      auto burned = physical->fireDamage->burnableBehaviour->burnedSprite;
      ASSERT_NE(burned, nullptr);
      // The burned sprite replaces the normal one on the same object, so a different width would
      // make the prop change size as it chars.
      EXPECT_EQ(burned->rect().width, physical->spriteRenderer->sprite->rect().width);
    }
    if (glass) {
      EXPECT_FALSE(physical->destruction->destroySounds.empty());
      EXPECT_NE(physical->destruction->gorelessDestructionParticle, nullptr);
    }
    // Removed at once rather than at a frame's end, so the next prop spawns into an empty spot at
    // the same position.
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(PropEffectsTest, AHeatedCrateCatchesFireAndChars) {
  engine::GameObject* crate = Spawn(kWoodenCrate, {0, 0.6f, 0});
  auto* fire = crate->GetComponent<game::FireDamage>();
  crate->GetComponent<PhysicalBehaviour>()->AddHeat(100);
  // No step runs between the heating and this check: 100 units of heat must light the crate within
  // the call itself.
  ASSERT_TRUE(fire->isBurning);
  ASSERT_NE(fire->spawnedFire, nullptr);
  EXPECT_EQ(fire->spawnedFire->tag, kFireEffect);
  EXPECT_NE(fire->spawnedFire->GetComponent<engine::ParticleSystem>(), nullptr);
  StepSeconds(12);
  EXPECT_TRUE(fire->isBurned);
  EXPECT_EQ(crate->GetComponent<engine::SpriteRenderer>()->sprite, fire->burnableBehaviour->burnedSprite);
}

TEST_F(PropEffectsTest, FlamesLightANeighbour) {
  engine::GameObject* burning = Spawn(kWoodenCrate, {0, 0.6f, 0});
  // Spawned 1.1 units above the burning crate, so the two are stacked; the half second lets them
  // settle before the fire starts.
  engine::GameObject* neighbour = Spawn(kWoodenCrate, {0, 1.7f, 0});
  StepSeconds(0.5);
  burning->GetComponent<game::FireDamage>()->StartBurning();
  StepSeconds(5);
  // Either state counts, because the neighbour may have caught fire and already burned out within
  // the five seconds.
  EXPECT_TRUE(neighbour->GetComponent<game::FireDamage>()->isBurning ||
              neighbour->GetComponent<game::FireDamage>()->isBurned);
}

TEST_F(PropEffectsTest, ADroppedPaneShattersAndAGentleOneDoesNot) {
  engine::Ref<engine::GameObject> gentle = Spawn(kGlassPane, {-3, 0.9f, 0});
  engine::Ref<engine::GameObject> dropped = Spawn(kGlassPane, {3, 6, 0});
  StepSeconds(2);
  ASSERT_TRUE(gentle);
  EXPECT_FALSE(gentle->GetComponent<game::DestructionBehaviour>()->isDestructed);
  EXPECT_FALSE(dropped) << "a fall of 6 m breaks it";
  // Looks for an instantiated copy of the shards, whose name is the template's with "(Clone)"
  // added.
  EXPECT_NE(engine::GameObject::Find(std::string(kGlassShards) + "(Clone)"), nullptr);
}

// A barrel flung at a thin wall, with steps as fine as a recording at 240 frames a second
// makes them (so the body keeps its speed through a step): it goes continuous in the first
// frame it is that fast and stops at the wall, where discrete steps of 1.25 units jump over
// it; half a second after it was last fast, its detection is discrete again.
TEST_F(PropEffectsTest, AFlungBarrelStopsAtAThinWallAndGoesBackToDiscrete) {
  struct Case {
    bool dynamicDetection;
    bool stopsAtTheWall;
  };
  // Sets the step for the whole engine, not just this barrel, so it is put back to 0.02 at the end
  // of the test.
  engine::Time::SetFixedDeltaTime(1.0f / 240.0f);
  constexpr float kWallX = 12.0f;
  engine::GameObject* wall = engine::GameObject::Create("Thin wall");
  wall->transform()->SetPosition({kWallX, 2.0f, 0.0f});
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 4.0f});
  // The second case is the control: with switching off, the same throw must pass the wall, which
  // shows that the wall alone doesn't stop it.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.dynamicDetection ? "switching" : "switch off");
    engine::Ref<engine::GameObject> barrel = Spawn(game::ItemCatalogue::Find(kMetalBarrelId)->prefab, {0, 1.5f, 0});
    auto* physical = barrel->GetComponent<PhysicalBehaviour>();
    physical->isDynamicDetection = c.dynamicDetection;
    StepSeconds(0.5);
    // It has to be discrete at rest, or the check after the throw would not show a switch.
    ASSERT_FALSE(physical->isContinuous());
    // 300 units a second over 240 steps is 1.25 units a step. If that speed held from x = 0, the
    // centre would go from 11.25 to 12.5 in one step, while the wall only covers 11.95 to 12.05.
    physical->rb->SetVelocity({300.0f, 0.0f});
    StepFrames(1);
    EXPECT_EQ(physical->isContinuous(), c.dynamicDetection);
    StepFrames(10);
    ASSERT_TRUE(barrel);
    EXPECT_EQ(barrel->transform()->position().x < kWallX, c.stopsAtTheWall) << "at x " << barrel->transform()->position().x;
    if (c.dynamicDetection) {
      StepSeconds(1.0);
      // Falling below the threshold is the condition for going back, so it is confirmed before the
      // mode is checked.
      ASSERT_LT(physical->rb->velocity().magnitude(), physical->velocityThreshold);
      EXPECT_FALSE(physical->isContinuous());
      EXPECT_EQ(physical->rb->collisionDetectionMode(), engine::CollisionDetectionMode2D::Discrete);
    }
    // Clears the barrel away so it can't get in the path of the next case; the wall is shared by
    // both.
    engine::Object::DestroyImmediate(barrel.get());
  }
  engine::Time::SetFixedDeltaTime(0.02f);
}

}  // namespace
}  // namespace content
