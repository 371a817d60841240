/*
 * Times explosives by stepping the simulation to just before and just after the expected moment.
 * Items are held through Refs, since a blast removes them while the test still needs to ask about
 * them. Nearby crates from the sandbox fixture show the effect of a blast or set one off.
 */
#include <gtest/gtest.h>

#include "tests/content/catalogue/CatalogueFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Explosives.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/scene/ItemCatalogue.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;

class ExplosivesContentTest : public testing::CatalogueFixture {
 protected:
  engine::GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Pyrotechnic); }
  // An item counts as gone either when it has been destroyed, which empties the Ref, or when it is
  // merely inactive.
  static bool Alive(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(ExplosivesContentTest, TheBombGoesOffTwoSecondsAfterActivationAndThrowsWhatIsNear) {
  Ref<GameObject> bomb = Spawn(kBombId, {0, 0.4f, 0});
  game::PhysicalBehaviour* crate = SpawnProp({2, 0.5f});
  StepSeconds(0.5);
  bomb->GetComponent<game::Interactable>()->Interact();
  // The two steps bracket the fuse: the bomb must still be there after 1.9 seconds and be gone
  // after 2.1.
  StepSeconds(1.9);
  EXPECT_TRUE(Alive(bomb));
  StepSeconds(0.2);
  EXPECT_FALSE(Alive(bomb));
  StepSeconds(0.1);
  EXPECT_GT(crate->rb->velocity().x, 1) << "thrown away from the blast";
}

TEST_F(ExplosivesContentTest, TheTimedChargeCountsDownItsParameterAndTheGrenadeBurstsOnImpact) {
  Ref<GameObject> charge = Spawn(kTimedChargeId, {-5, 0.3f, 0});
  Ref<GameObject> grenade = Spawn(kImpactGrenadeId, {5, 6, 0});
  StepFrames(2);
  auto* bomb = charge->GetComponent<game::BombBehaviour>();
  EXPECT_EQ(bomb->timerValue, 5);
  charge->GetComponent<game::Interactable>()->Interact();
  // From a height of 6 at 15 units per second the grenade needs about 0.4 seconds to come down,
  // well within the second stepped below.
  grenade->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -15});
  StepSeconds(1.0);
  EXPECT_FALSE(Alive(grenade)) << "burst on landing";
  EXPECT_TRUE(Alive(charge));
  EXPECT_EQ(bomb->timerValue, 4);
  // Together with the second above this makes 5.1 seconds, just past the initial timer value of 5.
  StepSeconds(4.1);
  EXPECT_FALSE(Alive(charge));
}

TEST_F(ExplosivesContentTest, TheClusterBombThrowsBombletsAndTheLandmineWaitsForAStep) {
  Ref<GameObject> cluster = Spawn(kClusterBombId, {0, 0.4f, 0});
  Ref<GameObject> mine = Spawn(kLandmineId, {12, 0.15f, 0});
  StepSeconds(0.5);
  cluster->GetComponent<game::Interactable>()->Interact();
  StepSeconds(2.05);
  EXPECT_FALSE(Alive(cluster));
  int bomblets = 0;
  // The comparison adds 0 or 1. Instantiated copies carry the "(Clone)" suffix, so the name has to
  // include it to match.
  for (auto* b : engine::FindObjectsOfType<game::BombBehaviour>()) bomblets += b->gameObject()->name == "Bomblet(Clone)";
  EXPECT_GE(bomblets, 4);
  EXPECT_TRUE(Alive(mine));
  // The mine has lain undisturbed until now, 12 units away from the cluster bomb; this crate falls
  // onto it from above.
  SpawnProp({12, 1.5f});
  StepSeconds(1.5);
  EXPECT_FALSE(Alive(mine)) << "the crate landed on its plate";
}

TEST_F(ExplosivesContentTest, AFireworkFliesUpAndBursts) {
  Ref<GameObject> rocket = Spawn(kFireworkId, {0, 0.5f, 0});
  StepSeconds(0.3);
  rocket->GetComponent<game::Interactable>()->Interact();
  StepSeconds(1.0);
  ASSERT_TRUE(Alive(rocket));
  EXPECT_GT(rocket->transform()->position().y, 3);
  // The firework is still flying after 1.0 second and must have burst by 1.7.
  StepSeconds(0.7);
  EXPECT_FALSE(Alive(rocket));
}

}  // namespace
}  // namespace content
