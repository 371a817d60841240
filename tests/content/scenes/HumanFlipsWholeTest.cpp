/*
 * Checks that a human turned to face the other way stays whole, whether it is flipped from a menu
 * or spawned with the mirror switch on. The flip tests start with a human in the sandbox, compare
 * its parts before and after, and measure the joints with WidestHingeGap. The mirrored test loads
 * the sandbox itself and drags the human out of the spawn menu, then watches it stand and walk
 * left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "HumanPlayFixture.h"
#include "content/catalogue/Firearms.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/Thing.h"
#include "game/living/HandBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/scene/Inventory.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/DragCell.h"

namespace content::testing {
namespace {

using engine::Vec2;

class HumanFlipsWholeTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandboxWithHuman();
  }
  // How far each hinge's two anchors have drifted apart.
  float WidestHingeGap() const {
    float widest = 0;
    for (auto& part : body->bodyPartsBeh) {
      auto* hinge = part->GetComponent<engine::HingeJoint2D>();
      if (!hinge || !hinge->connectedBody()) continue;
      // Each anchor is local to its own body, so both go to world space before they are compared;
      // in a joint that holds they coincide and the gap is near 0. Depth is left out of the
      // distance.
      engine::Vec3 a = part->transform()->TransformPoint({hinge->anchor().x, hinge->anchor().y, 0});
      engine::Vec3 b = hinge->connectedBody()->transform()->TransformPoint(
          {hinge->connectedAnchor().x, hinge->connectedAnchor().y, 0});
      widest = std::max(widest, Vec2{a.x - b.x, a.y - b.y}.magnitude());
    }
    return widest;
  }
};

TEST_F(HumanFlipsWholeTest, FlippingOneLegFromItsMenuMirrorsTheWholeBodyAndItStaysTogether) {
  // The mirror axis, read before the flip: a part 0.2 to the right of it has to end 0.2 to the
  // left, give or take 0.05.
  float torsoX = body->transform()->position().x;
  std::map<std::string, float> sideBefore;
  for (auto& part : body->bodyPartsBeh) sideBefore[part->gameObject()->name] = part->transform()->position().x - torsoX;

  ChooseFromMenu(At(Part(body, "LowerLegFront")->transform()), "Flip");
  for (auto& part : body->bodyPartsBeh) {
    const std::string& name = part->gameObject()->name;
    EXPECT_LT(part->transform()->lossyScale().x, 0) << name << " faces the other way";
    EXPECT_NEAR(part->transform()->position().x - torsoX, -sideBefore[name], 0.05f) << name << " mirrored";
  }
  EXPECT_LT(WidestHingeGap(), 0.05f);
  engine.StepSeconds(2);
  EXPECT_LT(WidestHingeGap(), 0.1f) << "every joint still holds its two parts";
  for (auto& part : body->bodyPartsBeh) {
    float apart = std::fabs(part->transform()->position().x - body->transform()->position().x);
    EXPECT_LT(apart, 1.5f) << part->gameObject()->name << " stays with the body";
  }
}

TEST_F(HumanFlipsWholeTest, AFlipTakesTheHeldPistolRoundAndTheHandHoldsItAgain) {
  game::HandBehaviour* hand = Part(body, "LowerArmFront")->thisHandBehaviour.get();
  game::PhysicalBehaviour* pistol = PutInto(hand, kPistolId);
  ASSERT_NE(pistol, nullptr);
  hand->TryGrab();
  engine.StepSeconds(0.5);
  // Without this the check after the flip could not tell a hold that was renewed from one that
  // never began.
  ASSERT_TRUE(hand->joint);

  ChooseFromMenu(At(body->transform()), "Flip");
  EXPECT_LT(pistol->transform()->lossyScale().x, 0) << "the pistol turned with the body";
  engine.StepSeconds(0.5);
  EXPECT_TRUE(hand->joint) << "held again after the turn";
  EXPECT_EQ(hand->grabbed.get(), pistol->transform());
}


// The spawn menu's "Mirror" switch on, the human dragged out of its cell.
class HumanSpawnedMirroredTest : public HumanPlayFixture {
 protected:
  game::HumanoidBehaviour* DragHumanOutTo(Vec2 world) {
    Press(ButtonCaptioned("Entities"));
    Press(ButtonCaptioned("Mirror"));
    game::DragCell* cell = nullptr;
    for (const auto& c : game::Inventory::Instance->spawnedCells)
      if (c && c->itemData && c->itemData->itemId == kHumanId) cell = c.get();
    // EXPECT and a plain return, because the ASSERT macros can only be used in functions that
    // return void.
    EXPECT_NE(cell, nullptr);
    if (!cell) return nullptr;
    // Humans already in the scene are noted first; the spawned one is then the one missing from
    // this list, whatever order the later search returns.
    std::vector<game::HumanoidBehaviour*> before = engine::FindObjectsOfType<game::HumanoidBehaviour>();
    Vec2 from = Centre(cell->GetComponent<engine::RectTransform>()), to = ToScreen(world);
    PressAt(from);
    // The pointer covers the way in fifths, 0.2 to 1.0, with a frame after each, so the interface
    // sees a drag and not a jump. The last step lands exactly on `to`, where the button is
    // released.
    for (int i = 1; i <= 5; ++i) {
      engine::Input::InjectMouseMove(Vec2::LerpUnclamped(from, to, i / 5.0f));
      engine.StepFrame();
    }
    ReleaseMouse();
    for (auto* found : engine::FindObjectsOfType<game::HumanoidBehaviour>())
      if (std::find(before.begin(), before.end(), found) == before.end()) return found;
    return nullptr;
  }
};

TEST_F(HumanSpawnedMirroredTest, AMirroredSpawnGivesAWholeBodyFacingLeftThatStandsAndWalksLeft) {
  LoadSandbox();
  game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
  body = DragHumanOutTo({6, 1.6f});
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(game::SpawnManager::Instance->isFlipped);
  engine.StepSeconds(0.5);
  for (auto& part : body->bodyPartsBeh) {
    const std::string& name = part->gameObject()->name;
    EXPECT_LT(part->transform()->lossyScale().x, 0) << name << " faces left";
    EXPECT_EQ(part->transform()->parent(), nullptr) << name << " stands on its own in the world";
    if (auto* hinge = part->GetComponent<engine::HingeJoint2D>(); hinge && hinge->useLimits()) {
      EXPECT_EQ(part->side, -1) << name;
      // Mirroring changes the sign of the limit: an original maximum of 90 has to read -90 here.
      EXPECT_EQ(hinge->limits().max, -part->originalLimits.max) << name << " bends the mirrored way";
    }
  }
  // The torso's height over the lowest foot, taken once the body has settled. At a height of 1.0,
  // anything from 0.9 to 1.1 four seconds later counts as standing; a fallen body would be far
  // lower.
  float height = body->transform()->position().y - body->LowestFootY();
  engine.StepSeconds(4);
  EXPECT_NEAR(body->transform()->position().y - body->LowestFootY(), height, 0.1f * height) << "it stands";
  for (auto& part : body->bodyPartsBeh)
    EXPECT_LT(std::fabs(part->transform()->position().x - body->transform()->position().x), 1.0f)
        << part->gameObject()->name << " stays with the body";

  // Read again after the standing phase, so that drift during it does not count as walking. From x
  // = 6 the body has to get below 3.
  float x = body->transform()->position().x;
  ChooseFromMenu(At(body->transform()), "Walk");
  engine.StepSeconds(3);
  EXPECT_LT(body->transform()->position().x, x - 3.0f) << "it walks the way it faces";
  EXPECT_FALSE(body->mainLivingPart->isKnockout);
}

}  // namespace
}  // namespace content::testing
