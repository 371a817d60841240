/*
 * Sets off grenades and the nuclear bomb beside a crate and checks when they vanish and how the
 * crate moves. The grenades share one loop with a fuse time per item, and the crate is removed
 * after each pass. The bomb is checked by the shockwave object it leaves behind, and the gas cloud
 * by its registered template alone.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Grenades.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/GasCloudBehaviour.h"
#include "game/items/weapons/NuclearShockwaveBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;

class GrenadesContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Pyrotechnic); }
  static void Activate(GameObject* item) { item->GetComponent<game::Interactable>()->Interact(); }
};

TEST_F(GrenadesContentTest, EachGrenadeGoesOffAfterItsFuseAndLeavesItsMark) {
  struct Case {
    int32_t id;
    double fuse;
  };
  for (Case c : {Case{kFlashbangId, 2.5}, Case{kImpulseGrenadeId, 2}, Case{kNailGrenadeId, 3}, Case{kSmokeGrenadeId, 11}}) {
    SCOPED_TRACE(c.id);
    Ref<GameObject> grenade = Spawn(c.id, {0, 0.4f, 0});
    game::PhysicalBehaviour* crate = SpawnProp({1.5f, 0.5f});
    StepSeconds(0.2);
    Activate(grenade.get());
    // The grenade is checked 0.3 seconds before its fuse ends and again 0.7 after it. With a fuse
    // of 2.5 it must exist at 2.2 seconds and be gone at 3.2.
    StepSeconds(c.fuse - 0.3);
    EXPECT_TRUE(grenade) << "still fusing";
    StepSeconds(1.0);
    EXPECT_FALSE(grenade);
    float moved = crate->transform()->position().x - 1.5f;
    // The smoke and nail grenades are exempt from the push check; for them only the timing is
    // tested.
    if (c.id != kSmokeGrenadeId && c.id != kNailGrenadeId) EXPECT_GT(moved, 0.2f) << "thrown off";
    engine::Object::Destroy(crate->gameObject());
    StepFrames(1);
  }
}

TEST_F(GrenadesContentTest, TheNuclearBombSpawnsItsRingAndTheGasCloudIsSharedWithGasRounds) {
  Ref<GameObject> bomb = Spawn(kNuclearBombId, {0, 0.5f, 0});
  game::PhysicalBehaviour* crate = SpawnProp({8, 0.5f});
  StepSeconds(0.2);
  Activate(bomb.get());
  StepSeconds(5.1);
  EXPECT_FALSE(bomb);
  EXPECT_EQ(engine::FindObjectsOfType<game::NuclearShockwaveBehaviour>().size(), 1u);
  // The ring needs time to travel to the crate, which stands eight units away.
  StepSeconds(0.3);
  EXPECT_GT(crate->rb->velocity().x, 1) << "swept away from the blast";
  GameObject* gas = engine::Templates::Get(kGasCloud);
  ASSERT_NE(gas, nullptr);
  EXPECT_NE(gas->GetComponent<game::GasCloudBehaviour>(), nullptr);
}

}  // namespace
}  // namespace content
