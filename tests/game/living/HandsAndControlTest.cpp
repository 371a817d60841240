/*
 * Covers what a player does with a body: grabbing, using and dropping items with the hand,
 * steering through on-screen sticks, and showing face emotes. The hand tests place items around
 * the grip point and follow the collision ignoring between item and body from grab to release. The
 * control test feeds stick values straight into the joysticks and steps frames so the controller
 * can pass them on. The emote test checks that a masked face takes pixels out of the skin and that
 * the next emote returns them.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Interactable.h"
#include "game/core/Thing.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/Joystick.h"

using namespace engine;

namespace game {
namespace {

class HandsAndControlTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    // The hand component goes onto the template, so it is already there when the body's parts meet
    // at creation.
    b = SpawnBody({0, 3}, [](GameObject& root) {
      for (Transform* child : root.transform()->children())
        if (child->gameObject()->name == "Hand") child->gameObject()->AddComponent<HandBehaviour>()->radius = 2;
    });
    hand = b.hand()->GetComponent<HandBehaviour>();
  }
  PhysicalBehaviour* Item(Vec2 at) {
    PhysicalBehaviour* item = SpawnProp(at, MaterialType::Metal, {0.4f, 0.4f}, "Item");
    // No gravity, so an item keeps the distance from the grip that the test gave it.
    item->rb->SetGravityScale(0);
    item->gameObject()->AddComponent<Thing>();
    return item;
  }
  LivingPart* Motor(int i) const { return b.parts[static_cast<size_t>(i)]->livingPart.get(); }
  Body b;
  HandBehaviour* hand = nullptr;
};

TEST_F(HandsAndControlTest, AHandTakesTheNearestItemAndLetsItPassThroughItsBody) {
  Vec3 grip = hand->transform()->position();
  PhysicalBehaviour* far = Item({grip.x + 1.5f, grip.y});
  // With a radius of 2, the items at 1.5 and 0.8 are in reach and the one at 4 is not. The nearer
  // is created second, so taking the first one found would fail.
  PhysicalBehaviour* near = Item({grip.x + 0.8f, grip.y});
  Item({grip.x + 4, grip.y});
  hand->TryGrab();
  ASSERT_EQ(hand->grabbed.get(), near->transform());
  EXPECT_NEAR(near->transform()->position().x, grip.x, 1e-4) << "brought to the grip point";
  auto* col = near->GetComponent<Collider2D>();
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(col, b.body->bodyParts[0].get()));
  EXPECT_EQ(b.body->grabbedWeaponColliders.size(), 1u);
  // The joint is looked for only after frames have run, while the ignored collisions above hold
  // right after the grab.
  StepFrames(2);
  EXPECT_TRUE(hand->joint);

  // With something in the hand, the same call lets go.
  hand->TryGrab();
  EXPECT_FALSE(hand->grabbed);
  EXPECT_FALSE(hand->joint);
  EXPECT_TRUE(near->GetComponent<Thing>()->hands.empty());
  // Time alone does not end the ignoring, since an item that still overlaps the body would be
  // thrown out by the solver.
  StepSeconds(5.1);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(col, b.body->bodyParts[0].get())) << "still next to the hand";
  near->rb->SetPosition({grip.x + 8, grip.y});
  // Once the item is 8 units off, the repeated distance check has 0.6 s to notice it.
  StepSeconds(0.6);
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(col, b.body->bodyParts[0].get()));
  EXPECT_TRUE(b.body->grabbedWeaponColliders.empty());
  (void)far;
}

TEST_F(HandsAndControlTest, AnItemHeldByAnotherBodyIsNotTakenAndUseNeedsALivingHand) {
  Vec3 grip = hand->transform()->position();
  PhysicalBehaviour* item = Item({grip.x + 0.5f, grip.y});
  int used = 0;
  item->gameObject()->AddComponent<Interactable>()->onInteract.AddListener([&] { ++used; });
  Body other = SpawnBody({20, 3});
  HandBehaviour* stranger = other.hand()->gameObject()->AddComponent<HandBehaviour>();
  // Only the item's list of holders is filled. That entry alone must make the other hand leave it,
  // without a real grab.
  item->GetComponent<Thing>()->hands.emplace_back(stranger);
  hand->TryGrab();
  EXPECT_FALSE(hand->grabbed);
  item->GetComponent<Thing>()->hands.clear();

  hand->TryGrab();
  hand->TryInteract();
  EXPECT_EQ(used, 1);
  // The item stays in the hand, so the unchanged count comes from the dead hand and not from a
  // missing item.
  b.hand()->health = 0;
  hand->TryInteract();
  EXPECT_EQ(used, 1);
  // With true the collisions come back within the call, without the wait and distance check of a
  // normal release.
  hand->DropThing(true);
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(item->GetComponent<Collider2D>(), b.body->bodyParts[0].get()))
      << "an immediate restore";
}

TEST_F(HandsAndControlTest, TheWalkStickWalksAndTheArmStickSteersOnlyOffBothAxes) {
  Canvas* canvas = Canvas::Create("Canvas");
  auto* stickObject = GameObject::Create("Stick", canvas->transform());
  stickObject->AddComponent<RectTransform>();
  auto* walk = stickObject->AddComponent<FixedJoystick>();
  auto* arm = GameObject::Create("ArmStick", canvas->transform())->AddComponent<FixedJoystick>();
  auto* controller = GameObject::Create("Controller")->AddComponent<HumanoidController>();
  controller->walkJoystick = walk;
  controller->armJoystick = arm;
  // Gives the walk a known slot in the pose table, so that it can be recognised by its id.
  b.body->walkAnimationID = 0;
  controller->SetHumanControl(b.body, {Motor(1)});
  StepFrames(1);

  walk->input = {0.5f, 0};
  StepFrames(1);
  EXPECT_EQ(b.body->currentAnimationID, 0);
  walk->ResetInput();
  StepFrames(1);
  EXPECT_FALSE(b.body->isAnimating) << "letting go ends the walk";

  arm->input = {1, 0};
  StepFrames(2);
  EXPECT_FALSE(Motor(1)->isControlled) << "one axis alone does not steer";
  arm->input = {0.7f, 0.7f};
  StepFrames(2);
  EXPECT_TRUE(Motor(1)->isControlled);
  // Equal positive axes point at 45 degrees, and the controller reports that as 135, a quarter
  // turn further.
  EXPECT_NEAR(controller->angle, 135, 1e-3);
  arm->input = {0, 0};
  StepFrames(2);
  EXPECT_FALSE(Motor(1)->isControlled);

  controller->StopHumanControl();
  EXPECT_FALSE(HumanoidController::isControlling);
  EXPECT_FALSE(controller->humanBehaviour);
}

TEST_F(HandsAndControlTest, SnappedSticksReportWholeSteps) {
  struct Case {
    Vec2 input;
    float horizontal, vertical;
  };
  auto* stick = GameObject::Create("Stick")->AddComponent<Joystick>();
  stick->snapX = stick->snapY = true;
  // A clearly stronger axis silences the other, as with (0.1, 0.9) giving (0, 1). An even diagonal
  // steps on both, and a weak push such as 0.3 still counts as a whole step.
  for (const Case& c : {Case{{0.1f, 0.9f}, 0, 1}, Case{{0.9f, 0.1f}, 1, 0}, Case{{-0.5f, -0.5f}, -1, -1},
                        Case{{0, 0.3f}, 0, 1}}) {
    stick->input = c.input;
    EXPECT_EQ(stick->Horizontal(), c.horizontal) << c.input.x << "," << c.input.y;
    EXPECT_EQ(stick->Vertical(), c.vertical) << c.input.x << "," << c.input.y;
  }
  // Limited to one axis, a push of 0.2 is still reported as 1.
  stick->axisOptions = AxisOptions::Horizontal;
  stick->input = {0.2f, 0};
  EXPECT_EQ(stick->Horizontal(), 1);
  // The stick has no canvas above it, and the capture must exist before the frame in which it
  // complains.
  LogCapture log;
  StepFrames(1);
  EXPECT_TRUE(log.Contains("The Joystick is not placed inside a canvas"));
}

TEST_F(HandsAndControlTest, EmotesShowOneFaceAndMaskedOnesGiveThePixelsBack) {
  HumanoidEmoteController* faces = AddFaces(b, 3);
  // The mask is opaque over the full 16 x 16, so any skin pixel, here (3, 3), shows whether the
  // cut was made.
  auto mask = Picture(Color::white());
  faces->emotes[1].mask = mask;
  faces->emotes[2].isStopEmote = true;
  faces->emotes[0].keepOnDeath = true;
  auto* skin = b.torso()->GetComponent<SpriteRenderer>();
  faces->SetEmote(1);
  EXPECT_TRUE(faces->emotes[1].emoteObject->activeSelf());
  EXPECT_FALSE(faces->removedHeadPixels.empty());
  EXPECT_EQ(skin->sprite->texture()->GetPixel(3, 3).a, 0) << "cut out under the mask";
  faces->SetEmote(0);
  EXPECT_FALSE(faces->emotes[1].emoteObject->activeSelf());
  EXPECT_TRUE(faces->removedHeadPixels.empty());
  EXPECT_EQ(skin->sprite->texture()->GetPixel(3, 3).a, 1) << "given back";
  // The table has three entries, so the last valid id is 2.
  faces->SetEmote(7);
  EXPECT_EQ(faces->currentEmoteID, 0) << "ids out of range are ignored";
  b.torso()->Kill();
  EXPECT_TRUE(faces->emotes[0].emoteObject->activeSelf()) << "kept on death";
  faces->SetEmote(2);
  EXPECT_EQ(faces->currentEmoteID, 0) << "a dead body takes no emote";
  // The heal brings the torso back to life, after which the same request that was just refused
  // goes through.
  b.torso()->Heal(100, false);
  faces->SetEmote(2);
  EXPECT_EQ(faces->currentEmoteID, 2);
  EXPECT_FALSE(faces->emotes[0].emoteObject->activeSelf());
}

}  // namespace
}  // namespace game
