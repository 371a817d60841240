/*
 * Spawns weapons that work with a rope, a chain or a stream and checks their state after they are
 * used. The harpoon goes through a full cycle, with the same interaction sending the hook out and
 * calling it back. The second test combines several weapons in one world, spaced along x, and
 * measures how far the flail's head hangs from its handle.
 */
#include <gtest/gtest.h>

#include "content/catalogue/RopeWeapons.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/FlamethrowerBehaviur.h"
#include "game/items/weapons/HarpoonBehaviour.h"
#include "game/items/weapons/HookGunBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;

class RopeWeaponsContentTest : public testing::CatalogueFixture {
 protected:
  // `Firearm` is the default page; melee items such as the baton and the flail must name theirs.
  GameObject* Spawn(int32_t id, engine::Vec3 at, game::ItemCategory page = game::ItemCategory::Firearm) {
    return CatalogueFixture::Spawn(id, at, page);
  }
  static void Activate(GameObject* item) { item->GetComponent<game::Interactable>()->Interact(); }
};

TEST_F(RopeWeaponsContentTest, TheHarpoonsHookRidesAlongAtRestFliesOutAndComesBack) {
  GameObject* item = Spawn(kHarpoonId, {0, 2, 0});
  auto* harpoon = item->GetComponent<game::HarpoonBehaviour>();
  StepSeconds(1.5);  // fallen onto the floor
  EXPECT_LT((harpoon->hook->transform()->position() - item->transform()->position()).magnitude(), 1.0f);
  Activate(item);
  StepSeconds(2);
  EXPECT_GT(harpoon->HookDistance(), 3) << "out on its rope";
  // The second interaction brings the hook back. Only after the three seconds is the harpoon
  // inactive again, with the hook within one unit of it.
  Activate(item);
  StepSeconds(3);
  EXPECT_FALSE(harpoon->isActivated);
  EXPECT_LT((harpoon->hook->transform()->position() - item->transform()->position()).magnitude(), 1.0f) << "stowed";
}

TEST_F(RopeWeaponsContentTest, TheHookGunHooksACrateAndTheFlamethrowerAndBatonAreOnTheirPages) {
  GameObject* gun = Spawn(kHookGunId, {0, 0.3f, 0});
  SpawnProp({6, 0.5f});
  StepSeconds(1);
  Activate(gun);
  // Checked with no step in between, so the hook must connect to the crate at x = 6 within the
  // interaction itself.
  EXPECT_TRUE(gun->GetComponent<game::HookGunBehaviour>()->isConnected);
  GameObject* thrower = Spawn(kFlamethrowerId, {-6, 0.3f, 0});
  StepSeconds(0.5);
  Activate(thrower);
  EXPECT_TRUE(thrower->GetComponent<game::FlamethrowerBehaviur>()->isToggled);
  EXPECT_NE(Spawn(kStunBatonId, {-3, 0.3f, 0}, game::ItemCategory::Melee), nullptr);
  EXPECT_NE(Spawn(kTaserId, {3, 0.3f, 0}), nullptr);
  GameObject* flail = Spawn(kFlailId, {8, 2, 0}, game::ItemCategory::Melee);
  StepSeconds(2);
  auto heads = flail->GetComponentsInChildren<game::PhysicalBehaviour>();
  // Exactly two bodies are expected, and the next line depends on it: index 1 is taken as the head
  // and measured from the flail's own position.
  ASSERT_EQ(heads.size(), 2u);
  float reach = (heads[1]->transform()->position() - flail->transform()->position()).magnitude();
  // The limit adds up to 1.4 units, the last 0.1 being slack for the simulation.
  EXPECT_LT(reach, 0.55f + 0.75f + 0.1f) << "the head hangs within its chain";
  StepSeconds(0.5);
}

}  // namespace
}  // namespace content
