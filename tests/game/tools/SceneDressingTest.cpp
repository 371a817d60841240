/*
 * Drives the endless floor, the tiled backdrop and the flickering light through a sandbox scene
 * and compares their public fields with sums worked out by hand. The fixture fixes the camera's
 * aspect, so the view has a known size and the expected segment and tile counts follow from it.
 * Floor and backdrop tests move the camera and step a frame before they look at the result. The
 * light test instead sets the state and timer itself and then lets time run. Set-up mistakes are
 * checked through captured log messages and the component's enabled flag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/FlickerLight2D.h"
#include "game/tools/InfiniteFloor.h"
#include "game/tools/InfiniteTiledBackground.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// The sprite uses the whole texture with its pivot in the centre, and its world size is pixels
// divided by ppu: 64 x 32 pixels at 32 give 2 x 1 units.
std::shared_ptr<engine::Sprite> Picture(int w, int h, float ppu) {
  auto texture = engine::Texture2D::Create(w, h).value();
  return engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, ppu);
}

// The camera sees 20 x 10 units (orthographic size 5, aspect 2).
class SceneDressingTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    view = camera->GetComponent<engine::Camera>();
    view->SetAspect(2);
  }

  // A floor of 2 x 1 unit segments whose top is at y = 0.
  InfiniteFloor* MakeFloor(bool withPicture = true) {
    // With withPicture false the segment has no renderer, so there is no picture to measure a
    // width from.
    GameObject* segment = engine::Templates::CreateRoot("Segment");
    if (withPicture) segment->AddComponent<engine::SpriteRenderer>()->sprite = Picture(64, 32, 32);
    GameObject* go = GameObject::Create("Endless Floor");
    // The floor is handed over inactive, so a test can still change its fields; it starts working
    // when the test activates it.
    go->SetActive(false);
    // The segment is 1 unit high with a centred pivot, so its middle has to sit at -0.5 for the
    // top to reach 0.
    go->transform()->SetPosition({0, -0.5f, 0});
    auto* f = go->AddComponent<InfiniteFloor>();
    f->segmentPrefab = segment->transform();
    return f;
  }

  // The frame step belongs to the move: floor and backdrop have reacted to the new position when
  // this returns.
  void MoveCamera(float x, float y = 0) {
    camera->transform()->SetPosition({x, y, -10});
    StepFrames(1);
  }

  // Counts what is shown, not what the pool holds: empty entries and deactivated copies are passed
  // over.
  static int ActiveSegments(const InfiniteFloor& f) {
    int n = 0;
    for (auto& s : f.pool) n += s && s->gameObject()->activeSelf();
    return n;
  }

  engine::Camera* view = nullptr;
};

TEST_F(SceneDressingTest, TheFloorLaysSegmentsUnderTheViewAndReusesThem) {
  InfiniteFloor* f = MakeFloor();
  f->gameObject()->SetActive(true);
  MoveCamera(0);
  EXPECT_EQ(f->segmentWidth, 2.0f);
  // Segment i spans 2i to 2i + 2. The view runs from -10 to 10, whose edges fall in segments -5
  // and 5, and one spare on each side gives -6 to 6, 13 in all. Segment -6 has its centre at -12 +
  // 1 = -11, where pool[0] is expected.
  EXPECT_EQ(f->lastFirst, -6);
  EXPECT_EQ(f->lastLast, 6);
  ASSERT_EQ(ActiveSegments(*f), 13);
  EXPECT_NEAR(f->pool[0]->position().x, -11, 1e-4f);
  EXPECT_NEAR(f->pool[0]->position().y, -0.5f, 1e-4f);

  Vec3 before = f->pool[0]->position();
  MoveCamera(0.9f);  // still inside the same segment at both edges of the view
  EXPECT_EQ(f->pool[0]->position(), before);
  MoveCamera(37);
  EXPECT_EQ(f->pool.size(), 13u) << "copies are moved, not made";
  // The view now starts at 37 - 10 = 27, which lies in segment 13, and the spare one makes 12.
  EXPECT_EQ(f->lastFirst, 12);

  view->orthographicSize = 40;  // 160 units wide: more than 32 segments
  MoveCamera(0);
  // The view would need over 80 segments, but the count stops at 32, and these are laid around the
  // camera's own segment: -16 to 15.
  EXPECT_EQ(ActiveSegments(*f), 32);
  EXPECT_EQ(f->lastFirst, -16);
  EXPECT_EQ(f->lastLast, 15);
}

TEST_F(SceneDressingTest, TheFloorColliderTopsTheSegmentsAndFollowsInLargeSteps) {
  InfiniteFloor* f = MakeFloor();
  f->extraDepth = 3;
  f->recenterStep = 1000;
  f->gameObject()->SetActive(true);
  MoveCamera(0);
  ASSERT_TRUE(f->box);
  // The length is twice the half length of 250000, and the depth is the segment height of 1 plus
  // the extraDepth of 3. With a depth of 4 the offset must be -1.5, because -0.5 - 1.5 + 2 = 0.
  EXPECT_EQ(f->box->size(), (engine::Vec2{500000, 4}));
  EXPECT_NEAR(-0.5f + f->box->offset().y + 2, 0, 1e-4f) << "top edge at the segments' top, y = 0";
  EXPECT_EQ(f->box->offset().x, 0);
  MoveCamera(999);
  EXPECT_EQ(f->box->offset().x, 0);
  // The offset is the camera's x rounded down to a multiple of recenterStep: 999 gives 0, 2500
  // gives 2000, and -1 gives -1000 rather than 0.
  MoveCamera(2500);
  EXPECT_EQ(f->box->offset().x, 2000);
  MoveCamera(-1);
  EXPECT_EQ(f->box->offset().x, -1000);
  // An endless floor lifts the camera's horizontal limits, while the lower vertical limit stays
  // finite.
  EXPECT_TRUE(std::isinf(CameraMovement::Instance->movementMaxBounds.x));
  EXPECT_TRUE(std::isinf(CameraMovement::Instance->movementMinBounds.x));
  EXPECT_FALSE(std::isinf(CameraMovement::Instance->movementMinBounds.y));
}

TEST_F(SceneDressingTest, FloorSetUpProblemsAreReportedAndSwitchItOff) {
  engine::LogCapture log;
  InfiniteFloor* bare = MakeFloor(false);
  bare->gameObject()->SetActive(true);
  StepFrames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Endless Floor: не удалось получить габариты segmentPrefab"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Endless Floor: не удалось определить segmentWidth, бесконечный пол выключен"));
  EXPECT_FALSE(bare->enabled());
  EXPECT_TRUE(bare->pool.empty());

  InfiniteFloor* f = MakeFloor();
  // A step of 300000 would let the camera get further from the collider's centre than the 250000
  // the collider reaches, so the step is lowered, with a warning, and the floor keeps working.
  f->recenterStep = 300000;
  f->gameObject()->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(f->recenterStep, 100000);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Endless Floor: recenterStep (300000) не меньше colliderHalfLength (250000) — под камерой "
                           "была бы дыра. Шаг уменьшен до 100000. Лучше поднять colliderHalfLength в инспекторе."));
}

TEST_F(SceneDressingTest, SnappingLiftsTheFloorOntoTheOldOne) {
  InfiniteFloor* f = MakeFloor();
  engine::LogCapture log;
  f->SnapToOldFloor();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Endless Floor: не задан copySurfaceFrom"));
  f->copySurfaceFrom = floor->GetComponent<engine::Collider2D>();  // the fixture's floor, top at y = 0
  // The floor starts well below its target, so the result can only come from the snap. It ends at
  // -0.5, which puts the top of a 1 unit high segment at y = 0. The object is still inactive, so
  // snapping does not depend on the floor running.
  f->transform()->SetPosition({0, -3, 0});
  f->SnapToOldFloor();
  EXPECT_NEAR(f->transform()->position().y, -0.5f, 0.02f) << "within the collider's skin";
}

TEST_F(SceneDressingTest, TheBackdropFollowsAtItsStrengthAndAlwaysCoversTheView) {
  GameObject* go = GameObject::Create("Backdrop");
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->sprite = Picture(32, 32, 16);  // 2 x 2 unit tiles
  sr->drawMode = engine::SpriteDrawMode::Tiled;
  sr->size = {4, 12};
  auto* b = go->AddComponent<InfiniteTiledBackground>();
  StepFrames(1);
  // 20 / 2 = 10 tiles cover the view and 2 more are spare, so 12 tiles of 2 units give 24.
  EXPECT_EQ(sr->size, (engine::Vec2{24, 12})) << "ceil(20 / 2) + 2 tiles wide, height kept";
  for (float x : {3.3f, 17.0f, -41.5f, 250.0f}) {
    MoveCamera(x);
    // The parallax place is half the camera's x. For x = 17 that is 8.5, and a shift of four whole
    // tiles puts the strip at 16.5, within half a tile of the camera. Whole-tile shifts cannot be
    // seen, since the picture repeats.
    float bx = x * 0.5f;
    float pos = go->transform()->position().x;
    EXPECT_NEAR(std::remainder(pos - bx, 2.0f), 0, 1e-3f) << "snapped by whole tiles from the parallax place";
    // A strip 24 wide reaches 12 to each side. Off centre by up to 1 it still reaches 11, more
    // than the 10 the view needs.
    EXPECT_LE(std::fabs(pos - x), 1.0f + 1e-3f) << "the drawn strip stays centred on the view";
  }
  b->fitHeight = true;
  MoveCamera(0, 7);
  // Fitting the height uses the same sum as the width: 5 + 2 = 7 tiles of 2 units.
  EXPECT_EQ(sr->size.y, 14) << "ceil(10 / 2) + 2 tiles high";
  EXPECT_LE(std::fabs(go->transform()->position().y - 7), 1.0f + 1e-3f);
}

TEST_F(SceneDressingTest, TheBackdropWithoutASpriteSwitchesOff) {
  engine::LogCapture log;
  GameObject* go = GameObject::Create("Backdrop");
  // The renderer is there but has no sprite, so there is no tile size to work with and the
  // component disables itself.
  go->AddComponent<engine::SpriteRenderer>();
  auto* b = go->AddComponent<InfiniteTiledBackground>();
  StepFrames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Backdrop: не назначен спрайт"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Backdrop:"));
  EXPECT_FALSE(b->enabled());
}

TEST_F(SceneDressingTest, AFlickerLightAlternatesCalmAndFlickeringPeriods) {
  GameObject* go = GameObject::Create("Lamp light");
  auto* light = go->AddComponent<engine::Light2D>();
  auto* f = go->AddComponent<FlickerLight2D>();
  EXPECT_EQ(light->intensity, 1);
  // Setting the state and a long timer by hand keeps the next second wholly inside a calm period.
  f->currentState = FlickerLight2D::FlickerState::Idle;
  f->stateTimer = 100;
  light->intensity = 0.3f;
  StepSeconds(1);
  EXPECT_NEAR(light->intensity, 1, 1e-3f) << "a calm period settles on the base intensity";

  // The timer runs out within the next two frames, which forces the change to flickering.
  f->stateTimer = 0.01f;
  StepFrames(2);
  ASSERT_EQ(f->currentState, FlickerLight2D::FlickerState::Flickering);
  // A flickering period is drawn from 1 to 3 seconds; the 0.05 allows for the time already counted
  // down since the change.
  EXPECT_GE(f->stateTimer, 1 - 0.05f);
  EXPECT_LE(f->stateTimer, 3);
  // Both start beyond the 0.8 to 1.2 range on the wrong side, so the first sample replaces them.
  // The loop also ends when the period does, which keeps it from running on into the calm.
  float lowest = 2, highest = 0;
  for (int i = 0; i < 50 && f->currentState == FlickerLight2D::FlickerState::Flickering; ++i) {
    StepFrames(1);
    lowest = std::min(lowest, light->intensity);
    highest = std::max(highest, light->intensity);
  }
  EXPECT_LT(lowest, highest);
  EXPECT_GE(lowest, 0.8f - 1e-3f);
  EXPECT_LE(highest, 1.2f + 1e-3f);
}

}  // namespace
}  // namespace game
