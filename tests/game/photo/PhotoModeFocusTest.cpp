/*
 * Taps, holds and ticks the focus on a known screen and checks which object it settles on and when
 * it lets go. A pick places a marker on the object found, or in empty space, and this marker is
 * the subject that later ticks watch. Focus moves between continuous, point and locked, and the
 * change counter records the moves that are announced. Camera position and size matter throughout,
 * because drift and zoom are measured from where the focus was set.
 */
#include <gtest/gtest.h>

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModeFocus.h"

namespace game::testing {
namespace {

using engine::Vec2;

// A 1000 x 500 screen over a camera of size 5 at the origin: 50 pixels per unit,
// the world's origin at the screen's centre.
class PhotoModeFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ScreenInfo::SetSizeOverride(1000, 500);
    auto* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0, -20});
    camera = cameraObject->AddComponent<engine::Camera>();
    // The size is half the view's height, so 500 pixels cover 10 units, and an aspect of 2 makes
    // the view 20 units wide.
    camera->orthographicSize = 5;
    camera->SetAspect(2);
    // The viewfinder fills the screen and shows the whole photo, so screen and photo positions
    // differ by scale alone until a test replaces it.
    mapping = PhotoModeViewfinderMapping({0, 0, 1000, 500}, {0, 0, 1, 1}, 0);
    focus = std::make_unique<PhotoModeFocus>(&config);
    focus->OnFocusChanged += [this] { ++changes; };
  }
  void TearDown() override {
    focus.reset();
    engine::ScreenInfo::ClearSizeOverride();
  }
  engine::GameObject* Box(const std::string& name, Vec2 at, Vec2 size) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    // The collider is what a pick can hit. The object has nothing to draw.
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return go;
  }
  // Holds only while the camera is at the origin with a size of 5. Once it has moved or zoomed,
  // the same pixel shows another world point.
  static Vec2 Screen(Vec2 world) { return {500 + world.x * 50, 250 + world.y * 50}; }
  void MoveCamera(Vec2 p) { camera->transform()->SetPosition({p.x, p.y, -20}); }

  engine::TestEngine engine;
  PhotoModeConfigSO config;
  engine::Camera* camera = nullptr;
  PhotoModeViewfinderMapping mapping;
  std::unique_ptr<PhotoModeFocus> focus;
  int changes = 0;
};

TEST_F(PhotoModeFocusTest, ASmallObjectUnderTheFingerWinsOverALargeOneAroundIt) {
  // The wall spans -4 to 4 and also contains the point (1, 1), so both boxes are hit and their
  // size has to decide.
  Box("Wall", {0, 0}, {8, 8});
  engine::GameObject* cup = Box("Cup", {1, 1}, {0.5f, 0.5f});
  focus->FocusAt(camera, Screen({1, 1}), mapping);
  ASSERT_TRUE(focus->Subject());
  EXPECT_EQ(focus->Subject()->parent(), cup->transform());
  EXPECT_EQ(focus->State, PhotoModeFocusState::Point);
  EXPECT_EQ(changes, 1);
  // The view starts at x = -10 and is 20 units wide, so x = 1 lies at 11 / 20 = 0.55.
  EXPECT_NEAR(focus->FocusUv.x, 0.55f, 1e-4);
}

TEST_F(PhotoModeFocusTest, TapsOutsideTheViewfinderChangeNothingAndEmptySpaceKeepsThePoint) {
  // The viewfinder now covers the left half of the screen, which puts x = 800 outside it and its
  // middle at x = 250.
  mapping = PhotoModeViewfinderMapping({0, 0, 500, 500}, {0, 0, 1, 1}, 0);
  focus->FocusAt(camera, {800, 250}, mapping);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(focus->State, PhotoModeFocusState::Continuous);

  focus->FocusAt(camera, {250, 250}, mapping);
  ASSERT_TRUE(focus->Subject());
  // Nothing was hit, so the marker stands free in the world without a parent.
  EXPECT_EQ(focus->Subject()->parent(), nullptr);
  EXPECT_NEAR(focus->WorldPoint.x, 0, 1e-4) << "the viewfinder's middle shows the photo's middle";
  EXPECT_EQ(focus->State, PhotoModeFocusState::Point);
}

TEST_F(PhotoModeFocusTest, PointFocusIsLetGoByDriftOrZoomButNotBySmallMoves) {
  // In a view 20 units wide, a move of 10 puts the point on the left edge and keeps it, while 13
  // takes it 3 units beyond and frees it. Doubling the size is tolerated, tripling is not.
  struct Case {
    Vec2 camera;
    float size;
    PhotoModeFocusState expected;
  } cases[] = {{{10, 0}, 5, PhotoModeFocusState::Point},
               {{13, 0}, 5, PhotoModeFocusState::Continuous},
               {{0, 0}, 10, PhotoModeFocusState::Point},
               {{0, 0}, 15, PhotoModeFocusState::Continuous}};
  for (const Case& c : cases) {
    // The camera goes home before each focus, both because Screen needs it there and because drift
    // and zoom must be measured from the same start.
    MoveCamera({0, 0});
    camera->orthographicSize = 5;
    focus->FocusAt(camera, Screen({0, 0}), mapping);
    MoveCamera(c.camera);
    camera->orthographicSize = c.size;
    focus->Tick(camera, 0.1f, mapping);
    EXPECT_EQ(focus->State, c.expected) << c.camera << " at size " << c.size;
  }
}

TEST_F(PhotoModeFocusTest, HoldingLocksAndHoldingAgainUnlocksToTheSameSubject) {
  engine::GameObject* cup = Box("Cup", {1, 1}, {0.5f, 0.5f});
  focus->ToggleLock(camera, Screen({1, 1}), mapping);
  EXPECT_TRUE(focus->IsLocked());
  MoveCamera({30, 0});
  focus->Tick(camera, 0.1f, mapping);
  EXPECT_TRUE(focus->IsLocked()) << "a lock holds however far the camera goes";
  // The tap position plays no part in unlocking: the cup stays the subject although the finger is
  // in the corner. The camera is still 30 units away, so the next tick frees the focus.
  focus->ToggleLock(camera, {0, 0}, mapping);
  EXPECT_EQ(focus->State, PhotoModeFocusState::Point);
  EXPECT_EQ(focus->Subject()->parent(), cup->transform());
  focus->Tick(camera, 0.1f, mapping);
  EXPECT_EQ(focus->State, PhotoModeFocusState::Continuous) << "the next drift lets it go";
  // Locking, unlocking and the release by drift are announced once each.
  EXPECT_EQ(changes, 3);
}

TEST_F(PhotoModeFocusTest, ASubjectDestroyedTakesTheMarkerAndTheNextPickMakesAnother) {
  engine::GameObject* cup = Box("Cup", {1, 1}, {0.5f, 0.5f});
  focus->FocusAt(camera, Screen({1, 1}), mapping);
  // The marker is a child of the cup and dies with it. Subject has to answer null afterwards, and
  // neither the tick nor the next pick may touch the old marker.
  engine::Object::DestroyImmediate(cup);
  EXPECT_EQ(focus->Subject(), nullptr);
  focus->Tick(camera, 0.1f, mapping);
  focus->FocusAt(camera, Screen({-1, 0}), mapping);
  ASSERT_TRUE(focus->Subject());
  EXPECT_NEAR(focus->WorldPoint.x, -1, 1e-4);
}

TEST_F(PhotoModeFocusTest, ContinuousFocusPicksAtTheCentreAtMostEveryTwentiethOfASecond) {
  // An interval of 0.01 s is below the minimum of 0.05 s. The first 0.03 s tick therefore comes
  // too early, and the second reaches 0.06 s and picks again.
  config.continuousFocusInterval = 0.01f;
  Box("Cup", {0, 0}, {0.5f, 0.5f});
  // The first pick needs no waiting, so even a tick of zero length finds the cup.
  focus->Tick(camera, 0, mapping);
  ASSERT_TRUE(focus->Subject());
  EXPECT_EQ(focus->Subject()->parent()->gameObject()->name, "Cup");
  // The plate is smaller than the cup at the same spot, so it wins as soon as a new pick is made.
  engine::GameObject* other = Box("Plate", {0, 0}, {0.3f, 0.3f});
  focus->Tick(camera, 0.03f, mapping);
  EXPECT_NE(focus->Subject()->parent(), other->transform()) << "still cooling down";
  focus->Tick(camera, 0.03f, mapping);
  EXPECT_EQ(focus->Subject()->parent(), other->transform());
  EXPECT_EQ(focus->FocusUv, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(changes, 0) << "continuous refocusing is silent";
}

}  // namespace
}  // namespace game::testing
