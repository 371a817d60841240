/*
 * Checks the medicine page by spawning its syringes and looking at how their components are wired.
 * One test walks a whole range of ids and makes sure that each needle points at an effect on its
 * own object. The other breaks a syringe beside a block and expects the effect to pass to the
 * block at once, while the syringe itself goes a frame later.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Medicine.h"
#include "game/living/DestructibleSyringe.h"
#include "game/living/HealingSyringe.h"
#include "game/living/NitroglycerineSyringe.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpConnector.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;

class MedicineContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Medicine); }
};

TEST_F(MedicineContentTest, EverySyringeCarriesItsOwnEffect) {
  // Relies on the syringe ids being consecutive from the first to the last named here. The offset
  // from the first id is also the x position, so the third syringe stands at x = 2.
  for (int32_t id = kAdrenalineSyringeId; id <= kBreakableHealingSyringeId; ++id) {
    GameObject* item = Spawn(id, {static_cast<float>(id - kAdrenalineSyringeId), 1, 0});
    ASSERT_NE(item, nullptr) << id;
    auto* needle = item->GetComponent<game::SharpBehaviour>();
    ASSERT_NE(needle, nullptr) << id;
    EXPECT_EQ(needle->sharpType, game::SharpType::Syringe) << id;
    ASSERT_TRUE(needle->syringeBehaviour) << id;
    // Guards against a copy whose needle still refers to the effect of the object it was copied
    // from.
    EXPECT_EQ(needle->syringeBehaviour->gameObject(), item) << "the spawned copy's own effect, " << id;
  }
  auto* nitro = Spawn(kNitroglycerineSyringeId, {0, 3, 0})->GetComponent<game::NitroglycerineSyringe>();
  EXPECT_TRUE(nitro->bombProperties) << "a bomb to put in the parts";
}

TEST_F(MedicineContentTest, TheBreakableSyringeShattersIntoStabbableThingsNearby) {
  game::PhysicalBehaviour* block = SpawnProp({0, 0.5f}, game::MaterialType::Flesh, {2, 1}, "Flesh");
  block->gameObject()->AddComponent<game::SharpConnector>();
  GameObject* item = Spawn(kBreakableHealingSyringeId, {2, 1, 0});
  // The `Ref` turns empty once its object is destroyed, so it can be tested after the frame, where
  // the raw `item` pointer can't.
  engine::Ref<GameObject> kept = item;
  EXPECT_FALSE(item->GetComponent<game::DestructibleSyringe>()->TakeDamage({2, 1}, 0.1f));
  EXPECT_NE(block->GetComponent<game::HealingSyringe>(), nullptr);
  StepFrames(1);
  EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace content
