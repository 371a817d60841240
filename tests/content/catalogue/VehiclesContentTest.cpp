/*
 * Drives and wrecks the vehicles of the transport page. Each vehicle first gets a second to settle
 * on its wheels, then its engine is switched on by an interaction. One test compares the position
 * before and after the drive, the other deals heavy damage to a running tank and checks what is
 * left working.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Vehicles.h"
#include "engine/render/LineRenderer.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/Interactable.h"
#include "game/items/weapons/CarBehaviour.h"
#include "game/items/weapons/TankBehaviour.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;

class VehiclesContentTest : public testing::CatalogueFixture {
 protected:
  GameObject* Spawn(int32_t id, engine::Vec3 at) { return CatalogueFixture::Spawn(id, at, game::ItemCategory::Transport); }
};

TEST_F(VehiclesContentTest, TheCarAndTheTankDriveOffWhenTheirEngineIsSwitchedOn) {
  struct Case {
    int32_t id;
    float x;
  };
  for (Case c : {Case{kCarId, -10}, Case{kTankId, 10}}) {
    SCOPED_TRACE(c.id);
    Ref<GameObject> vehicle = Spawn(c.id, {c.x, 1.5f, 0});
    StepSeconds(1);
    // Measured after settling, so that movement during the landing doesn't count as driving.
    float before = vehicle->transform()->position().x;
    vehicle->GetComponent<game::Interactable>()->Interact();
    StepSeconds(3);
    EXPECT_GT(vehicle->transform()->position().x, before + 1) << "drove to the right";
  }
  // Only one tank has been spawned, so the first result is the one that just drove.
  auto* tank = engine::FindObjectsOfType<game::TankBehaviour>().at(0);
  EXPECT_GT(tank->carBehaviour->lineRenderer->positionCount(), 2) << "the track is drawn round the wheels";
}

TEST_F(VehiclesContentTest, ABrokenTankHullBurnsOutAndTheEngineDies) {
  Ref<GameObject> vehicle = Spawn(kTankId, {0, 1.5f, 0});
  StepSeconds(1);
  auto* tank = vehicle->GetComponent<game::TankBehaviour>();
  vehicle->GetComponent<game::Interactable>()->Interact();
  vehicle->GetComponent<game::DestructionBehaviour>()->Damage(10000, false);
  StepSeconds(4);
  // Must hold before the next lines: `tank` is a plain pointer to a component of this vehicle and
  // would dangle if the wreck had been removed.
  ASSERT_TRUE(vehicle) << "the wreck stays";
  EXPECT_TRUE(tank->carBehaviour->isBroken);
  EXPECT_FALSE(tank->tankGun->canShoot);
}

}  // namespace
}  // namespace content
