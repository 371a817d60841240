/*
 * Checks that the snow's emission area grows in proportion to the camera's zoom, and that a zoom
 * too close leaves the last accepted area in place.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/devices/SnowParticleBehaviour.h"
#include "game/tools/CameraMovement.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

class SnowParticleTest : public testing::SandboxFixture {};

TEST_F(SnowParticleTest, SnowWidensWithTheZoomButNeverBelowItsLeast) {
  auto* lens = engine::GameObject::Create("Lens");
  auto* view = lens->AddComponent<engine::Camera>();
  view->orthographicSize = 5;
  auto* movement = lens->AddComponent<CameraMovement>();
  movement->startOrtho = 5;
  auto* snowObject = engine::GameObject::Create("Snow");
  // Kept inactive while it is wired, so the behaviour wakes with its camera, movement and particle
  // system already set.
  snowObject->SetActive(false);
  auto* snow = snowObject->AddComponent<engine::ParticleSystem>();
  snow->shape.scale = {20, 1, 20};
  auto* widen = snowObject->AddComponent<SnowParticleBehaviour>();
  widen->camera = view;
  widen->cameraMovement = movement;
  widen->snowParticle = snow;
  snowObject->SetActive(true);

  view->orthographicSize = 10;
  StepFrames(1);
  // The starting width of 20 times the zoom ratio 10 / 5 gives 40.
  EXPECT_FLOAT_EQ(snow->shape.scale.x, 40);
  EXPECT_FLOAT_EQ(snow->shape.scale.z, 40);
  view->orthographicSize = 2;  // would be 8, below the least of 15
  StepFrames(1);
  // The width stays at 40; it is not clamped to 15.
  EXPECT_FLOAT_EQ(snow->shape.scale.x, 40);
}

}  // namespace
}  // namespace game
