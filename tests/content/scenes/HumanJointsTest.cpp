#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "HumanPlayFixture.h"
#include "content/catalogue/Medicine.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/Settings.h"
#include "game/living/EntityConnection.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/SharpConnector.h"
#include "game/living/WoundBehaviour.h"
#include "game/shell/AdvertisementManager.h"

namespace content::testing {
namespace {

using engine::Vec2;
using game::LivingPart;

// The catalogue human's joints broken, torn and mended by the catalogue's own syringes.
class HumanJointsTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    gore = game::Settings::isGoreEnabled;
    game::Settings::isGoreEnabled = true;
    LoadSandboxWithHuman();
    // An advertisement between spawns would stop time in the middle of a test.
    game::AdvertisementManager::Instance->spawnedTarget = 1 << 30;
  }
  void TearDown() override {
    game::Settings::isGoreEnabled = gore;
    HumanPlayFixture::TearDown();
  }

  // Throws syringe `id` needle first (the needle is its local down) into `part` at `aim` from
  // the side `from` (-1 left, +1 right).
  void Inject(int32_t id, LivingPart* part, Vec2 aim, float from = -1) {
    game::PhysicalBehaviour* syringe = SpawnAt(id, {aim.x + 1.2f * from, aim.y});
    ASSERT_NE(syringe, nullptr);
    lastSyringe = syringe->gameObject();
    syringe->transform()->SetEulerAngles({0, 0, -90 * from});
    syringe->rb->SetGravityScale(0);
    syringe->rb->SetVelocity({-10 * from, 0});
    engine.StepSeconds(0.3);
    ASSERT_FALSE(part->GetComponent<game::SharpConnector>()->activeSyringes.empty()) << "the needle went in";
  }
  void Inject(int32_t id, LivingPart* part) { Inject(id, part, At(part->transform())); }
  // Steps until `done` holds, at most `seconds`.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      engine.StepFrame();
    }
    return done();
  }
  // The limits a part's joint holds on the side the part faces in the world.
  static engine::JointAngleLimits2D SideLimits(const LivingPart* part) {
    float side = part->transform()->lossyScale().x > 0 ? 1.0f : -1.0f;
    return {part->originalLimits.min * side, part->originalLimits.max * side};
  }

  bool gore = true;
  engine::Ref<engine::GameObject> lastSyringe;
};

// Bone removal breaks every joint (limits off, parts dead); a healing syringe mends them,
// on whichever side the body faced when it was healed.
TEST_F(HumanJointsTest, AHealingSyringeMendsBrokenJointsForTheSideTheBodyFaces) {
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "flipped while broken" : "facing right");
    if (flipped) LoadSandboxWithHuman();
    LivingPart* head = Part(body, "Head");
    Inject(kBoneRemovalSyringeId, head);
    engine.StepSeconds(1.5);
    // Its work is done: left lying about, it would stab the healed body again by chance.
    engine::Object::Destroy(lastSyringe.get());
    for (auto& part : body->bodyPartsBeh) {
      if (!part->connectedJoint) continue;
      ASSERT_FALSE(part->connectedJoint->useLimits()) << part->gameObject()->name << " broken";
      ASSERT_TRUE(part->GetComponent<game::LivingBehaviour>()->isDead);
    }
    if (flipped) {
      ChooseFromMenu(At(body->transform()), "Flip");
      ASSERT_LT(head->transform()->lossyScale().x, 0);
    }

    Inject(kHealingSyringeId, body->GetComponent<LivingPart>());
    engine::HingeJoint2D* neck = head->connectedJoint.get();
    ASSERT_TRUE(StepUntil([neck] { return neck->useLimits(); }, 3)) << "healed";
    for (auto& part : body->bodyPartsBeh) {
      engine::HingeJoint2D* joint = part->connectedJoint.get();
      if (!joint) continue;
      const std::string& name = part->gameObject()->name;
      EXPECT_FALSE(part->GetComponent<game::LivingBehaviour>()->isDead) << name << " lives again";
      EXPECT_TRUE(joint->useLimits()) << name;
      EXPECT_EQ(joint->limits().min, SideLimits(part.get()).min) << name << " limits of its side";
      EXPECT_EQ(joint->limits().max, SideLimits(part.get()).max) << name;
      EXPECT_TRUE(std::isinf(joint->breakForce())) << name << " cannot tear while it sets";
      EXPECT_FALSE(part->checkAngleCoroutine) << name << " is not checked while it sets";
    }
    // A needle left in keeps handing over healing, and each heal sets the joints anew; pulled
    // out, the last effect acts within two seconds and the joints set two seconds later.
    ASSERT_TRUE(lastSyringe);
    engine::Object::Destroy(lastSyringe.get());
    engine.StepSeconds(4.5);
    for (auto& part : body->bodyPartsBeh) {
      if (part->connectedJoint && part->canBreak) {
        EXPECT_TRUE(part->checkAngleCoroutine) << part->gameObject()->name << " is watched for over-bending again";
      }
    }
  }
}

// A separating syringe leaves the neck no strength; the first pull tears it. The torn head
// is killed, painted open where it joined and bleeds; healing does not join it again.
TEST_F(HumanJointsTest, ATornJointKillsThePartPaintsTheTearAndBleedsForGood) {
  LivingPart* head = Part(body, "Head");
  auto* living = head->GetComponent<game::LivingBehaviour>();
  auto* wounds = head->GetComponent<game::WoundBehaviour>();
  ASSERT_TRUE(wounds->paintedPixels.empty());
  Inject(kSeparatingSyringeId, head);
  engine.StepSeconds(0.5);

  ASSERT_FALSE(head->connectedJoint) << "torn off";
  EXPECT_TRUE(living->isDead);
  EXPECT_FALSE(wounds->paintedPixels.empty()) << "the tear is painted";
  EXPECT_NE(body->bleedingSystem->FindSource(living), nullptr) << "it bleeds";

  Inject(kHealingSyringeId, body->GetComponent<LivingPart>());
  engine.StepSeconds(2.5);
  EXPECT_FALSE(head->connectedJoint) << "a torn joint is gone for good";
}

}  // namespace
}  // namespace content::testing
