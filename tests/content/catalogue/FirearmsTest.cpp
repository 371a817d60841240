/*
 * Fires catalogue guns at a crate three units to their right and reads the push and the recoil
 * from the two velocities.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Firearms.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

class FirearmsContentTest : public testing::CatalogueFixture {};

TEST_F(FirearmsContentTest, EveryGunShootsWhatItAimsAt) {
  float y = 10;
  for (int32_t id : {kPistolId, kShotgunId, kRifleId}) {
    SCOPED_TRACE(id);
    // Without gravity the gun and the crate keep their height, so the shot meets its target and
    // any sideways speed comes from firing.
    engine::Physics2D::gravity = {0, 0};
    engine::GameObject* gun = Spawn(id, {0, y, 0}, game::ItemCategory::Firearm);
    ASSERT_NE(gun, nullptr);
    game::PhysicalBehaviour* crate = SpawnProp({3, y});
    StepFrames(2);
    gun->GetComponent<game::Interactable>()->Interact();
    StepFrames(2);
    EXPECT_GT(crate->rb->velocity().x, 0.1f) << "pushed by the shot";
    EXPECT_LT(gun->GetComponent<engine::Rigidbody2D>()->velocity().x, 0) << "the gun recoils";
    // The earlier gun and crate are left in place, so the next pair is set five units higher: 10,
    // 15, then 20.
    y += 5;
  }
}

}  // namespace
}  // namespace content
