/*
 * Checks how a weapon takes, holds and releases attachments, and how a minigun and a laser sight
 * work on that same gun. The fixture builds a gun with two scope slots and one box slot, and an
 * attachment is matched to a slot by its id. Mounting goes through direct calls on the weapon,
 * while following a slot and firing need stepped frames. Gravity is off, so loose parts stay where
 * they are spawned.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/LasetSightBehaviour.h"
#include "game/items/weapons/MinigunBehaviour.h"
#include "game/items/weapons/WeaponAttachmentBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

class AttachmentsTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
    PhysicalBehaviour* body = SpawnProp({0, 20}, MaterialType::Metal, {2, 0.5f}, "Gun");
    gun = body->gameObject()->AddComponent<WeaponBehaviour>();
    // Two slots share the scope id, so a second scope cannot be refused for lack of room.
    for (float x : {-0.5f, 0.5f}) Slot(kScope, {x, 0.4f});
    Slot(kBox, {0, -0.4f});
  }
  static constexpr int kScope = 1, kBox = 2;
  // Slots keep the order in which they are added; a later test takes the first entry as the scope
  // slot at x = -0.5.
  void Slot(int id, Vec2 at) {
    GameObject* point = GameObject::Create("Slot", gun->transform());
    point->transform()->SetLocalPosition({at.x, at.y, 0});
    gun->supportedAttachments.push_back({id, point->transform()});
  }
  // Tests spawn these at least 5 units from the gun, so that mounting comes from SetAttachment and
  // not from contact.
  WeaponAttachmentBehaviour* Attachment(int id, AttachmentType type, Vec2 at) {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, {0.3f, 0.2f}, "Attachment");
    auto* a = body->gameObject()->AddComponent<WeaponAttachmentBehaviour>();
    a->attachmentId = id;
    a->attachmentType = type;
    return a;
  }
  WeaponBehaviour* gun = nullptr;
};

TEST_F(AttachmentsTest, OneAttachmentOfAKindMountsAndAnUnknownIdNever) {
  auto* first = Attachment(kScope, AttachmentType::Sight, {5, 20});
  auto* second = Attachment(kScope, AttachmentType::Sight, {-5, 20});
  // Of a type not yet mounted, so its refusal can be due only to the id, which no slot has.
  auto* stray = Attachment(99, AttachmentType::UnderBarrel, {0, 25});
  gun->SetAttachment(first);
  gun->SetAttachment(second);
  gun->SetAttachment(stray);
  EXPECT_TRUE(first->isAttached);
  EXPECT_FALSE(second->isAttached) << "the weapon has a free scope slot, but already a scope";
  EXPECT_FALSE(stray->isAttached);
  EXPECT_EQ(first->transform()->parent(), gun->transform());
  EXPECT_EQ(first->gameObject()->layer(), WeaponBehaviour::kIgnoredLayer);
  EXPECT_EQ(gun->attachments.size(), 1u);
}

TEST_F(AttachmentsTest, AnAmmoBoxLoadsItsRoundsAndLeavesDefaultOnesBehind) {
  // A type other than the default, so that the check after detaching shows the earlier rounds are
  // not restored.
  gun->ammoType = AmmoType::Incendiary;
  auto* box = Attachment(kBox, AttachmentType::Ammo, {5, 20});
  box->ammoType = AmmoType::Shock;
  gun->SetAttachment(box);
  EXPECT_EQ(gun->ammoType, AmmoType::Shock);
  gun->DetachAttachment(box);
  EXPECT_EQ(gun->ammoType, AmmoType::Default);
  EXPECT_TRUE(gun->attachmentTypes.empty());
  EXPECT_EQ(box->transform()->parent(), nullptr);
  EXPECT_TRUE(box->isCooldown) << "touching the gun again does not re-mount it at once";
}

TEST_F(AttachmentsTest, AMountedAttachmentFollowsItsSlotUnlessDragged) {
  auto* scope = Attachment(kScope, AttachmentType::Sight, {5, 20});
  gun->SetAttachment(scope);
  // Read before the scope is moved, as the place it must return to.
  Vec2 slot(gun->supportedAttachments[0].transform->position());
  // While this is set the weapon must leave the part where the player holds it; clearing it lets
  // the pull to the slot resume.
  scope->physicalBehaviour->isDragged = true;
  scope->transform()->SetPosition({3, 22, 0});
  StepFrames(2);
  EXPECT_NEAR(scope->transform()->position().x, 3, 1e-4f);
  scope->physicalBehaviour->isDragged = false;
  StepFrames(2);
  EXPECT_NEAR((Vec2(scope->transform()->position()) - slot).magnitude(), 0, 1e-3f) << "snapped back";
}

// Interact switches the gun on and off in turn. Smoke is decided when it is switched off: 9 shots
// are too few and 10 are enough, after which the count returns to 0.
TEST_F(AttachmentsTest, AMinigunSmokesOnlyAfterItsBurstAndFiresNothingInItsSpinUp) {
  auto* minigun = gun->gameObject()->AddComponent<MinigunBehaviour>();
  minigun->weaponBehaviour = gun;
  minigun->shootCooldown = 0.05f;
  minigun->shootsToSmoke = 10;
  auto* smoke = GameObject::Create("Smoke", gun->transform())->AddComponent<engine::ParticleSystem>();
  smoke->Stop();
  minigun->smokeParticle = smoke;
  minigun->Interact();
  StepSeconds(0.3);
  EXPECT_EQ(minigun->currentShoot, 0) << "still spinning up";
  // Off and on again, so that this run starts with a new spin-up.
  minigun->Interact();
  minigun->Interact();
  // Single frames let the loop stop at exactly 9 shots, and the limit of 200 ends it if the gun
  // does not fire; the ASSERT then reports that.
  for (int i = 0; i < 200 && minigun->currentShoot < 9; ++i) StepFrames(1);
  ASSERT_EQ(minigun->currentShoot, 9);
  minigun->Interact();
  EXPECT_FALSE(smoke->isPlaying());
  minigun->Interact();
  for (int i = 0; i < 200 && minigun->currentShoot < 10; ++i) StepFrames(1);
  minigun->Interact();
  EXPECT_TRUE(smoke->isPlaying());
  EXPECT_EQ(minigun->currentShoot, 0);
}

TEST_F(AttachmentsTest, ALaserSightStopsAtTheFirstObstacleButNotAtTheWeaponItIgnores) {
  GameObject* sight = GameObject::Create("Sight", gun->transform());
  auto* laser = sight->AddComponent<LasetSightBehaviour>();
  laser->useRaycastLogic = true;
  laser->origin = sight->transform();  // inside the gun, pointing right
  laser->laser = GameObject::Create("Laser", sight->transform());
  laser->laserVisual = laser->laser->transform();
  SpawnProp({6, 20}, MaterialType::Metal, {1, 3}, "Wall");
  laser->SetLaser(true);
  // The gun is not ignored yet. It is 2 wide and the beam starts at its centre, so its side is no
  // more than 1 away.
  float throughGun = laser->laserVisual->localScale().x;
  laser->extraIgnore = {gun->GetComponent<engine::Collider2D>()};
  // The new ignore list takes effect when the beam is cast again, which this call does without
  // stepping a frame.
  laser->Tick();
  EXPECT_LT(throughGun, 1.5f) << "stopped by the gun it starts in";
  // The wall is centred at x = 6 and 1 wide, so its near face is 5.5 from the sight at x = 0; the
  // beam ends 0.01 short of it.
  EXPECT_NEAR(laser->laserVisual->localScale().x, 5.5f - 0.01f, 0.02f);
  laser->Interact();
  EXPECT_FALSE(laser->laser->activeSelf());
}

}  // namespace
}  // namespace game
