/*
 * Drives a controlled human through the on-screen panel, as a player would, and checks how held
 * weapons look and behave. The fixture loads a sandbox, turns control on and keeps the two hands;
 * each test then puts an item into a hand, presses that arm's Grab button and pushes its stick by
 * injected mouse moves. Results are read from the live scene: draw order, angles and body part
 * health. Angles settle and the mouse is handled only as frames are stepped, so stepping has to
 * come between an action and its check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HumanPlayFixture.h"
#include "content/catalogue/Blades.h"
#include "content/catalogue/Firearms.h"
#include "engine/render/SpriteRenderer.h"
#include "game/living/HeldWeapon.h"
#include "game/living/HumanoidController.h"
#include "game/living/Joystick.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/shell/AdvertisementManager.h"

namespace content::testing {
namespace {

using engine::Vec2;

// A human under the player's control, with items put into its hands through the control
// panel's buttons and its arms steered by the panel's two arm sticks.
class ControlledMeleeTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandboxWithHuman({9, 1.6f});
    game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
    ChooseFromMenu(At(body->transform()), "Control");
    ASSERT_TRUE(game::HumanoidController::isControlling);
    engine.StepFrames(2);  // the sticks settle when they start
    // The hands sit on the lower arms. A failed assertion above ends SetUp early, and gtest then
    // skips the test body, so a test never runs with these two still null.
    front = Part(body, "LowerArmFront")->thisHandBehaviour.get();
    back = Part(body, "LowerArmBack")->thisHandBehaviour.get();
  }
  static int Order(const engine::Component* c) { return c->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
  // The panel's stick that steers arm `arm`.
  static game::Joystick* ArmStick(int arm) {
    for (game::Joystick* stick : engine::FindObjectsOfType<game::Joystick>())
      if (stick->isArmControlling && stick->controlledArm == arm && stick->gameObject()->activeInHierarchy())
        return stick;
    return nullptr;
  }
  // Holds arm stick `arm` pushed toward `direction` for `seconds`, then lets it go.
  void PushStick(int arm, Vec2 direction, double seconds) {
    game::Joystick* stick = ArmStick(arm);
    ASSERT_NE(stick, nullptr) << "a stick for arm " << arm;
    Vec2 centre = Centre(stick->GetComponent<engine::RectTransform>());
    // Half the distance from centre to corner keeps the drag inside the stick: on a 100 by 100
    // square the corner is about 70.7 away, so reach is about 35.4, short of the edge at 50.
    float reach = (Centre(stick->GetComponent<engine::RectTransform>()) -
                   Vec2(stick->GetComponent<engine::RectTransform>()->GetWorldCorners()[0].x,
                        stick->GetComponent<engine::RectTransform>()->GetWorldCorners()[0].y))
                      .magnitude() *
                  0.5f;
    PressAt(centre);
    // The mouse travels in fifths of the reach with a frame after each, so the stick sees a drag
    // and not one jump.
    for (int i = 1; i <= 5; ++i) {
      engine::Input::InjectMouseMove(centre + direction.normalized() * (reach * static_cast<float>(i) / 5));
      engine.StepFrame();
    }
    engine.StepSeconds(seconds);
    ReleaseMouse();
  }
  // The direction a held blade points, and the direction its forearm points.
  static Vec2 Along(const engine::Transform* t, engine::Vec3 local) {
    engine::Vec3 d = t->TransformDirection(local);
    return Vec2{d.x, d.y}.normalized();
  }
  game::HandBehaviour* front = nullptr;
  game::HandBehaviour* back = nullptr;
};

TEST_F(ControlledMeleeTest, AKnifeAndASwordAreDrawnInTheHandAndTheKnifesSwingWoundsAnotherHuman) {
  // A second human stands just in front.
  game::HumanoidBehaviour* victim = SpawnHuman({At(body->transform()).x + 1.0f, 1.6f});
  ASSERT_NE(victim, nullptr);
  // True once any part is below its full health. Empty entries and parts without a LivingBehaviour
  // count as unhurt.
  auto hurt = [victim] {
    return std::any_of(victim->bodyPartsBeh.begin(), victim->bodyPartsBeh.end(), [](const auto& part) {
      auto* living = part ? part->template GetComponent<game::LivingBehaviour>() : nullptr;
      return living && living->health < living->maxHealth;
    });
  };
  int armOrder = Order(front);
  for (int32_t id : {kKnifeId, kSwordId}) {
    SCOPED_TRACE(id == kKnifeId ? "knife" : "sword");
    game::PhysicalBehaviour* item = PutInto(front, id);
    ASSERT_NE(item, nullptr);
    // Read before the grab, which changes the item's order, so that letting go can be checked
    // against it.
    int ownOrder = Order(item);
    Press(ButtonCaptioned("Grab", 0));
    engine.StepSeconds(0.5);
    ASSERT_EQ(front->grabbed.get(), item->transform()) << "taken by the front hand";
    EXPECT_GT(Order(item), armOrder) << "drawn over the arm that holds it, not hidden under it";
    auto* sharp = item->GetComponent<game::SharpBehaviour>();
    float side = item->transform()->localScale().x > 0 ? 1.0f : -1.0f;
    // A mirrored item, with negative x scale, turns its stab angle the other way. With the item at
    // 180 degrees and a stab angle of 0 the sum is 270, which is straight down (0, -1), the way an
    // unrotated forearm points. The 0.9 limit on the dot product allows about 26 degrees between
    // them.
    float pointing = (item->transform()->eulerAngles().z + sharp->stabAngle * side + 90) * 3.14159265f / 180;
    EXPECT_GT(Vec2::Dot({std::cos(pointing), std::sin(pointing)}, Along(front->transform(), {0, -1, 0})), 0.9f)
        << "its point goes on from the forearm, not upright behind the body";
    EXPECT_FALSE(ButtonCaptioned("Use", 0)->interactable()) << "a plain blade has nothing to use";
    if (id == kKnifeId) {
      // Shows that spawning and grabbing did no harm, so the wound found below comes from the
      // swing. The sword skips this part, since the victim is already hurt by then.
      ASSERT_FALSE(hurt());
      PushStick(0, {1, -0.3f}, 1.0);
      EXPECT_TRUE(hurt()) << "the front arm's stick swung the knife into the second human";
      engine.StepSeconds(0.5);
    }
    Press(ButtonCaptioned("Grab", 0));
    EXPECT_FALSE(front->grabbed) << "let go";
    EXPECT_EQ(Order(item), ownOrder) << "back in its own place in the draw order";
    // Clears the dropped blade away from both humans before the next one is put into the same
    // hand.
    item->transform()->SetPosition({14, 1, 0});
    engine.StepSeconds(0.5);
  }
}

// The back arm swings to where its stick points and holds there with the pistol's weight
// in its hand, the gun's line of fire steady with it, while the stick stays pushed.
TEST_F(ControlledMeleeTest, TheBackArmsStickAimsTheGunInTheBackHand) {
  game::PhysicalBehaviour* pistol = PutInto(back, kPistolId);
  ASSERT_NE(pistol, nullptr);
  Press(ButtonCaptioned("Grab", 1));
  ASSERT_TRUE(back->grabbed);
  EXPECT_TRUE(ButtonCaptioned("Use", 1)->interactable()) << "a pistol can be fired";
  engine.StepSeconds(0.5);
  game::LivingPart* backArm = Part(body, "UpperArmBack");
  game::LivingPart* frontArm = Part(body, "UpperArmFront");
  auto* gun = pistol->GetComponent<game::HeldWeapon>();
  ASSERT_NE(gun, nullptr);
  // The way the pistol fires, in degrees.
  auto lineOfFire = [gun] {
    // A mirrored gun fires against its right axis: right (0, 1) becomes (0, -1), or -90 degrees,
    // before the bullet angle is added. The sum isn't wrapped, so compare it through off().
    engine::Vec3 right = gun->WeaponTransform()->right() * (gun->WeaponTransform()->lossyScale().x < 0 ? -1.0f : 1.0f);
    return std::atan2(right.y, right.x) * 180 / 3.14159265f + gun->BulletAngle();
  };
  // Takes the short way round the circle: 359 against 1 gives 2, not 358.
  auto off = [](float angle, float from) { return std::abs(std::remainder(angle - from, 360.0f)); };
  float frontBefore = frontArm->transform()->eulerAngles().z;
  // Up and forward: the arm swings up from hanging toward 135 degrees.
  game::Joystick* stick = ArmStick(1);
  ASSERT_NE(stick, nullptr) << "the panel has a stick for the back arm";
  Vec2 centre = Centre(stick->GetComponent<engine::RectTransform>());
  // PushStick would let go before returning, and the angles here must be sampled while the stick
  // is still held.
  PressAt(centre);
  float frontMoved = 0;
  for (int i = 1; i <= 5; ++i) {
    // Up and right is a direction of 45 degrees. An arm at rotation 0 hangs at -90, so it has to
    // turn 135 to point there.
    engine::Input::InjectMouseMove(centre + Vec2{1, 1}.normalized() * (60.0f * i / 5));
    engine.StepFrame();
  }
  engine.StepSeconds(0.5);
  EXPECT_LT(off(backArm->transform()->eulerAngles().z, 135), 5) << "the back arm swung to where its stick points";
  // The gun is measured against its own settled line, so this tests steadiness; the arm is
  // measured against the absolute 135.
  float aimed = lineOfFire(), worstArm = 0, worstGun = 0;
  for (int frame = 0; frame < 150; ++frame) {
    engine.StepFrame();
    // Keeping the worst frame means a brief sag or shake fails the test even if the arm has
    // recovered by the end.
    worstArm = std::max(worstArm, off(backArm->transform()->eulerAngles().z, 135));
    worstGun = std::max(worstGun, off(lineOfFire(), aimed));
    frontMoved = std::max(frontMoved, off(frontArm->transform()->eulerAngles().z, frontBefore));
  }
  ReleaseMouse();
  EXPECT_LT(worstArm, 5) << "the arm holds where its stick points with the pistol's weight in its hand";
  EXPECT_LT(worstGun, 5) << "and the gun's line of fire holds with it";
  EXPECT_LT(frontMoved, 25) << "the front arm is left alone";
}

}  // namespace
}  // namespace content::testing
