// A rope shortened between sleeping bodies must still pull them.
#include <box2d/box2d.h>

#include "PhysicsFixture.h"
#include "engine/physics/DistanceJoint2D.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
using RopeLengthTest = PhysicsTest;

TEST_F(RopeLengthTest, ShorteningARopeBetweenSleepingBodiesPullsThemTogether) {
  Floor();
  GameObject* gun = Box("gun", {0, 0.25f}, {0.5f, 0.5f});
  GameObject* hook = Box("hook", {5, 0.25f}, {0.5f, 0.5f});
  auto* rope = gun->AddComponent<DistanceJoint2D>();
  rope->SetConnectedBody(hook->GetComponent<Rigidbody2D>());
  rope->SetAutoConfigureConnectedAnchor(false);
  rope->SetConnectedAnchor({0, 0});
  rope->SetAutoConfigureDistance(false);
  rope->SetMaxDistanceOnly(true);
  // The bodies are 5 apart, so a rope of 6 hangs slack and pulls on neither, which lets both fall
  // asleep during the 3 s that follow.
  rope->SetDistance(6);
  Steps(150);
  ASSERT_FALSE(hook->GetComponent<Rigidbody2D>()->body()->IsAwake()) << "both at rest";

  // Sleeping bodies are not simulated, so the new length can act only if setting it wakes them.
  rope->SetDistance(1);
  Steps(50);
  float apart = (hook->transform()->position() - gun->transform()->position()).magnitude();
  EXPECT_LT(apart, 1.1f);
}

}  // namespace
