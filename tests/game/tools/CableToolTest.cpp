/*
 * Drives the cable tool with pointer input and checks which cable a press, a drag and a release
 * leave behind. The fixture registers a fixed cable template and selects it, so a test can start
 * drawing at once. A press on a body takes a cable in hand, dragging moves its second end, and the
 * release ties that end to a body or leaves it free. Camera movement and the drag tool stay
 * blocked while a cable is in hand. Finished cables are read back from the action manager.
 */
#include <string>

#include "CableFixture.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/tools/SelectingManager.h"

namespace game::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Set by the test itself, so a restored colour can be told from a reset to some default.
const Color kPaint{0.2f, 0.4f, 0.9f, 1};

class CableToolTest : public CableFixture {
 protected:
  void AddServices() override {
    CableFixture::AddServices();
    GameObject* root = engine::Templates::CreateRoot("Test Cable");
    root->AddComponent<engine::LineRenderer>()->SetPositionCount(2);
    root->AddComponent<WireBehaviour>()->wireType = WireType::Fixed;
    // Entry 0 has no template; the test cable is entry 1, the index given to SelectWire below. The
    // list has to be filled before that selection is made.
    wireTool->wires = {{nullptr}, {root}};
    toolsManager->SelectTool();
    toolsManager->SelectWire(1);
  }
  // SpawnProp adds no sprite, so one is added here and linked by hand. The link is needed because
  // PhysicalBehaviour was created before the sprite existed.
  PhysicalBehaviour* Painted(Vec2 at) {
    PhysicalBehaviour* body = Floating(at);
    auto* sprite = body->gameObject()->AddComponent<engine::SpriteRenderer>();
    sprite->color = kPaint;
    body->spriteRenderer = sprite;
    return body;
  }
  // Null as long as no cable has been completed, which is how the tests tell a cable still in hand
  // from a finished one.
  WireBehaviour* LastCable() const {
    return actionManager->createdWires.empty() ? nullptr : actionManager->createdWires.back().get();
  }
  static Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }
};

TEST_F(CableToolTest, ACableIsDrawnFromTheBodyPressedToTheBodyReleasedOn) {
  PhysicalBehaviour* a = Painted({-3, 3});
  PhysicalBehaviour* b = Painted({3, 3});
  // Off the centre of `a` by 0.2 and 0.1, so the position check below shows that the end stays
  // where the pointer was and does not snap to the body's centre.
  Press({-3.2f, 3.1f});
  EXPECT_TRUE(wireTool->isGrabbingWire);
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  EXPECT_FALSE(dragTool->canDrag);
  EXPECT_EQ(a->spriteRenderer->color, wireTool->selectedColor) << "the body under the pointer is tinted";

  DragTo({0, 5}, 3);
  ASSERT_TRUE(wireTool->currentLineRenderer);
  EXPECT_NEAR(wireTool->currentLineRenderer->GetPosition(1).x, 0, 0.05);
  EXPECT_EQ(a->spriteRenderer->color, kPaint) << "the pointer left it";
  // Off centre again, but inside b's unit box, which spans 2.5 to 3.5 on both axes.
  DragTo({3.1f, 2.8f}, 3);
  EXPECT_EQ(b->spriteRenderer->color, wireTool->selectedColor);
  Release();

  WireBehaviour* wire = LastCable();
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->id, 1);
  EXPECT_TRUE(wire->connected);
  EXPECT_EQ(wire->firstConnectionBehaviour.get(), a);
  EXPECT_EQ(wire->secondConnectionBehaviour.get(), b);
  EXPECT_EQ(wire->firstPoint->parent(), a->transform());
  EXPECT_EQ(wire->secondPoint->parent(), b->transform());
  EXPECT_NEAR(wire->firstPoint->position().x, -3.2f, 0.05);
  EXPECT_NEAR(wire->secondPoint->position().y, 2.8f, 0.05);
  ASSERT_EQ(a->connectedWires.size(), 1u);
  // The joint sits on the first body and names the second one.
  EXPECT_EQ(a->GetComponent<engine::FixedJoint2D>()->connectedBody(), b->rb.get());
  EXPECT_FALSE(wireTool->isGrabbingWire);
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
  EXPECT_TRUE(dragTool->canDrag);
  EXPECT_EQ(b->spriteRenderer->color, kPaint);
}

TEST_F(CableToolTest, AReleaseOverEmptySpaceLeavesAFreeEndAtThePointer) {
  PhysicalBehaviour* a = Floating({-3, 3});
  Press({-3, 3});
  DragTo({2, 6}, 3);
  Release();
  WireBehaviour* wire = LastCable();
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->secondPoint->parent(), nullptr);
  EXPECT_NEAR(wire->secondPoint->position().x, 2, 0.05);
  EXPECT_NEAR(wire->secondPoint->position().y, 6, 0.05);
  EXPECT_EQ(wire->secondConnectionBehaviour.get(), nullptr);
  EXPECT_EQ(a->GetComponent<engine::FixedJoint2D>()->connectedBody(), nullptr) << "held to the world";
}

TEST_F(CableToolTest, AReleaseOverSeveralTriggersOfBodiesCompletesNothing) {
  Floating({-3, 3});
  // The unit boxes span 2.4 to 3.4 and 2.6 to 3.6, so a release at x = 3 lies in both. As triggers
  // they overlap without pushing each other apart.
  for (float x : {2.9f, 3.1f}) Floating({x, 3})->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  Press({-3, 3});
  DragTo({3, 3}, 3);
  Release();
  EXPECT_TRUE(wireTool->isGrabbingWire) << "the cable stays in hand";
  EXPECT_EQ(LastCable(), nullptr);
  EXPECT_TRUE(CameraMovement::isMovementBlocked) << "still drawing: the camera stays put";
  EXPECT_FALSE(dragTool->canDrag);

  // The cable is still in hand from before. This drag ends at (0, 7), away from every body, so the
  // second release completes it with a free end.
  Press({3, 3});
  DragTo({0, 7}, 3);
  Release();
  ASSERT_NE(LastCable(), nullptr) << "the next release tries again";
  EXPECT_EQ(LastCable()->secondPoint->parent(), nullptr);
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
}

TEST_F(CableToolTest, PressesThatStartNoCable) {
  // `scene` creates its objects and returns the point to press. It is called inside the loop, so a
  // case does not see the objects of later ones. Earlier objects stay, which is why the three
  // points lie well apart.
  struct Case {
    std::string name;
    std::function<Vec2()> scene;
  };
  const Case cases[] = {
      {"empty space", [] { return Vec2{0, 6}; }},
      {"a collider that is no body", [] {
         GameObject::Create("Wall")->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
         return Vec2{0, 0};
       }},
      {"a body under the interface", [this] {
         Floating({4, 4});
         Utility::isHoldingUI = true;
         return Vec2{4, 4};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(c.scene());
    Release();
    // The flag is static, so left set it would carry over into whatever presses come next.
    Utility::isHoldingUI = false;
    EXPECT_FALSE(wireTool->isGrabbingWire);
    EXPECT_EQ(LastCable(), nullptr);
  }
}

// Both bodies are centred at (0, 3) and the 2 by 2 zone covers the smaller one, so the press lands
// on both. The cable must start from the solid body. Nothing here switches data cables on; the
// test relies on their starting state.
TEST_F(CableToolTest, WithDataCablesHiddenATriggerOnTopIsPassedOver) {
  PhysicalBehaviour* behind = Floating({0, 3});
  PhysicalBehaviour* zone = Floating({0, 3}, {2, 2});
  zone->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  zone->rb->SetBodyType(engine::RigidbodyType2D::Static);
  Press({0, 3});
  DragTo({0, 7}, 2);
  Release();
  ASSERT_NE(LastCable(), nullptr);
  EXPECT_EQ(LastCable()->firstConnectionBehaviour.get(), behind);
}

// The pointer is over `a` at the press and over `b` at the end of the drag, so a tint on either
// would show. Being selected does not stop a body from taking a cable: `b` still becomes the
// second end.
TEST_F(CableToolTest, ABodyOfTheSelectionIsNeverTinted) {
  PhysicalBehaviour* a = Painted({-3, 3});
  PhysicalBehaviour* b = Painted({3, 3});
  SelectingManager::selectedObjects = {a, b};
  Press({-3, 3});
  DragTo({3, 3}, 3);
  EXPECT_EQ(a->spriteRenderer->color, kPaint);
  EXPECT_EQ(b->spriteRenderer->color, kPaint);
  Release();
  EXPECT_EQ(LastCable()->secondConnectionBehaviour.get(), b);
}

// The panel and the camera template are both supplied, so the option being off is the only reason
// left for no camera to appear.
TEST_F(CableToolTest, WithoutTheWireCameraOptionNoCameraIsMade) {
  GameObject* panel = GameObject::Create("Wire Camera Panel");
  panel->SetActive(false);
  wireTool->wireCameraObject = panel;
  GameObject* cameraTemplate = engine::Templates::CreateRoot("Test Wire Camera");
  cameraTemplate->AddComponent<engine::Camera>();
  wireTool->wireCameraPrefab = cameraTemplate;
  Settings::isWireCamera = false;
  Floating({0, 3});
  Press({0, 3});
  EXPECT_FALSE(wireTool->renderTexture);
  EXPECT_FALSE(wireTool->currentWireCamera);
  EXPECT_FALSE(panel->activeSelf());
  Release();
}

// The flag is set before drawing starts, so this checks the hiding done on completion and not a
// later switch. The template is of type Fixed, so the flag is not limited to WireType::Rope.
TEST_F(CableToolTest, ANewCableIsHiddenAtOnceWhileRopesAreHidden) {
  environment->isRopeHidden = true;
  Floating({0, 3});
  Press({0, 3});
  DragTo({2, 6}, 2);
  Release();
  ASSERT_NE(LastCable(), nullptr);
  EXPECT_FALSE(LastCable()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::testing
