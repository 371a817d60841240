/*
 * Runs tethered and held weapons through their whole cycle: a harpoon and a hook gun that tie
 * themselves to what they hit, a stun baton, a flamethrower and a blender. Apart from the baton,
 * each is built as a template and then instantiated, so the fields that point to child objects
 * must lead to the copy's own children. The tests therefore read parts through the spawned
 * component and not through the pointers used for building. The baton is instead given hand-made
 * collisions, which fixes the strength of the strike exactly.
 */
#include <gtest/gtest.h>

#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/weapons/BlenderBehaviour.h"
#include "game/items/weapons/FlamethrowerBehaviur.h"
#include "game/items/weapons/HarpoonBehaviour.h"
#include "game/items/weapons/HarpoonHookBehaviour.h"
#include "game/items/weapons/HookGunBehaviour.h"
#include "game/items/weapons/StunBatonBehaviour.h"
#include "game/tools/Rope.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// Marker for counting the sparks the baton gives off.
struct Spark : engine::Behaviour {};

class RopeWeaponsTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
  }
  // A fixed gun at (0, 20) firing right, its hook resting at its muzzle on a rope, built
  // as a template and spawned as the game does.
  HarpoonBehaviour* Harpoon() {
    // All parts hang under this one root, so a single Instantiate copies the gun, hook and rope
    // together with the links between them.
    GameObject* gun = engine::Templates::CreateRoot("Harpoon");
    gun->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    gun->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.4f});
    GameObject* muzzle = GameObject::Create("Rope start", gun->transform());
    muzzle->transform()->SetLocalPosition({0.5f, 0, 0});
    GameObject* hook = GameObject::Create("Hook", gun->transform());
    hook->transform()->SetLocalPosition({0.8f, 0, 0});
    auto* hookBody = hook->AddComponent<engine::Rigidbody2D>();
    // A kinematic body is not moved by forces, so the resting hook stays put.
    hookBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
    hookBody->SetMass(0.5f);
    auto* hookCollider = hook->AddComponent<engine::CircleCollider2D>();
    hookCollider->SetRadius(0.1f);
    auto* hookPhysical = hook->AddComponent<PhysicalBehaviour>();
    GameObject* ropeObject = GameObject::Create("Rope", gun->transform());
    ropeObject->AddComponent<engine::LineRenderer>();
    auto* rope = ropeObject->AddComponent<Rope>();
    auto* joint = gun->AddComponent<engine::DistanceJoint2D>();
    joint->SetConnectedBody(hookBody);
    // The same local point as the muzzle, so the joint measures from where the rope is drawn.
    joint->SetAnchor({0.5f, 0});
    // Otherwise the joint would set its length from the current gap between the bodies and
    // override the length the rope gives it.
    joint->SetAutoConfigureDistance(false);
    // Makes the joint act as a rope: the hook may come closer than the distance but not go beyond
    // it.
    joint->SetMaxDistanceOnly(true);
    rope->distanceJoint = joint;
    rope->lineRendererPoints = {muzzle->transform(), hook->transform()};
    auto* harpoon = gun->AddComponent<HarpoonBehaviour>();
    harpoon->hook = hook;
    harpoon->hookCollider = hookCollider;
    harpoon->hookPhysicalBehaviour = hookPhysical;
    harpoon->ropeBehaviour = rope;
    harpoon->force = 5;
    harpoon->returnSpeed = 20;
    hook->AddComponent<HarpoonHookBehaviour>()->harpoonBehaviour = harpoon;
    // From here on the copy is what gets played; the template stays behind as built.
    GameObject* copy = engine::Instantiate(gun, {0, 20, 0}, engine::Quaternion::identity());
    // One frame lets the new components start before a test uses them.
    StepFrames(1);
    return copy->GetComponent<HarpoonBehaviour>();
  }
};

TEST_F(RopeWeaponsTest, TheHookFliesToItsFullLengthOrAFifthLessThanHalfUnderWater) {
  for (bool water : {false, true}) {
    SCOPED_TRACE(water);
    HarpoonBehaviour* harpoon = Harpoon();
    // In water the reach is 8 and not 20: half of 20 is 10, and a fifth less is 8.
    harpoon->hookPhysicalBehaviour->isSumberged = water;
    harpoon->Interact();
    StepSeconds(0.1);
    // Pressed while the hook is still flying, so it has to be ignored; the hook then goes on to
    // its full length.
    harpoon->Interact();
    EXPECT_TRUE(harpoon->isActivated) << "no reeling in while it flies out";
    // Ends when the rope settles; the 600 frames are a limit, so a hook that never stops fails the
    // check instead of hanging.
    for (int i = 0; i < 600 && harpoon->isChangingDistance; ++i) StepFrames(1);
    EXPECT_FALSE(harpoon->isChangingDistance);
    EXPECT_NEAR(harpoon->HookDistance(), water ? 8.0f : 20.0f, 0.6f);
    // Clears the spot at (0, 20), where the next round puts its own gun.
    engine::Object::Destroy(harpoon->gameObject());
    StepFrames(1);
  }
}

TEST_F(RopeWeaponsTest, AHookThatStrikesAWallHangsThereAndReelingInReleasesWhatTheDartHeld) {
  HarpoonBehaviour* harpoon = Harpoon();
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({8, 20, 0});
  // Has no rigidbody, so the wall does not give way when the hook strikes.
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 4});
  harpoon->Interact();
  StepSeconds(1.5);
  EXPECT_FALSE(harpoon->isChangingDistance);
  float hung = harpoon->joint->distance();
  // The wall's near face is at 7.75 and the muzzle at 0.5, which leaves 7.25 of rope; the
  // tolerance covers the size of the hook and its travel in a step.
  EXPECT_NEAR(hung, 7.25f, 0.4f) << "tied at the length it had when it struck";
  PhysicalBehaviour* victim = SpawnProp({3, 25});
  // Stands in for something the hook has pinned: a joint on the hook that holds another body.
  auto* dart = harpoon->hook->AddComponent<engine::FixedJoint2D>();
  dart->SetConnectedBody(victim->rb.get());
  harpoon->additionalJoint = dart;
  Ref<engine::Joint2D> held = dart;
  harpoon->Interact();
  StepFrames(1);
  // The joint goes as soon as reeling starts, so the victim is let go where it is and not dragged
  // back to the gun.
  EXPECT_FALSE(held);
  for (int i = 0; i < 300 && harpoon->isChangingDistance; ++i) StepFrames(1);
  // A few more frames let the hook settle back into its resting place.
  StepFrames(5);
  EXPECT_FALSE(harpoon->isActivated);
  EXPECT_NEAR(harpoon->hook->transform()->localPosition().x, 0.8f, 1e-3f) << "stowed at its rest point";
}

TEST_F(RopeWeaponsTest, TheHookGunTiesItselfToWhatItHitsAndLetsGoWhenThatIsGone) {
  GameObject* hookTemplate = engine::Templates::CreateRoot("Hook");
  GameObject* gunTemplate = engine::Templates::CreateRoot("Hook gun");
  gunTemplate->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.4f});
  // The resting hook is itself a copy of the prefab, so the gun can later make an identical
  // replacement.
  GameObject* rest = engine::Instantiate(hookTemplate, gunTemplate->transform());
  rest->transform()->SetLocalPosition({0.6f, 0, 0});
  auto* shooter = gunTemplate->AddComponent<HookGunBehaviour>();
  shooter->hook = rest->transform();
  shooter->hookPrefab = hookTemplate;
  GameObject* body = engine::Instantiate(gunTemplate, {0, 20, 0}, engine::Quaternion::identity());
  auto* gun = body->GetComponent<HookGunBehaviour>();
  // Keeps hold of the first hook, because gun->hook will point to a new one by the end.
  Ref<GameObject> hook = gun->hook->gameObject();
  PhysicalBehaviour* target = SpawnProp({10, 20}, MaterialType::Wood, {1, 1}, "Target");
  gun->Shoot();
  ASSERT_TRUE(gun->isConnected);
  ASSERT_TRUE(gun->distanceJoint);
  EXPECT_TRUE(gun->distanceJoint->maxDistanceOnly());
  // The target is one unit wide at x = 10, so its near face is 9.5 from the gun's centre.
  EXPECT_NEAR(gun->distanceJoint->distance(), 9.5f, 0.05f);
  EXPECT_EQ(hook->transform()->parent(), target->transform()) << "the hook rides on what it hooked";
  // The hook is now a child of the target and is destroyed with it, so the gun has to notice the
  // loss and make another.
  engine::Object::Destroy(target->gameObject());
  StepFrames(2);
  EXPECT_FALSE(gun->isConnected);
  EXPECT_FALSE(hook) << "the hook went with the object it rode on";
  ASSERT_TRUE(gun->hook) << "a new one was made";
  EXPECT_EQ(gun->hook->parent(), body->transform());
  // The new hook takes the resting offset of the first, not the place where that one was lost.
  EXPECT_NEAR(gun->hook->localPosition().x, 0.6f, 1e-4f);
}

TEST_F(RopeWeaponsTest, ABatonSparksOnlyFromAHardEnoughStrikeOfItsTip) {
  PhysicalBehaviour* body = SpawnProp({0, 20}, MaterialType::Metal, {1, 0.2f}, "Baton");
  auto* baton = body->gameObject()->AddComponent<StunBatonBehaviour>();
  baton->stunCollider = body->GetComponent<engine::Collider2D>();
  GameObject* spark = engine::Templates::CreateRoot("Spark");
  spark->AddComponent<Spark>();
  baton->particle = spark;
  PhysicalBehaviour* other = SpawnProp({3, 20});
  // Calls the collision handler directly with a single contact at x = 0.5, the right-hand end of
  // the baton. In the collision, collider is the other body and otherCollider the baton's own.
  auto strike = [&](float impulse) {
    engine::Collision2D c;
    c.collider = other->GetComponent<engine::Collider2D>();
    c.otherCollider = baton->stunCollider.get();
    c.gameObject = other->gameObject();
    engine::ContactPoint2D p;
    p.point = {0.5f, 20};
    p.normalImpulse = impulse;
    c.contacts = {p};
    baton->OnCollisionEnter2D(c);
  };
  strike(14.9f);
  EXPECT_TRUE(engine::FindObjectsOfType<Spark>().empty());
  // The threshold is inclusive: 15 sparks and 14.9 does not. A count of one also shows that the
  // weaker strike left nothing behind.
  strike(15);
  EXPECT_EQ(engine::FindObjectsOfType<Spark>().size(), 1u);
}

TEST_F(RopeWeaponsTest, TheFlameReachesAsFarAsItsParameterScalesIt) {
  GameObject* go = engine::Templates::CreateRoot("Flamethrower");
  auto* nozzle = GameObject::Create("Flame", go->transform())->AddComponent<engine::ParticleSystem>();
  // Flame length is set through particle lifetime: a parameter of 2 turns the range 0.2 to 0.4
  // into 0.4 to 0.8.
  nozzle->main.startLifetime = engine::MinMaxCurve(0.2f, 0.4f);
  nozzle->main.playOnAwake = false;
  auto* parameter = go->AddComponent<ParameterBehaviour>();
  parameter->_float = 2;
  auto* shape = go->AddComponent<FlamethrowerBehaviur>();
  shape->_particleSystem = nozzle;
  shape->parameterBehaviour = parameter;
  auto* thrower = engine::Instantiate(go)->GetComponent<FlamethrowerBehaviur>();
  // Taken from the copy, since the nozzle built above belongs to the template.
  engine::ParticleSystem* flame = thrower->_particleSystem.get();
  // The scaled lifetime is read after one frame, before the flame has been lit.
  StepFrames(1);
  EXPECT_FLOAT_EQ(flame->main.startLifetime.constantMin, 0.4f);
  EXPECT_FLOAT_EQ(flame->main.startLifetime.constantMax, 0.8f);
  thrower->Interact();
  EXPECT_TRUE(flame->isPlaying());
  thrower->Interact();
  EXPECT_FALSE(flame->isPlaying());
}

TEST_F(RopeWeaponsTest, ABlenderShowsItsIndicatorAndArmsItsBladeOnlyWhileRunning) {
  GameObject* go = engine::Templates::CreateRoot("Blender");
  GameObject* light = GameObject::Create("Indicator", go->transform());
  GameObject* blade = GameObject::Create("Blade", go->transform());
  auto* trigger = blade->AddComponent<engine::CircleCollider2D>();
  trigger->SetIsTrigger(true);
  auto* shape = go->AddComponent<BlenderBehaviour>();
  shape->indicator = light;
  shape->bladeTrigger = trigger;
  shape->blade = blade->transform();
  // No frame passes before the next two checks, so the copy must switch its indicator and blade
  // off while it is being instantiated.
  auto* blender = engine::Instantiate(go)->GetComponent<BlenderBehaviour>();
  EXPECT_FALSE(blender->indicator->activeSelf());
  EXPECT_FALSE(blender->bladeTrigger->enabled());
  blender->Interact();
  StepFrames(3);
  EXPECT_TRUE(blender->indicator->activeSelf());
  EXPECT_TRUE(blender->bladeTrigger->enabled());
  // The blade turns about the y axis, so it swings toward and away from the viewer and not around
  // in the picture plane.
  EXPECT_NE(blender->blade->localEulerAngles().y, 0) << "spinning in depth";
  blender->Interact();
  // Checked without a step, so the blade has to be disarmed at once when it is switched off.
  EXPECT_FALSE(blender->bladeTrigger->enabled());
}

}  // namespace
}  // namespace game
