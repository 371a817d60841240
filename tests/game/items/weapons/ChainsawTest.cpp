/*
 * Runs a chainsaw built from a sharp blade and checks what switching it on changes: the blade's
 * threshold, the chain speed, the sparks and the joints of parts it is stuck in. SetUp() prepares
 * the blade before the saw, because the saw reads the blade in Awake(). Contacts are made by hand
 * with Touch() and passed to the collision callbacks, so no real collision is needed.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/ChainsawBehaviour.h"
#include "game/living/LivingPart.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;

class ChainsawTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
    PhysicalBehaviour* body = SpawnProp({0, 20}, MaterialType::Metal, {2, 0.4f}, "Saw");
    blade = body->gameObject()->AddComponent<SharpBehaviour>();
    blade->LoadBladeDirectly(body->GetComponent<engine::Collider2D>());
    // Set before Awake() so that the saw knows the value to put back: it lowers the threshold to 0
    // while running and returns it to 4 when stopped.
    blade->sharpThreshold = 4;
    saw = body->gameObject()->AddComponent<ChainsawBehaviour>();
    saw->sharpBehaviour = blade;
    saw->Awake();  // read the blade, as a template's saw does at creation
  }
  engine::ParticleSystem* Particle(const char* name) {
    auto* p = GameObject::Create(name, saw->transform())->AddComponent<engine::ParticleSystem>();
    // Stopped at once, so that a later isPlaying() can only come from the saw.
    p->Stop();
    return p;
  }
  // Builds the collision from the saw's side: collider is the other body and otherCollider the
  // blade. The one contact carries just a point, and that point decides whether sparks fly, not
  // where the other body stands.
  engine::Collision2D Touch(PhysicalBehaviour* other, engine::Vec2 at) {
    engine::Collision2D c;
    c.collider = other->GetComponent<engine::Collider2D>();
    c.otherCollider = blade->bladeCollider.get();
    c.gameObject = other->gameObject();
    engine::ContactPoint2D p;
    p.point = at;
    c.contacts = {p};
    return c;
  }
  SharpBehaviour* blade = nullptr;
  ChainsawBehaviour* saw = nullptr;
};

// The threshold switches within Interact(), but the chain speed moves gradually: above 0.99 after
// 3 s of running, and between 0.5 and 0.9 a fifth of a second after the stop.
TEST_F(ChainsawTest, ARunningSawBitesAtAnySpeedAndItsChainSlowsSmoothlyWhenStopped) {
  saw->Interact();
  EXPECT_EQ(blade->sharpThreshold, 0);
  StepSeconds(3);
  EXPECT_GT(saw->currentChainSpeed, 0.99f);
  saw->Interact();
  EXPECT_EQ(blade->sharpThreshold, 4);
  StepSeconds(0.2);
  EXPECT_GT(saw->currentChainSpeed, 0.5f) << "still running down";
  EXPECT_LT(saw->currentChainSpeed, 0.9f);
}

TEST_F(ChainsawTest, SparksFlyOnlyAtTheEdgeAndTheFirstParticleOfAMaterialWins) {
  engine::ParticleSystem* first = Particle("Sparks");
  engine::ParticleSystem* second = Particle("Other sparks");
  saw->colidingParticles = {{MaterialType::Metal, first}, {MaterialType::Metal, second}};
  // SetUp() has already run Awake() while the particle list was empty, so the map is cleared and
  // built again from the two entries. Both have the same material, and the first one keeps the
  // place.
  saw->particleMap.clear();
  saw->Awake();
  saw->Interact();
  PhysicalBehaviour* far = SpawnProp({-5, 20}, MaterialType::Metal);
  saw->OnCollisionEnter2D(Touch(far, {-0.9f, 20}));  // the blade's flat, far from its edge
  EXPECT_FALSE(first->isPlaying());
  PhysicalBehaviour* near = SpawnProp({5, 20}, MaterialType::Metal);
  saw->OnCollisionEnter2D(Touch(near, blade->GetBladeEdgePosition()));
  EXPECT_TRUE(first->isPlaying());
  EXPECT_FALSE(second->isPlaying());
  saw->OnCollisionExit2D(Touch(near, blade->GetBladeEdgePosition()));
  EXPECT_FALSE(first->isPlaying());
}

// The saw hangs five units below the arm and never touches it; the link in connectedBodies alone
// makes it stuck. Running wears down the joint's break force of 100 until the arm's weight tears
// it, so without gravity there would be no load to break it.
TEST_F(ChainsawTest, ARunningSawCutsThroughTheJointOfAPartItIsStuckIn) {
  engine::Physics2D::gravity = {0, -9.81f};  // the arm hangs on its joint
  PhysicalBehaviour* anchor = SpawnProp({0, 25}, MaterialType::Flesh, {1, 1}, "Torso");
  anchor->rb->SetBodyType(engine::RigidbodyType2D::Static);
  PhysicalBehaviour* arm = SpawnProp({1.2f, 25}, MaterialType::Flesh, {1, 1}, "Arm");
  arm->gameObject()->AddComponent<LivingBehaviour>();
  auto* part = arm->gameObject()->AddComponent<LivingPart>();
  auto* hinge = arm->gameObject()->AddComponent<engine::HingeJoint2D>();
  hinge->SetConnectedBody(anchor->rb.get());
  hinge->SetBreakForce(100);
  part->connectedJoint = hinge;
  arm->living = arm->GetComponent<LivingBehaviour>();
  arm->living->livingPart = part;
  // The Ref turns false once the joint is destroyed, where the raw hinge pointer could no longer
  // be used.
  Ref<engine::HingeJoint2D> joint = hinge;
  blade->connectedBodies = {arm};
  StepSeconds(1);
  ASSERT_TRUE(joint) << "a stopped saw cuts nothing";
  saw->Interact();
  StepSeconds(0.7);
  EXPECT_FALSE(joint) << "torn once its break force is gone";
}

}  // namespace
}  // namespace game
