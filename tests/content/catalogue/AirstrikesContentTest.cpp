/*
 * Sets off the two airstrike signals in turn and watches the scene for what they bring: a plane
 * with a firing minigun, then a falling bomb. Both waits poll frame by frame and give up after 480
 * frames.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Airstrikes.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/MinigunBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;

class AirstrikesContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Pyrotechnic); }
};

TEST_F(AirstrikesContentTest, ThePlaneStrafesTheSignalAndTheBomberDropsOnIt) {
  // Held by Ref because the signal is destroyed during the test, after which the Ref reads as
  // false.
  Ref<GameObject> signal = Spawn(kAirstrikeSignalId, {0, 0.3f, 0});
  StepSeconds(0.5);
  signal->GetComponent<game::Interactable>()->Interact();
  int shots = 0;
  for (int i = 0; i < 60 * 8 && shots == 0; ++i) {
    StepFrames(1);
    // The plane arrives later, so its gun is searched for anew each frame.
    for (auto* gun : engine::FindObjectsOfType<game::MinigunBehaviour>()) shots = std::max(shots, gun->currentShoot);
  }
  EXPECT_GT(shots, 0) << "the plane opened fire";
  StepSeconds(4);
  EXPECT_FALSE(signal) << "the signal is gone after the run";
  EXPECT_TRUE(engine::FindObjectsOfType<game::MinigunBehaviour>().empty()) << "and so is the plane";

  Ref<GameObject> bomber = Spawn(kBombingSignalId, {0, 0.3f, 0});
  StepSeconds(0.5);
  bomber->GetComponent<game::Interactable>()->Interact();
  bool dropped = false;
  for (int i = 0; i < 60 * 8 && !dropped; ++i) {
    StepFrames(1);
    // Checked after each single frame, since a bomb may explode and vanish within a longer step.
    dropped = !engine::FindObjectsOfType<game::BombBehaviour>().empty();
  }
  EXPECT_TRUE(dropped);
}

}  // namespace
}  // namespace content
