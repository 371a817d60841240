#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "HumanPlayFixture.h"
#include "content/catalogue/Firearms.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/Thing.h"
#include "game/living/HandBehaviour.h"
#include "game/living/LivingPart.h"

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
      engine::Vec3 a = part->transform()->TransformPoint({hinge->anchor().x, hinge->anchor().y, 0});
      engine::Vec3 b = hinge->connectedBody()->transform()->TransformPoint(
          {hinge->connectedAnchor().x, hinge->connectedAnchor().y, 0});
      widest = std::max(widest, Vec2{a.x - b.x, a.y - b.y}.magnitude());
    }
    return widest;
  }
};

TEST_F(HumanFlipsWholeTest, FlippingOneLegFromItsMenuMirrorsTheWholeBodyAndItStaysTogether) {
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
  ASSERT_TRUE(hand->joint);

  ChooseFromMenu(At(body->transform()), "Flip");
  EXPECT_LT(pistol->transform()->lossyScale().x, 0) << "the pistol turned with the body";
  engine.StepSeconds(0.5);
  EXPECT_TRUE(hand->joint) << "held again after the turn";
  EXPECT_EQ(hand->grabbed.get(), pistol->transform());
}

}  // namespace
}  // namespace content::testing
