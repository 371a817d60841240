/*
 * Checks how the tools manager turns tools on and off and how a press in the world is routed to
 * bodies, interactables and cable handles. Each tool choice sets a whole combination of enabled
 * components, active objects and flags, so the tests start from a different tool and compare the
 * full set. Cable removal, the circle pop and the slice tutorial are tested as states that outlive
 * the call that began them. The routing tests press at known world points and read the raycast
 * controller's hit, its detected body and the effects on the target.
 */
#include <functional>
#include <string>

#include "ToolsFixture.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/core/TutorialManager.h"
#include "game/core/Utility.h"
#include "engine/object/Time.h"
#include "game/core/Interactable.h"
#include "game/tools/GameInput.h"
#include "game/tools/PinTool.h"
#include "game/tools/WireBehaviour.h"
#include "game/tools/WireDeleter.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vec2;

class ToolSwitchingTest : public ToolsFixture {
 protected:
  // The slice tool is a bare object here, because the manager switches it by its active state
  // while the pin tool is switched by its enabled flag.
  void AddServices() override {
    ToolsFixture::AddServices();
    pin = tools->AddComponent<PinTool>();
    slice = GameObject::Create("Slice");
    toolsManager->pinTool = pin;
    toolsManager->sliceController = slice;
  }
  // Each cable joins the list the caller names, since it is the list that decides how the manager
  // treats it.
  WireBehaviour* Cable(std::vector<engine::Ref<WireBehaviour>>& list) {
    auto* wire = GameObject::Create("Cable")->AddComponent<WireBehaviour>();
    list.push_back(wire);
    return wire;
  }
  PinTool* pin = nullptr;
  GameObject* slice = nullptr;
};

TEST_F(ToolSwitchingTest, StartSelectsTheMoveToolAndRegisters) {
  EXPECT_EQ(ToolsManager::Instance, toolsManager);
  // The fixture chooses no tool, so the move tool being on is the manager's own starting choice.
  EXPECT_TRUE(dragTool->enabled());
  EXPECT_FALSE(wireTool->enabled());
}

TEST_F(ToolSwitchingTest, EachToolChoiceSwitchesTheToolsAsTheTableSays) {
  // The five flags are the complete expected state after the choice, so a tool left on by mistake
  // fails as clearly as one not switched on.
  struct Case {
    std::string name;
    std::function<void(ToolsManager&)> choose;
    bool move, cable, pin, slice, interact;
  };
  const Case cases[] = {
      {"move", [](ToolsManager& t) { t.SelectMove(); }, true, false, false, false, false},
      {"cable 2", [](ToolsManager& t) { t.SelectWire(2); }, false, true, false, false, false},
      {"pin", [](ToolsManager& t) { t.SelectPin(); }, false, false, true, false, false},
      {"unbreakable pin", [](ToolsManager& t) { t.SelectUnbreakablePin(); }, false, false, true, false, false},
      {"interact", [](ToolsManager& t) { t.SetInteractTool(true); }, false, false, false, false, true},
      {"slice", [](ToolsManager& t) { t.SetSliceTool(true); }, true, false, false, true, false},
  };
  // Slice is the one row with two tools on: the move tool stays enabled beside it. Interact is the
  // opposite case, with the four others off and just its flag set.
  for (const Case& c : cases) {
    toolsManager->SetSliceTool(true);  // a different tool first, so every row switches something
    toolsManager->SelectTool();
    c.choose(*toolsManager);
    EXPECT_EQ(dragTool->enabled(), c.move) << c.name;
    EXPECT_EQ(wireTool->enabled(), c.cable) << c.name;
    EXPECT_EQ(pin->enabled(), c.pin) << c.name;
    EXPECT_EQ(slice->activeSelf(), c.slice) << c.name;
    EXPECT_EQ(toolsManager->isInteractTool, c.interact) << c.name;
  }
  toolsManager->SelectWire(2);
  EXPECT_EQ(wireTool->currentCableId, 2);
  toolsManager->SelectUnbreakablePin();
  EXPECT_TRUE(pin->isUnbreakablePin);
  // Both pin choices enable the same component, so the plain one has to clear the flag the
  // unbreakable one left set.
  toolsManager->SelectPin();
  EXPECT_FALSE(pin->isUnbreakablePin);
}

TEST_F(ToolSwitchingTest, ToolButtonsReachTheOperationsByName) {
  // The name and argument take the route a button uses. The call reports whether it found the
  // operation, and the effects are checked after that.
  ASSERT_TRUE(engine::ComponentRegistry::Call(*toolsManager, "SelectWire", 3));
  EXPECT_TRUE(wireTool->enabled());
  EXPECT_EQ(wireTool->currentCableId, 3);
  ASSERT_TRUE(engine::ComponentRegistry::Call(*toolsManager, "SetInteractTool", true));
  EXPECT_TRUE(toolsManager->isInteractTool);
  EXPECT_FALSE(dragTool->enabled());
}

TEST_F(ToolSwitchingTest, WireRemovalShowsHandlesAndSpecialCablesUntilSelectToolHidesThem) {
  GameObject* handle = GameObject::Create("Handle");
  handle->SetActive(false);
  toolsManager->wireDeleters.push_back(handle);
  // One handle, and further down one cable, is destroyed while still listed. The manager has to
  // step over such dead entries when it shows or hides the rest.
  GameObject* gone = GameObject::Create("Gone");
  toolsManager->wireDeleters.push_back(gone);
  engine::Object::DestroyImmediate(gone);
  WireBehaviour* signal = Cable(toolsManager->unlimitedActivationWires);
  WireBehaviour* data = Cable(toolsManager->dataWires);
  WireBehaviour* phase = Cable(toolsManager->phaseWires);
  WireBehaviour* dead = Cable(toolsManager->phaseWires);
  engine::Object::DestroyImmediate(dead->gameObject());
  // The cables start hidden, so seeing them active afterwards proves that the mode showed them.
  for (WireBehaviour* w : {signal, data, phase}) w->gameObject()->SetActive(false);

  toolsManager->TurnWireRemoving();
  EXPECT_TRUE(toolsManager->isWireDeleting);
  EXPECT_TRUE(handle->activeSelf());
  for (WireBehaviour* w : {signal, data, phase}) EXPECT_TRUE(w->gameObject()->activeSelf());

  // The same call ends the mode, but it undoes just part of what it did: the handles go, and the
  // special cables wait for SelectTool.
  toolsManager->TurnWireRemoving();
  EXPECT_FALSE(handle->activeSelf());
  for (WireBehaviour* w : {signal, data, phase})
    EXPECT_TRUE(w->gameObject()->activeSelf()) << "ending the mode leaves the special cables shown";

  toolsManager->SelectTool();
  for (WireBehaviour* w : {signal, data, phase}) EXPECT_FALSE(w->gameObject()->activeSelf());
  EXPECT_FALSE(toolsManager->isVisibleDataWire);
}

TEST_F(ToolSwitchingTest, TheCirclePopHidesAfterItsAnimationOrAtOnceWhenCancelled) {
  GameObject* circle = GameObject::Create("Circle");
  circle->SetActive(false);
  toolsManager->circlePop = circle;
  toolsManager->circlePopAnimation = std::make_shared<engine::AnimationClip>();
  // The length of the clip sets how long the circle stays; no real animation is needed for that.
  toolsManager->circlePopAnimation->length = 0.5f;

  toolsManager->ShowCirclePop(100, 200);
  EXPECT_TRUE(circle->activeSelf());
  EXPECT_EQ(circle->transform()->position(), (engine::Vec3{100, 200, 0}));
  StepSeconds(0.3);
  // The first hide was due at 0.5 s. Showing again at 0.3 s moves it to 0.8 s, so the circle is
  // still there at 0.6 s and gone at 0.9 s. If the first hide were left running, the check at 0.6
  // s would fail.
  toolsManager->ShowCirclePop(120, 200);  // re-armed: the first hide is cancelled
  StepSeconds(0.3);
  EXPECT_TRUE(circle->activeSelf());
  StepSeconds(0.3);
  EXPECT_FALSE(circle->activeSelf());

  toolsManager->ShowCirclePop(100, 200);
  // Cancelling hides the circle straight away and also stops the pending hide, which could
  // otherwise cut a later pop short.
  toolsManager->CancelCirclePop();
  EXPECT_FALSE(circle->activeSelf());
  EXPECT_FALSE(toolsManager->circlePopTween.IsActive());
}

TEST_F(ToolSwitchingTest, TheSliceToolAsksForItsTutorialOnceEitherWay) {
  auto* tutorials = tools->AddComponent<TutorialManager>();
  GameObject* window = GameObject::Create("Tutorial Window");
  window->SetActive(false);
  tutorials->tutorialWindow = window;
  // The list must be long enough for the slice tutorial's index; the entries before it stay empty.
  tutorials->tutorials.resize(ToolsManager::kSliceTutorial + 1);
  tutorials->tutorials[ToolsManager::kSliceTutorial] = std::make_shared<Tutorial>();

  // Even switching the tool off asks for the tutorial, so this first call opens the window and the
  // later switch on finds it already shown.
  toolsManager->SetSliceTool(false);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "an open tutorial stops time";
  // Closing has to give time back, or the game would stay frozen after the tutorial.
  tutorials->CloseTutorial();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  toolsManager->SetSliceTool(true);
  EXPECT_FALSE(window->activeSelf()) << "shown once per installation";
}

class PointerRoutingTest : public ToolsFixture {};

TEST_F(PointerRoutingTest, APressOnABodyCountsAContextClickAndIsKeptUntilRelease) {
  PhysicalBehaviour* body = SpawnProp({0, 2});
  // Without gravity the body is still at {0, 2} when the press lands.
  body->rb->SetGravityScale(0);
  Press({0, 2});
  EXPECT_EQ(RaycastController::hit.gameObject(), body->gameObject());
  EXPECT_EQ(raycast->detectedObject.get(), body);
  EXPECT_EQ(contextMenu->contextClicks, 1);
  // The detected body belongs to the press, so the release drops it.
  Release();
  EXPECT_FALSE(raycast->detectedObject);
}

TEST_F(PointerRoutingTest, APressOnEmptySpaceRoutesNothingAndKeepsTheDetectedBody) {
  PhysicalBehaviour* body = SpawnProp({0, 2});
  body->rb->SetGravityScale(0);
  // Set by hand to see whether a press that hits nothing overwrites it. The press clears the hit
  // but leaves this alone; the release clears it.
  raycast->detectedObject = body;
  Press({3, 3});
  EXPECT_FALSE(RaycastController::hit);
  EXPECT_EQ(raycast->detectedObject.get(), body);
  EXPECT_EQ(contextMenu->contextClicks, 0);
  Release();
  EXPECT_FALSE(raycast->detectedObject);
}

TEST_F(PointerRoutingTest, IgnoringObjectsRefreshesTheHitButRoutesNothing) {
  PhysicalBehaviour* body = SpawnProp({0, 2});
  body->rb->SetGravityScale(0);
  auto* interactable = body->gameObject()->AddComponent<Interactable>();
  int interactions = 0;
  interactable->onInteract.AddListener([&] { ++interactions; });
  // The interact tool is on from the start, so during the first press the ignore flag alone holds
  // the interaction back.
  toolsManager->SetInteractTool(true);

  RaycastController::IgnoreObjectsDetecting = true;
  Press({0, 2});
  // The hit still has to be current while routing is off, as it tells other code what lies under
  // the pointer.
  EXPECT_EQ(RaycastController::hit.gameObject(), body->gameObject());
  EXPECT_EQ(contextMenu->contextClicks, 0);
  EXPECT_EQ(interactions, 0);
  Release();

  // The flag is static and is put back before the second press, which shows that the same press
  // now gets through: one interaction, not two.
  RaycastController::IgnoreObjectsDetecting = false;
  Press({0, 2});
  EXPECT_EQ(interactions, 1) << "the interact tool activates the body pressed";
}

TEST_F(PointerRoutingTest, ARemovalHandleIsTappedOnlyInRemovalModeAndOffTheInterface) {
  // Ref turns false when its object is destroyed, which is how the test sees that tapping the
  // handle removed the cable.
  engine::Ref<GameObject> cable = GameObject::Create("Cable");
  engine::Ref<GameObject> handle = GameObject::Create("Handle");
  // The handle needs a collider, because a press finds its target through physics.
  handle->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  handle->transform()->SetPosition({4, 2, 0});
  handle->AddComponent<WireDeleter>()->connectedRope = cable;
  StepFrames(1);

  Press({4, 2});
  Release();
  EXPECT_TRUE(static_cast<bool>(cable)) << "not in removal mode";

  toolsManager->TurnWireRemoving();
  // Now the mode is right and the interface flag alone stops the tap. It is cleared again after
  // the release so that the last tap differs in nothing else.
  Utility::isHoldingUI = true;
  Press({4, 2});
  Release();
  Utility::isHoldingUI = false;
  EXPECT_TRUE(static_cast<bool>(cable)) << "over the interface";

  Press({4, 2});
  Release();
  EXPECT_FALSE(static_cast<bool>(cable));
  // The handle goes together with its cable, so no handle is left pointing at nothing.
  EXPECT_FALSE(static_cast<bool>(handle));
}

TEST_F(PointerRoutingTest, TheFirstTouchIsAllZeroWithoutFingers) {
  engine::Touch none = GameInput::GetFirstTouch();
  EXPECT_EQ(none.fingerId, 0);
  EXPECT_EQ(none.position, Vec2{});
  // Finger 3 is used because an id of 0 would look the same as the empty touch returned when no
  // finger is down.
  Finger(3, engine::TouchPhase::Began, {1, 1});
  StepFrames(1);
  EXPECT_EQ(GameInput::GetFirstTouch().fingerId, 3);
}

}  // namespace
}  // namespace game::testing
