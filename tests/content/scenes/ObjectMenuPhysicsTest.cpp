#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Vehicles.h"
#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"
#include "game/items/weapons/CarBehaviour.h"
#include "game/items/weapons/RocketBehaviour.h"
#include "game/items/weapons/RocketLauncherBehaviour.h"
#include "game/items/weapons/TankBarrelBehaviour.h"
#include "game/tools/DragTool.h"
#include "game/tools/ResizeTool.h"
#include "game/tools/Resizer.h"

namespace content::testing {
namespace {

using engine::Vec2;

class ObjectMenuPhysicsTest : public HumanPlayFixture {
 protected:
  // Two catalogue crates, one dropped onto the other, left to settle.
  void StackCrates() {
    lower = SpawnAt(kWoodenCrateId, {9, 0.6f});
    engine.StepSeconds(1);
    upper = SpawnAt(kWoodenCrateId, {9, 2.2f});
    engine.StepSeconds(2);
    ASSERT_TRUE(lower && upper);
  }
  float Height(const game::PhysicalBehaviour* crate) const { return crate->transform()->position().y; }
  // A catalogue tank settled on the sandbox floor, and the barrel's aiming.
  game::TankBarrelBehaviour* SpawnTank() {
    tankHull = SpawnAt(kTankId, {8, 1.5f});
    if (!tankHull) return nullptr;
    engine.StepSeconds(2);
    return tankHull->GetComponentInChildren<game::TankBarrelBehaviour>();
  }
  // Fires the gun from the barrel's menu: which way its shell flies off, or none when no
  // shell came out.
  Vec2 FireAndFollowShell(engine::Transform* barrel) {
    ChooseFromMenu(At(barrel), "Activate");
    std::vector<game::RocketBehaviour*> rockets = engine::FindObjectsOfType<game::RocketBehaviour>();
    EXPECT_EQ(rockets.size(), 1u) << "the gun fired";
    if (rockets.size() != 1) return {};
    engine.StepFrames(1);
    return rockets[0]->GetComponent<engine::Rigidbody2D>()->velocity().normalized();
  }
  // The sandbox with a catalogue tank flipped from its menu.
  game::TankBarrelBehaviour* LoadSandboxWithFlippedTank() {
    LoadSandbox();
    game::TankBarrelBehaviour* aiming = SpawnTank();
    if (!aiming) return nullptr;
    ChooseFromMenu(At(tankHull->transform()), "Flip");
    engine.StepSeconds(1);
    return aiming;
  }
  // Takes the barrel near its tip and moves the pointer `step` a frame for `frames` frames.
  void SwingBarrel(engine::Transform* barrel, Vec2 step, int frames) {
    Vec2 tip(barrel->TransformPoint({0.7f, 0, 0}));
    PressAt(ToScreen(tip));
    ASSERT_EQ(game::DragTool::draggedObject.get(), barrel->gameObject());
    for (int i = 1; i <= frames; ++i) {
      engine::Input::InjectMouseMove(ToScreen(tip + step * static_cast<float>(i)));
      engine.StepFrame();
    }
    engine.StepSeconds(0.5);
    ReleaseMouse();
  }

  // Where the gun's muzzle lies in the hull's own frame, which a mirror turns with the
  // hull: a muzzle mirrored with the tank lies at the same point of it.
  Vec2 MuzzleOnHull(const game::TankBarrelBehaviour* aiming) const {
    auto* gun = aiming->GetComponent<game::RocketLauncherBehaviour>();
    return Vec2(tankHull->transform()->InverseTransformPoint(gun->barrel->position()));
  }
  // The turn of the barrel as drawn, in degrees, in the hull's own frame.
  float BarrelTurnOnHull(const game::TankBarrelBehaviour* aiming) const {
    Vec2 axis(tankHull->transform()->InverseTransformVector(aiming->transform()->TransformVector({1, 0, 0})));
    return std::atan2(axis.y, axis.x) * engine::Mathf::Rad2Deg;
  }
  // How far the muzzle lies ahead of the hull's middle on screen, to the right positive.
  float MuzzleAhead(const game::TankBarrelBehaviour* aiming) const {
    auto* gun = aiming->GetComponent<game::RocketLauncherBehaviour>();
    return gun->barrel->position().x - tankHull->transform()->position().x;
  }

  game::PhysicalBehaviour* tankHull = nullptr;

  game::PhysicalBehaviour* lower = nullptr;
  game::PhysicalBehaviour* upper = nullptr;
};

// A crate moved off the lower crate's collision layer, or out of collision altogether,
// drops through it onto the ground.
TEST_F(ObjectMenuPhysicsTest, ACrateOnAnotherCollisionLayerFallsThroughTheCrateBelow) {
  const std::vector<std::string> cases[] = {
      {"Disable collision"}, {"Collision Layer >", "Layer 2"}, {"Collision Layer >", "Layer 3"}};
  for (const std::vector<std::string>& entries : cases) {
    SCOPED_TRACE(entries.back());
    LoadSandbox();
    StackCrates();
    float resting = Height(upper);
    ASSERT_GT(resting, Height(lower) + 0.5f) << "the upper crate lies on the lower one";
    ChooseFromMenu(At(upper->transform()), entries.front());
    if (entries.size() > 1) {
      engine.StepSeconds(0.3);
      Press(ButtonCaptioned(entries.back()));
    }
    engine.StepSeconds(2);
    EXPECT_NEAR(Height(upper), Height(lower), 0.1f) << "it lies on the ground with the other";
  }
}

// How many pixels of two autosave thumbnails differ clearly.
size_t ThumbnailsDiffer(const std::string& a, const std::string& b) {
  auto first = game::Utility::TextureFromBase64(a);
  auto second = game::Utility::TextureFromBase64(b);
  if (!first || !second) return 0;
  std::vector<engine::Color32> p = (*first)->GetPixels32(), q = (*second)->GetPixels32();
  size_t differing = 0;
  for (size_t i = 0; i < std::min(p.size(), q.size()); ++i)
    differing += std::abs(p[i].r - q[i].r) + std::abs(p[i].g - q[i].g) + std::abs(p[i].b - q[i].b) > 90;
  return differing;
}

// The autosave's picture shows what stands on the other collision layers too.
TEST_F(ObjectMenuPhysicsTest, ACrateOnAnotherCollisionLayerShowsInTheAutosavesThumbnail) {
  LoadSandbox();
  game::AutosaveManager* autosave = game::AutosaveManager::Instance();
  ASSERT_NE(autosave, nullptr);
  std::string empty = autosave->MakeThubmnail();
  Vec2 middle(game::CameraMovement::mainCamera->transform()->position());
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, middle);
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(3);  // landed, and its dust settled
  std::string withCrate = autosave->MakeThubmnail();
  ASSERT_GT(ThumbnailsDiffer(empty, withCrate), 1000u) << "the crate is in the picture";
  ChooseFromMenu(At(crate->transform()), "Collision Layer >");
  engine.StepSeconds(0.3);
  Press(ButtonCaptioned("Layer 2"));
  engine.StepSeconds(3);
  EXPECT_LT(ThumbnailsDiffer(withCrate, autosave->MakeThubmnail()), 100u) << "and stays in it on Layer 2";
}

// The tank's gun is aimed by taking its barrel near the tip and lifting it: the barrel
// swings within its limits, stays where it is let go and fires along that line; its menu
// lets it hang free or levels it again.
TEST_F(ObjectMenuPhysicsTest, TheTanksGunIsAimedByLiftingItsBarrel) {
  LoadSandbox();
  auto* aiming = SpawnTank();
  ASSERT_NE(aiming, nullptr);
  game::PhysicalBehaviour* hull = tankHull;
  engine::Transform* barrel = aiming->transform();
  auto angle = [&] { return aiming->joint->jointAngle(); };
  float level = angle();
  engine.StepSeconds(1);
  EXPECT_NEAR(angle(), level, 1.0f) << "at first the barrel is held level";

  SwingBarrel(barrel, {0, 0.06f}, 20);
  float raised = angle();
  EXPECT_GT(std::fabs(raised - level), 15.0f) << "the barrel follows the pointer that lifts it";
  EXPECT_LE(std::fabs(raised), aiming->limitsRange.y + 3.0f) << "about as far as its limits let it";
  engine.StepSeconds(1);
  EXPECT_NEAR(angle(), raised, 1.0f) << "and stays where it was let go";

  float side = barrel->lossyScale().x < 0 ? -1.0f : 1.0f;
  Vec2 aimed = Vec2(barrel->right() * side).normalized();
  Vec2 along = Vec2(hull->transform()->right() * side).normalized();
  Vec2 flight = FireAndFollowShell(barrel);
  EXPECT_GT(Vec2::Dot(flight, aimed), 0.99f) << "the shell flies along the aimed barrel";
  EXPECT_LT(Vec2::Dot(flight, along), 0.97f) << "not along the hull";

  ChooseFromMenu(At(barrel), "Release barrel");
  float freed = angle();
  engine.StepSeconds(1);
  EXPECT_GT(std::fabs(angle() - freed), 5.0f) << "hanging free, the barrel swings down under its weight";
  ChooseFromMenu(At(barrel), "Align barrel");
  engine.StepSeconds(1);
  EXPECT_NEAR(angle(), level, 2.0f) << "aligned, it is level again";
}

// The tank's parts never knock into each other: its barrel, pressed down with the pointer,
// dips past the front of the hull to its lowest aim.
TEST_F(ObjectMenuPhysicsTest, TheTanksBarrelDipsPastTheHullToItsLowestAim) {
  LoadSandbox();
  auto* aiming = SpawnTank();
  ASSERT_NE(aiming, nullptr);
  float level = aiming->joint->jointAngle();
  SwingBarrel(aiming->transform(), {0, -0.06f}, 30);
  EXPECT_GT(std::fabs(aiming->joint->jointAngle() - level), aiming->limitsRange.y - 3.0f)
      << "down to its limit, not held up by the hull";
}

// Mirrored from its menu, the tank carries its barrel to the other side with the turret,
// the gun pointing the new way ahead and firing that way; mirrored again, all comes back.
TEST_F(ObjectMenuPhysicsTest, AMirroredTanksGunPointsAndFiresTheNewWayAheadAndBack) {
  LoadSandbox();
  auto* aiming = SpawnTank();
  ASSERT_NE(aiming, nullptr);
  Vec2 onHull = MuzzleOnHull(aiming);
  float ahead = MuzzleAhead(aiming);
  ASSERT_GT(ahead, 1.0f) << "the gun points right, ahead of the hull";

  ChooseFromMenu(At(tankHull->transform()), "Flip");
  engine.StepSeconds(2);
  EXPECT_NEAR(MuzzleAhead(aiming), -ahead, 0.15f) << "the muzzle is ahead on the left now";
  EXPECT_NEAR((MuzzleOnHull(aiming) - onHull).magnitude(), 0, 0.1f) << "at the same point of the mirrored tank";
  Vec2 flight = FireAndFollowShell(aiming->transform());
  EXPECT_LT(flight.x, -0.95f) << "the shell flies off to the left, the way the gun points";

  ChooseFromMenu(At(tankHull->transform()), "Flip");
  engine.StepSeconds(2);
  EXPECT_NEAR(MuzzleAhead(aiming), ahead, 0.15f) << "mirrored back, the muzzle is ahead on the right again";
  EXPECT_NEAR((MuzzleOnHull(aiming) - onHull).magnitude(), 0, 0.1f);
}

// A barrel lifted before the mirror stays lifted on the mirrored tank, and locked there from
// its menu it does not move.
TEST_F(ObjectMenuPhysicsTest, AMirroredTanksLiftedBarrelStaysLiftedAndLocksWhereItPoints) {
  LoadSandbox();
  auto* aiming = SpawnTank();
  ASSERT_NE(aiming, nullptr);
  Vec2 level = MuzzleOnHull(aiming);
  SwingBarrel(aiming->transform(), {0, 0.06f}, 20);
  engine.StepSeconds(1);
  Vec2 lifted = MuzzleOnHull(aiming);
  float turn = BarrelTurnOnHull(aiming);
  ASSERT_GT(lifted.y - level.y, 0.3f) << "the barrel was lifted";

  ChooseFromMenu(At(tankHull->transform()), "Flip");
  engine.StepSeconds(1);
  EXPECT_LT(MuzzleAhead(aiming), -1.0f) << "the gun points left";
  EXPECT_NEAR((MuzzleOnHull(aiming) - lifted).magnitude(), 0, 0.1f) << "as lifted as before the mirror";
  EXPECT_NEAR(BarrelTurnOnHull(aiming), turn, 1.0f);
  ChooseFromMenu(At(aiming->transform()), "Fix barrel");
  engine.StepSeconds(1);
  EXPECT_NEAR((MuzzleOnHull(aiming) - lifted).magnitude(), 0, 0.1f) << "locked where it points";
  EXPECT_NEAR(BarrelTurnOnHull(aiming), turn, 1.0f);
}

// Lifted on a tank already mirrored, the barrel is drawn rising with the body that carries
// its collider, and the shell leaves along the barrel the player sees.
TEST_F(ObjectMenuPhysicsTest, ABarrelLiftedOnAMirroredTankIsDrawnOnItsBodyAndFiresAlongIt) {
  auto* aiming = LoadSandboxWithFlippedTank();
  ASSERT_NE(aiming, nullptr);
  engine::Transform* barrel = aiming->transform();
  auto* gun = aiming->GetComponent<game::RocketLauncherBehaviour>();
  float levelMuzzle = gun->barrel->position().y;
  SwingBarrel(barrel, {0, 0.06f}, 20);
  engine.StepSeconds(1);
  ASSERT_GT(gun->barrel->position().y - levelMuzzle, 0.3f) << "the drawn muzzle rose with the pointer";
  auto* collider = barrel->GetComponent<engine::Collider2D>();
  for (float along : {0.2f, 0.5f, 0.65f}) {
    Vec2 drawn(barrel->TransformPoint({along, 0, 0}));
    EXPECT_LT((collider->ClosestPoint(drawn) - drawn).magnitude(), 0.03f) << along << " along the drawn barrel lies on its collider";
  }

  Vec2 aimed = (Vec2(gun->barrel->position()) - Vec2(barrel->position())).normalized();
  Vec2 flight = FireAndFollowShell(barrel);
  EXPECT_GT(Vec2::Dot(flight, aimed), 0.99f) << "the shell flies up and left along the drawn barrel";
}

// Spawned with the spawn menu's "Mirror" switch on, the tank is the one a flip after spawning
// gives: turret and gun at the same points of the hull.
TEST_F(ObjectMenuPhysicsTest, ATankSpawnedMirroredIsTheTankFlippedAfterSpawning) {
  auto* flippedAiming = LoadSandboxWithFlippedTank();
  ASSERT_NE(flippedAiming, nullptr);
  game::PhysicalBehaviour* flippedHull = tankHull;
  auto partsOnHull = [&](game::TankBarrelBehaviour* aiming) {
    tankHull = aiming->transform()->root()->GetComponent<game::PhysicalBehaviour>();
    return std::pair{Vec2(tankHull->transform()->InverseTransformPoint(aiming->transform()->parent()->position())),
                     MuzzleOnHull(aiming)};
  };
  auto [turret, muzzle] = partsOnHull(flippedAiming);

  Press(ButtonCaptioned("Entities"));
  Press(ButtonCaptioned("Mirror"));
  ASSERT_TRUE(game::SpawnManager::Instance->isFlipped);
  tankHull = SpawnAt(kTankId, {14, 1.5f});
  ASSERT_NE(tankHull, nullptr);
  ASSERT_NE(tankHull, flippedHull);
  engine.StepSeconds(2);
  auto* mirroredAiming = tankHull->GetComponentInChildren<game::TankBarrelBehaviour>();
  ASSERT_LT(tankHull->transform()->lossyScale().x, 0) << "spawned mirrored";
  auto [mirroredTurret, mirroredMuzzle] = partsOnHull(mirroredAiming);
  EXPECT_NEAR((mirroredTurret - turret).magnitude(), 0, 0.03f) << "the turret sits where the flip puts it";
  EXPECT_NEAR((mirroredMuzzle - muzzle).magnitude(), 0, 0.1f) << "and so does the gun's muzzle";
  EXPECT_LT(MuzzleAhead(mirroredAiming), -1.0f) << "pointing left";
}

// Where the wheels of a vehicle, and a tank's turret and barrel, lie in its hull's own frame,
// which a resize scales with the hull.
std::vector<Vec2> PartsOnHull(const game::PhysicalBehaviour* hull) {
  std::vector<engine::Transform*> parts;
  for (const auto& wheel : hull->GetComponent<game::CarBehaviour>()->wheels)
    parts.push_back(wheel->connectedBody()->transform());
  if (auto* aiming = hull->GetComponentInChildren<game::TankBarrelBehaviour>())
    parts.insert(parts.end(), {aiming->transform(), aiming->transform()->parent()});
  std::vector<Vec2> onHull;
  for (engine::Transform* part : parts) onHull.emplace_back(hull->transform()->InverseTransformPoint(part->position()));
  return onHull;
}

// The car's door in its hull's frame; the weld holds it there without give.
Vec2 DoorOnHull(const game::PhysicalBehaviour* hull) {
  for (engine::Transform* part : hull->transform()->children())
    if (part->gameObject()->name == "Car Door") return Vec2(hull->transform()->InverseTransformPoint(part->position()));
  ADD_FAILURE() << "the car has its door";
  return {};
}

// Grown with the resize gizmo, a tank carries its turret and barrel and a car its wheels and
// door at the same points of the grown hull, and they stay there while the gizmo is left open.
TEST_F(ObjectMenuPhysicsTest, AResizedVehicleKeepsItsPartsOnTheResizedHull) {
  for (int32_t vehicle : {kTankId, kCarId}) {
    SCOPED_TRACE(vehicle);
    LoadSandbox();
    game::PhysicalBehaviour* hull = SpawnAt(vehicle, {8, 2});
    ASSERT_NE(hull, nullptr);
    engine.StepSeconds(2);
    std::vector<Vec2> before = PartsOnHull(hull);
    ASSERT_GE(before.size(), 2u);
    bool car = vehicle == kCarId;
    Vec2 door = car ? DoorOnHull(hull) : Vec2{};

    ChooseFromMenu(At(hull->transform()), "Resize");
    auto resizers = engine::FindObjectsOfType<game::Resizer>(true);
    ASSERT_EQ(resizers.size(), 1u);
    const game::ResizeTool* both = nullptr;
    for (const auto& tool : resizers[0]->resizeTools)
      if (tool && tool->axis == 2) both = tool.get();
    ASSERT_NE(both, nullptr);
    Vec2 from = ToScreen(At(both->transform())), to = ToScreen(At(both->transform()) + Vec2{0.6f, 0});
    PressAt(from);
    for (int i = 1; i <= 12; ++i) {
      engine::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / 12));
      engine.StepFrame();
    }
    ReleaseMouse();
    ASSERT_GT(hull->transform()->localScale().y, 1.3f) << "the gizmo grew the vehicle";
    engine.StepSeconds(2);
    std::vector<Vec2> resized = PartsOnHull(hull);
    ASSERT_EQ(resized.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_LT((resized[i] - before[i]).magnitude(), 0.1f) << "part " << i << " sits on the grown hull";
    if (car) EXPECT_LT((DoorOnHull(hull) - door).magnitude(), 0.01f) << "the door sits in its frame";
    engine.StepSeconds(3);
    std::vector<Vec2> later = PartsOnHull(hull);
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_LT((later[i] - resized[i]).magnitude(), 0.01f) << "part " << i << " stays there";
    if (car) EXPECT_LT((DoorOnHull(hull) - door).magnitude(), 0.01f) << "the door stays in its frame";
  }
}

}  // namespace
}  // namespace content::testing
