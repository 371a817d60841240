/*
 * Fires launchers from the catalogue and follows the shot by searching the scene for its behaviour
 * type. The search runs straight after activation, without a frame in between, so the shot must be
 * created within the interaction. The shot is then held through a Ref, which turns null once it
 * has burst or ended.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Launchers.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/PhysicalBulletBehaviour.h"
#include "game/items/weapons/ProjectileBehaviour.h"
#include "game/items/weapons/RocketBehaviour.h"
#include "game/items/weapons/SyringeGunBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;

class LaunchersContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Firearm); }
  static void Activate(GameObject* item) { item->GetComponent<game::Interactable>()->Interact(); }
};

TEST_F(LaunchersContentTest, TheRocketAndTheBoltFlyRightAndEndOnTheCrateTheyHit) {
  for (int32_t id : {kRocketLauncherId, kCrossbowId}) {
    SCOPED_TRACE(id);
    Ref<GameObject> weapon = Spawn(id, {0, 0.5f, 0});
    // The target is four units tall, so the shot still hits it if it climbs or drops on the way.
    game::PhysicalBehaviour* crate = SpawnProp({6, 2}, game::MaterialType::Wood, {1, 4}, "Tall crate");
    StepSeconds(0.3);
    Activate(weapon.get());
    auto rockets = engine::FindObjectsOfType<game::RocketBehaviour>();
    auto bolts = engine::FindObjectsOfType<game::PhysicalBulletBehaviour>();
    // One weapon fires a rocket and the other a bolt. A sum of one means that exactly one list has
    // an entry, which makes the choice below valid; it also shows that no shot is left from the
    // previous pass.
    ASSERT_EQ(rockets.size() + bolts.size(), 1u);
    Ref<GameObject> shot = rockets.empty() ? bolts[0]->gameObject() : rockets[0]->gameObject();
    StepSeconds(1.5);
    EXPECT_FALSE(shot) << "ended on the crate";
    EXPECT_GT(crate->transform()->position().x, 6.01f) << "pushed";
    // Weapon and crate are removed so that the second weapon starts with a clear line of fire.
    engine::Object::Destroy(weapon.get());
    if (crate) engine::Object::Destroy(crate->gameObject());
    StepFrames(1);
  }
}

TEST_F(LaunchersContentTest, TheMortarLobsAShellThatBurstsWhereItLands) {
  Ref<GameObject> mortar = Spawn(kMortarId, {0, 0.5f, 0});
  StepSeconds(0.5);
  Activate(mortar.get());
  auto shells = engine::FindObjectsOfType<game::ProjectileBehaviour>();
  ASSERT_EQ(shells.size(), 1u);
  Ref<GameObject> shell = shells[0]->gameObject();
  // After 0.3 seconds the shell must still be rising; six more seconds leave time for the top of
  // the arc and the landing.
  StepSeconds(0.3);
  ASSERT_TRUE(shell);
  EXPECT_GT(shell->GetComponent<engine::Rigidbody2D>()->velocity().y, 3) << "on its way up";
  StepSeconds(6);
  EXPECT_FALSE(shell) << "burst on landing";
  EXPECT_TRUE(mortar);
}

TEST_F(LaunchersContentTest, TheSyringeGunStartsLoadedAndFiresACopyOfItsSyringe) {
  GameObject* gun = Spawn(kSyringeGunId, {0, 0.4f, 0});
  StepSeconds(0.5);
  auto* shooter = gun->GetComponent<game::SyringeGunBehaviour>();
  ASSERT_TRUE(shooter->currentSyringe) << "loaded with a catalogue syringe";
  // The loaded syringe may itself be among those counted, so the test compares with a count taken
  // just before firing. One more afterwards means that firing added a copy without using up an
  // existing one.
  size_t before = engine::FindObjectsOfType<game::SharpBehaviour>().size();
  gun->GetComponent<game::Interactable>()->Interact();
  EXPECT_EQ(engine::FindObjectsOfType<game::SharpBehaviour>().size(), before + 1);
}

}  // namespace
}  // namespace content
