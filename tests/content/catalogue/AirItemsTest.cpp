/*
 * Spawns the umbrella, the parachute crate and the wing high in the air and steps the simulation
 * to see that each slows its fall. The umbrella is switched by hand, the crate opens by itself,
 * and the wing is measured against a copy that has its lift turned off.
 */
#include <gtest/gtest.h>

#include "tests/content/catalogue/CatalogueFixture.h"
#include "content/catalogue/AirItems.h"
#include "content/catalogue/Catalogue.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/ParachuteBehaviour.h"
#include "game/items/weapons/UmbrellaBehaviour.h"
#include "game/items/weapons/WingBehavior.h"
#include "game/items/weapons/AirfoilBehaviour.h"
#include "game/scene/ItemCatalogue.h"

namespace content {
namespace {

using engine::GameObject;

class AirItemsContentTest : public testing::CatalogueFixture {
 protected:
  engine::GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Transport); }
};

TEST_F(AirItemsContentTest, TheUmbrellaOpensOnActivationAndFloatsDown) {
  GameObject* umbrella = Spawn(kUmbrellaId, {0, 30, 0});
  ASSERT_NE(umbrella, nullptr);
  GameObject* canopy = umbrella->transform()->Find("Canopy")->gameObject();
  StepFrames(2);
  EXPECT_FALSE(canopy->activeSelf());
  umbrella->GetComponent<game::Interactable>()->Interact();
  StepSeconds(1.5);
  EXPECT_TRUE(canopy->activeSelf());
  EXPECT_TRUE(umbrella->GetComponent<game::UmbrellaBehaviour>()->isEnabled);
  // Falling is negative, so this caps the fall speed at 2.3. Free fall at 9.81 would reach about
  // 14.7 in 1.5 s.
  EXPECT_GE(umbrella->GetComponent<engine::Rigidbody2D>()->velocity().y, -2.3f);
  umbrella->GetComponent<game::Interactable>()->Interact();
  StepFrames(3);
  EXPECT_FALSE(canopy->activeSelf());
}

TEST_F(AirItemsContentTest, TheParachuteCrateOpensItsCanopyWhenItFallsFast) {
  GameObject* crate = Spawn(kParachuteCrateId, {0, 60, 0});
  ASSERT_NE(crate, nullptr);
  auto* chute = crate->GetComponent<game::ParachuteBehaviour>();
  // At 9.81 the crate falls at about 3 after 0.3 s, too slow to open, and would be near 17.7 after
  // 1.8 s.
  StepSeconds(0.3);
  EXPECT_FALSE(chute->_isOpen);
  StepSeconds(1.5);
  EXPECT_TRUE(chute->_isOpen);
  EXPECT_TRUE(chute->parachuteObject->activeSelf());
  StepSeconds(2);
  EXPECT_GE(crate->GetComponent<engine::Rigidbody2D>()->velocity().y, -3.5f);
}

TEST_F(AirItemsContentTest, AThrownWingGlides) {
  GameObject* wing = Spawn(kWingId, {0, 30, 0});
  // The rock is a second wing with its behaviour disabled, so lift is the difference between the
  // two.
  GameObject* rock = engine::Instantiate(game::ItemCatalogue::Find(kWingId)->prefab, {0, 30, 0}, engine::Quaternion::identity());
  rock->GetComponent<game::WingBehavior>()->SetEnabled(false);
  // Moved 30 above the wing to keep the two from touching.
  rock->transform()->SetPosition({0, 60, 0});
  ASSERT_NE(wing, nullptr);
  for (GameObject* go : {wing, rock}) go->GetComponent<engine::Rigidbody2D>()->SetVelocity({15, 0});
  StepSeconds(1);
  float wingDrop = 30 - wing->transform()->position().y;
  float rockDrop = 60 - rock->transform()->position().y;
  // If the rock drops 4.9, the wing must drop less than 3.92.
  EXPECT_LT(wingDrop, rockDrop * 0.8f) << "the wing's lift holds it up";
}

}  // namespace
}  // namespace content
