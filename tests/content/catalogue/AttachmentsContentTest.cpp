/*
 * Checks weapon parts and the minigun through the running simulation: parts dropped over a rifle
 * must attach and change it, and the minigun must fire between two taps.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Attachments.h"
#include "content/catalogue/Firearms.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/MinigunBehaviour.h"
#include "game/items/weapons/WeaponAttachmentBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;

class AttachmentsContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Firearm); }
};

TEST_F(AttachmentsContentTest, AttachmentsDroppedOnARifleSnapOnAndTheSilencerHushesIt) {
  GameObject* rifle = Spawn(kRifleId, {0, 0.3f, 0});
  StepSeconds(1);
  auto* gun = rifle->GetComponent<game::WeaponBehaviour>();
  for (int32_t id : {kScopeId, kSilencerId, kShockAmmoId}) {
    // The rifle's position is read again for each part, because the rifle may have shifted when
    // the last one landed.
    GameObject* part = Spawn(id, rifle->transform()->position() + engine::Vec3{0, 1.0f, 0});
    StepSeconds(1.5);
    SCOPED_TRACE(id);
    EXPECT_TRUE(part->GetComponent<game::WeaponAttachmentBehaviour>()->isAttached);
  }
  EXPECT_TRUE(gun->isSilenced);
  EXPECT_EQ(gun->ammoType, game::AmmoType::Shock);
  // Three entries show that the parts sit side by side and none replaced another.
  EXPECT_EQ(gun->attachments.size(), 3u);
}

TEST_F(AttachmentsContentTest, TheMinigunFiresUntilSwitchedOff) {
  GameObject* item = Spawn(kMinigunId, {0, 0.3f, 0});
  StepSeconds(0.5);
  item->GetComponent<game::Interactable>()->Interact();
  StepSeconds(1.4);
  auto* minigun = item->GetComponent<game::MinigunBehaviour>();
  // 15 shots in 1.4 s means a rate of at least about 10.7 a second.
  EXPECT_GE(minigun->currentShoot, 15);
  item->GetComponent<game::Interactable>()->Interact();
  // No frame is stepped after the second tap, so switching off must take effect at once.
  EXPECT_FALSE(minigun->isEnabled);
}

}  // namespace
}  // namespace content
