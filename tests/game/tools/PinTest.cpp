/*
 * Pins and the handles that remove pins and cables are tested in a scene with real physics. A
 * press with the pin tool creates a pin from a template; the pin looks for bodies under its point,
 * hinges the first two together and rides on the second, or removes itself when it has no pair.
 * Handles register with the tools manager, stay hidden until removal mode, and destroy their pin
 * or cable when tapped. Destruction takes effect later in the frame, so the tests step frames and
 * hold engine::Ref, which turns empty once its object is gone.
 */
#include <limits>
#include <string>

#include "CableFixture.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/tools/Pin.h"
#include "game/tools/PinTool.h"
#include "game/tools/RemovableWire.h"
#include "game/tools/Rope.h"
#include "game/tools/WireDeleter.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vec2;

// A pin template with its removal handle as a child.
GameObject* PinTemplate(const std::string& name, int32_t jointForce) {
  // The hinge force is written before any copy is made, so each pin starts with it. A force of 0
  // gives a hinge that cannot break; the tests below see it as an infinite break force.
  GameObject* root = engine::Templates::CreateRoot(name);
  auto* pin = root->AddComponent<Pin>();
  pin->jointForce = jointForce;
  GameObject* handle = GameObject::Create("Handle", root->transform());
  auto* box = handle->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.3f, 0.3f});
  // A trigger can be tapped but does not collide, so the handle pushes nothing and does not count
  // as something to pin.
  box->SetIsTrigger(true);
  pin->deleter = handle->AddComponent<WireDeleter>();
  handle->SetActive(false);
  return root;
}

// Adds the pin tool to the cable scene, with one breakable and one unbreakable template, and
// leaves it selected so that a press places a pin.
class PinTest : public CableFixture {
 protected:
  void AddServices() override {
    // Must come first: tools and toolsManager, used right below, belong to the base fixture.
    CableFixture::AddServices();
    pinTool = tools->AddComponent<PinTool>();
    pinTool->pinPrefab = PinTemplate("Test Pin", Pin::kDefaultJointForce);
    pinTool->unbreakablePinPrefab = PinTemplate("Test Unbreakable Pin", 0);
    toolsManager->pinTool = pinTool;
    toolsManager->SelectTool();
    toolsManager->SelectPin();
  }
  // Presses with the pin tool and returns the pin it placed, after its first frame.
  Pin* PinAt(Vec2 at) {
    Press(at);
    Release();
    Pin* found = nullptr;
    // Keeps the last pin found, so the result is certain only while at most one pin exists. It is
    // null when the new pin has removed itself, and also when the pin is inactive, since the
    // search covers active objects.
    for (Pin* pin : engine::FindObjectsOfType<Pin>()) found = pin;
    return found;
  }
  PinTool* pinTool = nullptr;
};

TEST_F(PinTest, APinOnALoneBodyIsGoneAtOnce) {
  Floating({0, 3});
  EXPECT_EQ(PinAt({0, 3}), nullptr);
  EXPECT_TRUE(actionManager->createdPins.empty());
}

TEST_F(PinTest, APinJoinsTheFirstTwoDistinctBodiesUnderIt) {
  // Kinematic, so that contacts do not push the three apart before the pin comes.
  for (float x : {0.0f, 0.4f, -0.4f}) Floating({x, 3})->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
  std::vector<PhysicalBehaviour*> expected;
  // Asks the same point for its hits, so the expected pair follows the order of the physics query
  // instead of assuming the order of creation.
  for (const engine::RaycastHit2D& hit : RaycastController::HitFromPointArray(0, 3)) {
    auto* body = hit.collider->GetComponent<PhysicalBehaviour>();
    // Compares with the previous hit only, which drops repeats that follow each other. The size
    // check below confirms three separate bodies.
    if (expected.empty() || expected.back() != body) expected.push_back(body);
  }
  ASSERT_EQ(expected.size(), 3u);

  Pin* pin = PinAt({0, 3});
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->firstBody.get(), expected[0]);
  EXPECT_EQ(pin->secondBody.get(), expected[1]);
  ASSERT_TRUE(pin->joint);
  // The hinge lives on the first body and points to the second, while the pin object hangs under
  // the second. The pin's picture and its hold are therefore on different objects.
  EXPECT_EQ(pin->joint->gameObject(), expected[0]->gameObject());
  EXPECT_EQ(pin->joint->connectedBody(), expected[1]->rb.get());
  EXPECT_EQ(pin->transform()->parent(), expected[1]->transform());
  EXPECT_EQ(expected[0]->connectedPins.size(), 1u);
  EXPECT_EQ(actionManager->createdPins.size(), 1u);
  EXPECT_EQ(actionManager->createdObjects.back().get(), pin->gameObject());
}

TEST_F(PinTest, OnlyCollidersOfOtherBodiesCount) {
  struct Case {
    std::string name;
    // Runs after the body is placed and before the press, and puts something more under the same
    // point. The pin must form only if that is a solid collider of another PhysicalBehaviour.
    std::function<void(PhysicalBehaviour* body, float x)> extra;
    bool joins;
  };
  const Case cases[] = {
      {"a second collider of the same body", [](PhysicalBehaviour* body, float) {
         body->gameObject()->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
       }, false},
      {"a trigger of another body", [this](PhysicalBehaviour*, float x) {
         // This one is a body, but its collider is a trigger, so being a PhysicalBehaviour is not
         // enough.
         Floating({x, 3})->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
       }, false},
      {"a collider of an object that is not a body", [](PhysicalBehaviour*, float x) {
         // The wall is solid and covers the point, but it has no PhysicalBehaviour to join.
         GameObject* wall = GameObject::Create("Wall");
         wall->transform()->SetPosition({x, 3, 0});
         wall->AddComponent<engine::BoxCollider2D>()->SetSize({1.5f, 1.5f});
       }, false},
      {"another body", [this](PhysicalBehaviour*, float x) { Floating({x + 0.3f, 3}); }, true},
  };
  float x = -6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalBehaviour* body = Floating({x, 3});
    c.extra(body, x);
    Pin* pin = PinAt({x, 3});
    EXPECT_EQ(pin != nullptr, c.joins);
    // Objects of earlier cases stay in the scene, so each case gets its own place, four units on.
    // The joining case comes last because PinAt would otherwise find its pin again in a later
    // case.
    x += 4;
  }
}

TEST_F(PinTest, ABreakablePinGoesWhenItsHingeBreaksAndAnUnbreakableOneHolds) {
  struct Case {
    std::string name;
    bool unbreakable;
    bool survives;
  };
  const Case cases[] = {{"breakable", false, false}, {"unbreakable", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pinTool->isUnbreakablePin = c.unbreakable;
    PhysicalBehaviour* anchor = Floating({0, 3});
    // A static anchor cannot give way, so the hinge has to carry the whole pull of the heavy body.
    anchor->rb->SetBodyType(engine::RigidbodyType2D::Static);
    PhysicalBehaviour* heavy = Floating({0.3f, 3});
    // Held as a Ref because the breakable pin is destroyed during the test; a plain pointer would
    // then dangle.
    engine::Ref<Pin> pin = PinAt({0.15f, 3});
    ASSERT_TRUE(pin);
    EXPECT_FLOAT_EQ(pin->joint->breakForce(), c.unbreakable ? std::numeric_limits<float>::infinity() : 50000.0f);
    // The load is added after the hinge exists. It is about four times the 50000 at which the
    // breakable pin gives way.
    heavy->rb->SetMass(1000);
    heavy->rb->SetGravityScale(20);  // 200 kN pulls at the hinge
    StepSeconds(0.3);
    EXPECT_EQ(static_cast<bool>(pin), c.survives);
    engine::Object::Destroy(anchor->gameObject());
    engine::Object::Destroy(heavy->gameObject());
    // Both cases use the same place, so the old bodies must be really gone before the next press,
    // or the new pin could join them.
    StepFrames(2);
  }
}

TEST_F(PinTest, ThePinPictureRidesOnTheSecondBody) {
  Floating({0, 3});
  Floating({0.4f, 3});
  Pin* pin = PinAt({0.2f, 3});
  ASSERT_NE(pin, nullptr);
  PhysicalBehaviour* second = pin->secondBody.get();
  engine::Vec3 offset = pin->transform()->position() - second->transform()->position();
  // Kinematic, so the velocity holds in spite of the hinge and the body rises by about one unit.
  // The pin must keep its offset all the way, as a child of that body does.
  second->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
  second->rb->SetVelocity({0, 2});
  StepSeconds(0.5);
  engine::Vec3 now = pin->transform()->position() - second->transform()->position();
  EXPECT_NEAR(now.x, offset.x, 1e-3);
  EXPECT_NEAR(now.y, offset.y, 1e-3);
}

TEST_F(PinTest, APinMadeWhileItsFirstBodysWiresAreHiddenIsInvisibleButHolds) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({0.4f, 3});
  // Which body comes first depends on the hit order, so the wires of both are hidden.
  a->SetWiresActive(false);
  b->SetWiresActive(false);
  Press({0.2f, 3});
  Release();
  ASSERT_EQ(actionManager->createdPins.size(), 1u);
  // PinAt would not find this pin, as it is inactive, so it is taken from the list of created
  // pins.
  Pin* pin = actionManager->createdPins.front().get();
  EXPECT_FALSE(pin->gameObject()->activeSelf());
  // Hiding the pin object does not touch the hinge, which sits on the first body.
  EXPECT_TRUE(pin->joint);
}

TEST_F(PinTest, ARestoredPinWithoutItsSecondBodyRemovesItself) {
  PhysicalBehaviour* a = Floating({0, 3});
  Floating({0.3f, 3});
  GameObject* copy = engine::Instantiate(pinTool->pinPrefab.get(), {0.1f, 3, 0}, engine::Quaternion::identity());
  auto* pin = copy->GetComponent<Pin>();
  // Only the first body is set, as after a restore that could not find the second. Two bodies lie
  // under the point, yet a pin that already has its first body must not search for a new partner.
  pin->firstBody = a;
  pin->MakeJoint();
  engine::Ref<Pin> kept = pin;
  StepFrames(1);
  EXPECT_FALSE(kept) << "the bodies under it do not stand in for a lost one";
}

TEST_F(PinTest, RemovalModeShowsThePinsHandleAndATapRemovesThePin) {
  Floating({0, 3});
  Floating({0.4f, 3});
  engine::Ref<Pin> pin = PinAt({0.2f, 3});
  ASSERT_TRUE(pin);
  engine::Ref<GameObject> handle = pin->deleter->gameObject();
  EXPECT_FALSE(handle->activeSelf());
  // The handle is registered even while inactive; otherwise removal mode would have no way to
  // reach it and switch it on.
  ASSERT_EQ(toolsManager->wireDeleters.size(), 1u);
  toolsManager->TurnWireRemoving();
  EXPECT_TRUE(handle->activeSelf());
  pin->deleter->Interact();
  StepFrames(1);
  EXPECT_FALSE(pin);
  EXPECT_FALSE(handle) << "the child handle goes with its pin";
  EXPECT_TRUE(toolsManager->wireDeleters.empty());
  EXPECT_TRUE(actionManager->createdPins.empty());
}

// Adds removal handles to the cables of the base fixture, either made from a template or placed
// beforehand.
class CableRemovalTest : public CableFixture {
 protected:
  static GameObject* HandleTemplate() {
    GameObject* root = engine::Templates::CreateRoot("Test Handle");
    root->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    root->AddComponent<WireDeleter>();
    return root;
  }
  WireBehaviour* RemovableCable(WireType type, bool straight) {
    WireBehaviour* wire = Cable(type);
    auto* removable = wire->gameObject()->AddComponent<RemovableWire>();
    removable->straight = straight;
    removable->deleterPrefab = HandleTemplate();
    // Called by hand so that it runs with both fields set.
    removable->Awake();
    return wire;
  }
  static Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }
};

TEST_F(CableRemovalTest, ANewCablesHandleStartsHiddenAndSitsAtTheMiddleOfTheLine) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({4, 5});
  WireBehaviour* wire = Attach(RemovableCable(WireType::StraightUnfixed, true), a, {0, 3}, b, {4, 5});
  auto* removable = wire->GetComponent<RemovableWire>();
  ASSERT_TRUE(removable->createdDeleter);
  GameObject* handle = removable->createdDeleter->gameObject();
  EXPECT_FALSE(handle->activeSelf());
  EXPECT_EQ(handle->transform()->parent(), wire->transform());
  // The handle keeps a link to the cable object, which is what a tap on it destroys.
  EXPECT_EQ(removable->createdDeleter->connectedRope.get(), wire->gameObject());
  StepFrames(1);
  // The middle of (0, 3) and (4, 5) is (2, 4); the z of -9 is the handle's own depth. The position
  // is checked after a frame, once the cable has placed it.
  EXPECT_EQ(handle->transform()->position(), (engine::Vec3{2, 4, -9}));
}

TEST_F(CableRemovalTest, ARopesHandleRidesOnTheMiddleVertexOfItsCurve) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({3, 3});
  WireBehaviour* wire = RemovableCable(WireType::Rope, false);
  auto* rope = wire->gameObject()->AddComponent<Rope>();
  rope->verticesCount = 10;
  rope->SetEnabled(false);
  Attach(wire, a, {0, 3}, b, {3, 3});
  // The ends are now 2 apart instead of the 3 at which the rope was attached, so the spare length
  // hangs down.
  a->transform()->SetPosition({1, 3, 0});  // slack: the rope sags
  StepFrames(2);
  auto* handle = wire->GetComponent<RemovableWire>()->createdDeleter.get();
  // With 10 vertices the middle one is index 10 / 2 = 5. It must lie below 3, or a handle placed
  // halfway between the ends would pass as well.
  Vec2 middle = Planar(wire->lr->GetPosition(5));
  EXPECT_LT(middle.y, 3.0f);
  EXPECT_NEAR(handle->transform()->position().x, middle.x, 1e-4);
  EXPECT_NEAR(handle->transform()->position().y, middle.y, 1e-4);
}

TEST_F(CableRemovalTest, APrePlacedHandleIsDetachedAndGoesWithItsCable) {
  GameObject* cableObject = GameObject::Create("Cable");
  GameObject* handleObject = GameObject::Create("Handle", cableObject->transform());
  auto* deleter = handleObject->AddComponent<WireDeleter>();
  deleter->connectedRope = cableObject;
  auto* removable = cableObject->AddComponent<RemovableWire>();
  removable->preInitializedDeleter = deleter;
  removable->Awake();
  // Once detached, the handle no longer goes with the cable through the hierarchy. The cable has
  // to destroy it explicitly, which the end of this test checks.
  EXPECT_EQ(handleObject->transform()->parent(), nullptr);
  EXPECT_EQ(toolsManager->wireDeleters.size(), 1u);

  engine::Ref<GameObject> handle = handleObject;
  engine::Ref<GameObject> cable = cableObject;
  deleter->Interact();
  StepFrames(1);
  EXPECT_FALSE(cable);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(toolsManager->wireDeleters.empty());
}

}  // namespace
}  // namespace game::testing
