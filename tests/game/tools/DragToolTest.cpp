/*
 * Tests the drag tool in its two modes. While time runs, a held body is pulled by a target joint
 * and can be thrown; while time is stopped, it is parented to a helper called Pause Dragger and
 * carried without physics. A press starts the drag, later frames move or rotate the body, and the
 * release must undo whatever that mode set up. The held object, the camera block and the pause
 * flag are static, so a drag that does not end properly would affect later input.
 */
#include <cmath>
#include <functional>
#include <string>

#include "ToolsFixture.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "game/core/Interactable.h"
#include "game/core/Settings.h"
#include "game/core/TimeManager.h"
#include "game/core/Utility.h"
#include "game/tools/SelectingManager.h"

namespace game::testing {
namespace {

using engine::TouchPhase;
using engine::Vec2;

class DragToolTest : public ToolsFixture {
 protected:
  // The flag is static and would otherwise stay set for the next test.
  void TearDown() override { TimeManager::isPaused = false; }
  PhysicalBehaviour* Floating(Vec2 at) {
    PhysicalBehaviour* body = SpawnProp(at);
    body->rb->SetGravityScale(0);
    return body;
  }
  static Vec2 At(PhysicalBehaviour* body) {
    engine::Vec3 p = body->transform()->position();
    return {p.x, p.y};
  }
  // Sets both the time scale and the game's own pause flag. Some tests set the scale alone, to
  // show that the tool also copes with time stopped by other means.
  static void StopTime() {
    engine::Time::SetTimeScale(0);
    TimeManager::isPaused = true;
  }
  // Null means that no joint is attached, which is how the tests tell a carried or released body
  // from one pulled by physics.
  engine::TargetJoint2D* Joint(PhysicalBehaviour* body) { return body->GetComponent<engine::TargetJoint2D>(); }
};

TEST_F(DragToolTest, APressPicksTheBodyWithATargetJointAtTheGrabbedPoint) {
  PhysicalBehaviour* body = Floating({0, 2});
  // The grab is off centre: with the body at (0, 2), the local anchor is (0.25, 0.25), so the body
  // does not jump to centre itself on the pointer.
  Press({0.25f, 2.25f});
  EXPECT_EQ(DragTool::draggedObject.get(), body->gameObject());
  EXPECT_EQ(dragTool->draggedPhysicalBehaviour.get(), body);
  EXPECT_TRUE(body->isDragged);
  EXPECT_TRUE(dragTool->isDrag);
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  engine::TargetJoint2D* joint = Joint(body);
  ASSERT_NE(joint, nullptr);
  EXPECT_NEAR(joint->anchor().x, 0.25f, 1e-3);
  EXPECT_NEAR(joint->anchor().y, 0.25f, 1e-3);
  EXPECT_FLOAT_EQ(joint->maxForce(), DragTool::kJointMaxForce);
  EXPECT_FLOAT_EQ(joint->frequency(), DragTool::kJointFrequency);
}

TEST_F(DragToolTest, TheHeldBodyFollowsThePointerAndIsThrownOnRelease) {
  PhysicalBehaviour* body = Floating({0, 2});
  Press({0, 2});
  DragTo({4, 3}, 20);
  // The joint pulls like a spring and lags behind the pointer, so the body gets 30 more frames to
  // settle before it is compared.
  StepFrames(30);
  EXPECT_NEAR(At(body).x, 4, 0.1);
  EXPECT_NEAR(At(body).y, 3, 0.1);
  EXPECT_FLOAT_EQ(camera->transform()->position().x, 0) << "the camera does not pan with the drag";

  DragTo({8, 3}, 3);  // a quick flick to the right, then let go
  Release();
  // The speed is read before another frame runs, while the joint component may still exist; its
  // removal takes effect in the next frame.
  float speed = body->rb->velocity().x;
  EXPECT_GT(speed, 5.0f);
  StepFrames(1);
  EXPECT_EQ(Joint(body), nullptr);
  EXPECT_FALSE(DragTool::draggedObject);
  EXPECT_FALSE(body->isDragged);
  float releasedAt = At(body).x;
  StepFrames(10);
  EXPECT_GT(At(body).x, releasedAt + 0.5f) << "it flies on after the release";
  EXPECT_FALSE(CameraMovement::isMovementBlocked) << "unblocked 0.05 s of real time later";
}

TEST_F(DragToolTest, PressesThatStartNothing) {
  PhysicalBehaviour* body = Floating({0, 2});
  auto* plain = engine::GameObject::Create("Plain");
  plain->transform()->SetPosition({3, 2, 0});
  plain->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  struct Case {
    std::string name;
    Vec2 at;
    // The first function sets up the obstacle for the press and the second takes it down, so no
    // case affects the one after it.
    std::function<void()> before, after;
  };
  const Case cases[] = {
      {"over the interface", {0, 2}, [] { Utility::isHoldingUI = true; }, [] { Utility::isHoldingUI = false; }},
      {"drags switched off", {0, 2}, [&] { dragTool->canDrag = false; }, [&] { dragTool->canDrag = true; }},
      {"a collider without a physical object", {3, 2}, [] {}, [] {}},
      {"empty space", {-3, 3}, [] {}, [] {}},
  };
  for (const Case& c : cases) {
    c.before();
    MouseTo(c.at);
    engine::Input::InjectMouseButton(0, true);
    StepFrames(1);
    // Restored before the checks, so that a failing case leaves the shared flags in order.
    c.after();
    EXPECT_FALSE(dragTool->isDrag) << c.name;
    EXPECT_FALSE(DragTool::draggedObject) << c.name;
    // Checked for presses elsewhere too, since a wrong pick would show up as a joint on this body.
    EXPECT_EQ(Joint(body), nullptr) << c.name;
    Release();
  }
}

TEST_F(DragToolTest, TwoFingersLandingTogetherPinchInsteadOfDragging) {
  Floating({0, 2});
  // Both touches are injected before a frame runs, so they arrive together and count as a pinch
  // even though the first is on a body. A frame in between would start a drag.
  Finger(0, TouchPhase::Began, {0, 2});
  Finger(1, TouchPhase::Began, {2, 2});
  StepFrames(1);
  EXPECT_TRUE(CameraMovement::isZooming);
  EXPECT_FALSE(dragTool->isDrag);
}

TEST_F(DragToolTest, ASecondFingerRotatesTheHeldBodyAfterItRests) {
  PhysicalBehaviour* body = Floating({0, 2});
  Finger(0, TouchPhase::Began, {0, 2});
  StepFrames(1);
  ASSERT_TRUE(dragTool->isDrag);
  Finger(1, TouchPhase::Began, {2, 2});
  StepFrames(3);
  // This turn comes after three frames, too early to count, so the body must keep its angle.
  Finger(1, TouchPhase::Moved, {0, 4});
  StepFrames(3);
  EXPECT_FALSE(dragTool->isRotate) << "the finger has not rested 0.25 s yet";
  EXPECT_NEAR(body->rb->rotation(), 0, 1.0);
  // The finger returns to its starting point, so the line between the fingers is at 0 degrees when
  // rotation begins. Resting 0.3 s exceeds the required 0.25 s.
  Finger(1, TouchPhase::Moved, {2, 2});
  StepSeconds(0.3);
  ASSERT_TRUE(dragTool->isRotate);
  Finger(1, TouchPhase::Moved, {0, 4});
  StepFrames(5);
  // The finger line went from 0 to 90 degrees. Adding a full turn before the remainder makes -270
  // and 90 compare as the same angle.
  EXPECT_NEAR(std::fmod(body->rb->rotation() + 360.0f, 360.0f), 90, 2.0);

  Finger(1, TouchPhase::Ended, {0, 4});
  StepFrames(1);
  EXPECT_FALSE(dragTool->isRotate);
  EXPECT_TRUE(body->rb->freezeRotation()) << "it keeps its new angle for the rest of the drag";
  EXPECT_TRUE(dragTool->isDrag);
  // The rotation freeze lasts until the first finger lifts, because only then is the drag itself
  // over.
  Finger(0, TouchPhase::Ended, {0, 2});
  StepFrames(1);
  EXPECT_FALSE(body->rb->freezeRotation()) << "the end of the drag restores the flag";
}

TEST_F(DragToolTest, LiftingTheFirstFingerWhileTheSecondStaysEndsTheDrag) {
  Floating({0, 2});
  Finger(0, TouchPhase::Began, {0, 2});
  StepFrames(1);
  Finger(1, TouchPhase::Began, {2, 2});
  StepFrames(1);
  // The drag belongs to the finger that began it and does not pass to the other one, unlike a
  // camera pan, which continues with the finger that is left.
  Finger(0, TouchPhase::Ended, {0, 2});
  StepFrames(1);
  EXPECT_FALSE(dragTool->isDrag);
  EXPECT_FALSE(DragTool::draggedObject);
}

TEST_F(DragToolTest, InStoppedTimeTheBodyIsCarriedAndStaysWhereItWasLetGo) {
  PhysicalBehaviour* body = SpawnProp({0, 0.5f});
  StopTime();
  // Grabbed 0.25 to the right of its centre. The pointer then moves by (3, 4), so the body goes
  // from (0, 0.5) to (3, 4.5) and keeps that offset.
  Press({0.25f, 0.5f});
  ASSERT_TRUE(dragTool->isDrag);
  ASSERT_TRUE(dragTool->singleDragger);
  EXPECT_EQ(dragTool->singleDragger->gameObject()->name, "Pause Dragger");
  EXPECT_EQ(Joint(body), nullptr) << "no physics while time is stopped";
  DragTo({3.25f, 4.5f}, 6);
  EXPECT_NEAR(At(body).x, 3, 1e-3);
  EXPECT_NEAR(At(body).y, 4.5f, 1e-3);
  Release();
  EXPECT_FALSE(dragTool->isDrag);
  EXPECT_EQ(body->transform()->parent(), nullptr);
  // More frames after the release show that nothing moves the body while time stands still; by the
  // end of them the helper is gone.
  StepFrames(10);
  EXPECT_NEAR(At(body).x, 3, 1e-3);
  EXPECT_NEAR(At(body).y, 4.5f, 1e-3);
  EXPECT_FALSE(dragTool->singleDragger);
}

TEST_F(DragToolTest, ADragOutlivingAChangeOfTimeEndsAsTheModeItStartedIn) {
  PhysicalBehaviour* body = Floating({0, 2});
  // The first half begins with a joint and ends in stopped time. Cleaning up by the current time
  // scale would look for the helper and leave the joint behind.
  Press({0, 2});
  engine::Time::SetTimeScale(0);  // stopped by something other than the pause switch
  Release();
  StepFrames(1);
  EXPECT_EQ(Joint(body), nullptr) << "no joint is left pulling at the body";
  EXPECT_FALSE(dragTool->dragger);

  // The second half is the reverse: the drag begins under the helper and time runs again before
  // the release.
  Press({0, 2});
  DragTo({1, 2}, 1);
  engine::Time::SetTimeScale(1);
  Release();
  StepFrames(1);
  EXPECT_EQ(body->transform()->parent(), nullptr) << "handed back from under the pause dragger";
  EXPECT_FALSE(dragTool->singleDragger);
  EXPECT_FALSE(engine::GameObject::Find("Pause Dragger"));
}

TEST_F(DragToolTest, AStoppedTimeDragCarriesTheSelectionOnlyWhenTheBodyIsInIt) {
  PhysicalBehaviour* a = Floating({0, 2});
  PhysicalBehaviour* b = Floating({3, 2});
  PhysicalBehaviour* outside = Floating({-3, 2});
  SelectingManager::selectedObjects = {a, b};
  StopTime();
  Press({0, 2});
  // The pointer moves by (1, 1), which takes the first body to (1, 3) and the second to (4, 3).
  DragTo({1, 3}, 2);
  Release();
  EXPECT_NEAR(At(a).x, 1, 1e-3);
  EXPECT_NEAR(At(b).x, 4, 1e-3);
  EXPECT_NEAR(At(b).y, 3, 1e-3);
  EXPECT_NEAR(At(outside).x, -3, 1e-3);

  // The selection is still in place, but this body is not part of it, so the selected ones must
  // stay where they were.
  Press({-3, 2});
  DragTo({-3, 0.5f}, 2);
  Release();
  EXPECT_NEAR(At(outside).y, 0.5f, 1e-3);
  EXPECT_NEAR(At(a).y, 3, 1e-3) << "a body outside the selection moves alone";
}

TEST_F(DragToolTest, AClickInStoppedTimeKeepsCableLengthsAndAMoveLetsThemFollow) {
  PhysicalBehaviour* body = Floating({0, 2});
  PhysicalBehaviour* other = Floating({3, 2});
  auto* cable = body->gameObject()->AddComponent<engine::DistanceJoint2D>();
  cable->SetConnectedBody(other->rb.get());
  body->connectedDistanceJoints.push_back(cable);
  StopTime();
  Press({0, 2});
  // Released without moving, so the cable must keep its length setting; the switch is turned on by
  // the first real movement.
  Release();
  EXPECT_FALSE(cable->autoConfigureDistance()) << "a click moves nothing";
  Press({0, 2});
  DragTo({0.5f, 2}, 1);
  EXPECT_TRUE(cable->autoConfigureDistance());
  Release();
}

TEST_F(DragToolTest, GridSnapsOneFingerDragsToWholeUnitsHalvesToEven) {
  Floating({0, 2});
  dragTool->grid = true;
  StopTime();
  Press({0, 2});
  for (auto [x, snapped] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}, {1.2f, 1.0f}, {-0.5f, 0.0f}}) {
    // The pointer's world position is written directly and one carry step is run by hand, so no
    // screen conversion can disturb the exact halves.
    dragTool->worldPosition = {x, 2};
    dragTool->SingleDragger(false);
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and -0.5 gives 0. Rounding
    // away from zero would give 3, 4 and -1.
    EXPECT_FLOAT_EQ(dragTool->singleDragger->position().x, snapped) << x;
  }
  Release();
}

TEST_F(DragToolTest, DestroyingTheHeldBodyInStoppedTimeHandsTheOthersBack) {
  PhysicalBehaviour* held = Floating({0, 2});
  PhysicalBehaviour* carried = Floating({3, 2});
  SelectingManager::selectedObjects = {held, carried};
  StopTime();
  Press({0, 2});
  // Both bodies are now children of the helper and have moved one unit to the right, the second
  // from 3 to 4.
  DragTo({1, 2}, 1);
  engine::Ref<PhysicalBehaviour> survivor = carried;
  // Destroying a parent destroys its children, so the tool has to detach the other body before it
  // removes the helper.
  engine::Object::Destroy(held->gameObject());
  StepFrames(2);
  EXPECT_FALSE(dragTool->isDrag);
  EXPECT_FALSE(DragTool::draggedObject);
  ASSERT_TRUE(survivor) << "removing the pause dragger took a carried body with it";
  EXPECT_EQ(survivor->transform()->parent(), nullptr);
  EXPECT_NEAR(At(survivor.get()).x, 4, 1e-3);
}

TEST_F(DragToolTest, HeldItemButtonsShowForInteractiveItemsAndActivateThem) {
  PhysicalBehaviour* item = Floating({0, 2});
  auto* interactable = item->gameObject()->AddComponent<Interactable>();
  int interactions = 0;
  interactable->onInteract.AddListener([&] { ++interactions; });
  auto* activate = engine::GameObject::Create("Activate");
  auto* repeat = engine::GameObject::Create("Repeat");
  // Both buttons start hidden, so seeing one active proves that the drag showed it.
  activate->SetActive(false);
  repeat->SetActive(false);
  dragTool->interactButtons = {activate};
  dragTool->weaponToggleButtons = {repeat};

  for (bool canRepeat : {false, true}) {
    interactable->canBeToggle = canRepeat;
    Press({0, 2});
    EXPECT_TRUE(activate->activeSelf());
    // The repeat button appears just for items with canBeToggle, while the activate button appears
    // in both rounds.
    EXPECT_EQ(repeat->activeSelf(), canRepeat);
    dragTool->ActivateDragged();
    Release();
    EXPECT_FALSE(activate->activeSelf());
    EXPECT_FALSE(repeat->activeSelf());
  }
  // One interaction per round: picking the item up or letting it go must not trigger it.
  EXPECT_EQ(interactions, 2);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

class StoppedTimeRotationTest : public ToolsFixture {
 protected:
  // Both values are static and are put back to off, so that the rotation option of one test does
  // not change the next.
  void TearDown() override {
    TimeManager::isPaused = false;
    Settings::isOldRotation = false;
  }
  // Two fingers on a body in stopped time, the second resting long enough to rotate.
  void HoldWithTwoFingers(Vec2 first, Vec2 second) {
    engine::Time::SetTimeScale(0);
    Finger(0, TouchPhase::Began, first);
    // The frame between the fingers lets the first one start the drag; landing together, they
    // would pinch.
    StepFrames(1);
    Finger(1, TouchPhase::Began, second);
    // The time scale is 0 here, so the required rest has to be counted in time that keeps running
    // while the game is stopped.
    StepSeconds(0.3);
  }
};

TEST_F(StoppedTimeRotationTest, AnItemAloneTurnsByItsAngleOffsetAsSoonAsRotationBegins) {
  PhysicalBehaviour* item = SpawnProp({0, 2});
  item->rotationAddition = 30;
  HoldWithTwoFingers({0, 2}, {2, 2});
  ASSERT_TRUE(dragTool->isRotate);
  // No finger has moved yet, so the 30 degrees come from rotationAddition alone. The finger line
  // then turns from 0 to 90 degrees, which makes 120.
  StepFrames(1);
  EXPECT_NEAR(item->transform()->eulerAngles().z, 30, 1e-2);
  Finger(1, TouchPhase::Moved, {0, 4});
  StepFrames(1);
  EXPECT_NEAR(item->transform()->eulerAngles().z, 120, 1e-2) << "a quarter turn of the finger line on top";
}

TEST_F(StoppedTimeRotationTest, TheOldOptionFollowsTheAbsoluteFingerLineOfAMirroredItem) {
  PhysicalBehaviour* item = SpawnProp({0, 2});
  item->transform()->SetLocalScale({-1, 1, 0});
  Settings::isOldRotation = true;
  // The fingers stay still once rotation has begun: the old option takes the angle from the line
  // itself, not from its change. The result of -45 degrees is read back as 315.
  HoldWithTwoFingers({0, 2}, {-2, 4});
  StepFrames(1);
  // s = -1: atan2(2, -1 * -2) = 45, times -1.
  EXPECT_NEAR(item->transform()->eulerAngles().z, 315, 1e-2);
}

TEST_F(StoppedTimeRotationTest, ASelectionTurnsAsOneAboutThePauseDragger) {
  PhysicalBehaviour* a = SpawnProp({0, 2});
  PhysicalBehaviour* b = SpawnProp({2, 2});
  SelectingManager::selectedObjects = {a, b};
  HoldWithTwoFingers({0, 2}, {0, 0});
  // The finger line turns from pointing down (-90 degrees) to pointing right (0), a turn of 90.
  // The second body's offset (2, 0) from the first finger becomes (0, 2), which puts it at (0, 4).
  Finger(1, TouchPhase::Moved, {2, 2});
  StepFrames(1);
  EXPECT_NEAR(dragTool->singleDragger->eulerAngles().z, 90, 1e-2);
  EXPECT_NEAR(b->transform()->position().x, 0, 1e-3) << "b swung a quarter turn about the first finger";
  EXPECT_NEAR(b->transform()->position().y, 4, 1e-3);
}

class PauseSwitchTest : public ToolsFixture {
 protected:
  void AddServices() override {
    ToolsFixture::AddServices();
    timeManager = tools->AddComponent<TimeManager>();
    // Gives the time manager its first frame before a test uses it.
    StepFrames(1);
  }
  TimeManager* timeManager = nullptr;
};

TEST_F(PauseSwitchTest, StoppingAndStartingTimeEndsTheDragOfTheOtherMode) {
  PhysicalBehaviour* body = SpawnProp({0, 2});
  Press({0, 2});
  ASSERT_NE(body->GetComponent<engine::TargetJoint2D>(), nullptr);
  // Time stops while the pointer is still down, so the joint drag has to end here and not wait for
  // the release.
  timeManager->ChangeTime();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(dragTool->isDrag);
  // The pointer has to go up first, so that the next press counts as a new one and starts a drag
  // in stopped time.
  Release();

  Press({0, 2});
  DragTo({1, 2}, 1);
  // Confirms that the body really hangs under the helper; otherwise the null parent checked after
  // time restarts would prove nothing.
  ASSERT_EQ(body->transform()->parent(), dragTool->singleDragger.get());
  timeManager->ChangeTime();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(dragTool->isDrag);
  EXPECT_EQ(body->transform()->parent(), nullptr);
  Release();
}

}  // namespace
}  // namespace game::testing
