/*
 * Checks the three ways photo mode clears the screen: blanking foreign canvases, hiding marked
 * scene objects, and laying an input blocker over the game. Each test builds a small scene, hides
 * it, and then checks that undoing brings back what was visible before and nothing more. The
 * blanker and the lock keep their state in an object, while the marked objects share one global
 * switch, which has to be turned off again after each test.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "game/photo/HideInPhotoMode.h"
#include "game/photo/PhotoModeCanvas.h"
#include "game/photo/PhotoModeGameplayLock.h"
#include "game/photo/PhotoModeHudBlanker.h"

namespace game::testing {
namespace {

class PhotoModeHidingTest : public ::testing::Test {
 protected:
  // The hidden state is static and would outlive the test, so the next test's props would start
  // out hidden. This runs while the engine member still exists.
  void TearDown() override { HideInPhotoMode::SetAllHidden(false, false); }
  engine::GameObject* Prop(const std::string& name, HideInPhotoMode::HideStrategy strategy) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::SpriteRenderer>();
    auto* child = engine::GameObject::Create("Shadow", go->transform());
    child->AddComponent<engine::SpriteRenderer>();
    // The hiding component goes on last, when the object's own renderer and the child's are both
    // in place for it to find.
    go->AddComponent<HideInPhotoMode>()->_strategy = strategy;
    return go;
  }
  engine::TestEngine engine;
};

TEST_F(PhotoModeHidingTest, TheBlankerHidesOnlyOtherVisibleRootCanvasesAndBringsBackOnlyThose) {
  auto* photoRoot = engine::GameObject::Create("Photo Mode");
  engine::Canvas* hud = engine::Canvas::Create("HUD");
  engine::Canvas* closed = engine::Canvas::Create("Closed Window");
  // Disabled before hiding, so the blanker must remember which canvases it switched off itself;
  // enabling every canvas in Show would open this window.
  closed->SetEnabled(false);
  engine::Canvas* own = engine::Canvas::Create("Photo UI");
  // Two exemptions are covered: this canvas sits below the root passed to Hide, while the next one
  // is a separate root object saved by the PhotoModeCanvas on its parent.
  own->transform()->SetParent(photoRoot->transform(), false);
  auto* marked = engine::GameObject::Create("Marked");
  marked->AddComponent<PhotoModeCanvas>();
  engine::Canvas* markedChild = engine::Canvas::Create("Under The Marker");
  markedChild->transform()->SetParent(marked->transform(), false);
  auto* extra = engine::GameObject::Create("Joystick");

  PhotoModeHudBlanker blanker;
  blanker.Show();
  EXPECT_TRUE(hud->enabled()) << "showing a blanker that never hid changes nothing";
  blanker.Hide(photoRoot->transform(), {extra});
  EXPECT_TRUE(blanker.IsHidden());
  EXPECT_FALSE(hud->enabled());
  EXPECT_TRUE(own->enabled());
  EXPECT_TRUE(markedChild->enabled());
  EXPECT_FALSE(extra->activeSelf());
  blanker.Show();
  EXPECT_TRUE(hud->enabled());
  EXPECT_FALSE(closed->enabled()) << "it was closed before photo mode";
  EXPECT_TRUE(extra->activeSelf());
}

TEST_F(PhotoModeHidingTest, HiddenObjectsComeBackAndObjectsSpawnedWhileOpenHideAtOnce) {
  engine::GameObject* lamp = Prop("Lamp", HideInPhotoMode::HideStrategy::Renderers);
  engine::GameObject* marker = Prop("Marker", HideInPhotoMode::HideStrategy::SceneObject);
  HideInPhotoMode::SetAllHidden(true, false);
  EXPECT_FALSE(lamp->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_FALSE(lamp->transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_FALSE(marker->activeSelf());
  // No frame is stepped before the check, so the object has to hide while it is being set up, not
  // on a later update.
  engine::GameObject* spawned = Prop("Spawned", HideInPhotoMode::HideStrategy::Renderers);
  EXPECT_FALSE(spawned->GetComponent<engine::SpriteRenderer>()->enabled());

  HideInPhotoMode::SetAllHidden(false, true);
  EXPECT_TRUE(lamp->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_TRUE(spawned->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FALSE(HideInPhotoMode::GloballyHidden());
}

TEST_F(PhotoModeHidingTest, ARendererSwitchedOffBeforehandStaysOffAndDestroyedEntriesDropOut) {
  engine::GameObject* lamp = Prop("Lamp", HideInPhotoMode::HideStrategy::Renderers);
  lamp->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
  engine::GameObject* gone = Prop("Gone", HideInPhotoMode::HideStrategy::Renderers);
  // The count is compared with this value and not with a fixed number, because the registry is
  // shared by the whole program.
  size_t before = HideInPhotoMode::RegisteredCount();
  HideInPhotoMode::SetAllHidden(true, false);
  // Destroyed while hidden, so the restoring call below has to cope with an entry whose object is
  // gone. Afterwards only the lamp's entry remains of the two added here.
  engine::Object::DestroyImmediate(gone);
  HideInPhotoMode::SetAllHidden(false, false);
  EXPECT_FALSE(lamp->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(HideInPhotoMode::RegisteredCount(), before - 1);
}

TEST_F(PhotoModeHidingTest, TheLockPutsATransparentBlockerOverTheGameUntilReleased) {
  auto* owner = engine::GameObject::Create("Photo Mode");
  PhotoModeGameplayLock lock;
  lock.Acquire(owner->transform(), 890);
  ASSERT_TRUE(lock.Blocker());
  engine::GameObject* blocker = lock.Blocker();
  // A second blocker here would leave one behind after the single Release, which the child count
  // at the end would show.
  lock.Acquire(owner->transform(), 890);
  EXPECT_EQ(lock.Blocker(), blocker) << "acquiring twice changes nothing";
  EXPECT_EQ(blocker->name, "PhotoModeInputBlocker");
  EXPECT_EQ(blocker->GetComponent<engine::Canvas>()->sortingOrder, 890);
  EXPECT_TRUE(blocker->GetComponent<PhotoModeCanvas>());
  EXPECT_EQ(blocker->transform()->parent(), owner->transform());
  lock.Release();
  EXPECT_FALSE(lock.IsHeld());
  // The lock counts as released at once, but the blocker's removal is checked only after a frame
  // has passed.
  engine.StepFrame();
  EXPECT_EQ(lock.Blocker(), nullptr);
  EXPECT_EQ(owner->transform()->childCount(), 0);
}

}  // namespace
}  // namespace game::testing
