/*
 * Tests the melee items in motion: a knife thrown down must stick in a block of flesh, a running
 * chainsaw must reach speed and lower its threshold, and the staff must show its beam. The sword
 * is just spawned.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Blades.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/ChainsawBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;

class BladesContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Melee); }
};

TEST_F(BladesContentTest, AThrownKnifeStabsIntoAStabbableBlockPointFirst) {
  game::PhysicalBehaviour* block = SpawnProp({0, 0.5f}, game::MaterialType::Flesh, {2, 1}, "Flesh");
  // A static block cannot be knocked away, so the knife meets a fixed target.
  block->rb->SetBodyType(engine::RigidbodyType2D::Static);
  auto* area = block->gameObject()->AddComponent<engine::BoxCollider2D>();
  area->SetSize({2.2f, 1.2f});  // a little beyond the solid shape, as a body part's trigger lies
  area->SetIsTrigger(true);
  auto* connector = block->gameObject()->AddComponent<game::SharpConnector>();
  // The block is linked to its connector by hand, as this prop is assembled in the test.
  block->sharpConnector = connector;
  GameObject* knife = Spawn(kKnifeId, {0, 3, 0});
  // Turned upside down so that the point leads on the way down.
  knife->transform()->SetEulerAngles({0, 0, 180});
  knife->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -12});
  StepSeconds(1);
  auto* sharp = knife->GetComponent<game::SharpBehaviour>();
  ASSERT_EQ(sharp->jointsList.size(), 1u) << "stuck in the block";
  // The block is 1 high and centred at 0.5, so its top is at 1.0 and the knife's origin must end
  // less than 0.4 above it.
  EXPECT_LT(knife->transform()->position().y, 1.4f);
}

TEST_F(BladesContentTest, TheChainsawRunsItsChainWhileSwitchedOn) {
  GameObject* saw = Spawn(kChainsawId, {0, 0.4f, 0});
  StepSeconds(0.5);
  saw->GetComponent<game::Interactable>()->Interact();
  StepSeconds(2);
  auto* motor = saw->GetComponent<game::ChainsawBehaviour>();
  EXPECT_GT(motor->currentChainSpeed, 2);
  // While the chain runs the threshold is down to 0, so cutting no longer depends on a hard hit.
  EXPECT_EQ(motor->sharpBehaviour->sharpThreshold, 0);
  EXPECT_NE(Spawn(kSwordId, {3, 1, 0}), nullptr);
  GameObject* staff = Spawn(kSoulStaffId, {-3, 1, 0});
  StepSeconds(0.5);
  staff->GetComponent<game::Interactable>()->Interact();
  // Checked right after the tap, without a step between, so the line must be enabled by the tap
  // itself.
  EXPECT_TRUE(staff->GetComponentInChildren<engine::LineRenderer>()->enabled()) << "the beam is out";
}

}  // namespace
}  // namespace content
