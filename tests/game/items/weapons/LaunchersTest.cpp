/*
 * Checks weapons that fire a separate object: where it starts, which way it goes, what ends it and
 * how soon the weapon can fire again. Each test assembles a weapon and a projectile template by
 * hand, fires, steps time and then looks the live copies up by component type, as the weapons do
 * not hand back what they spawn. Projectiles can vanish during a step, so a Ref is taken before
 * stepping wherever survival is being checked. Gravity is off, so flight paths are straight and
 * speeds can be compared with simple sums.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/core/ActionManager.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/weapons/BallisticWeaponBehaviour.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/MortarBehaviour.h"
#include "game/items/weapons/PhysicalBulletBehaviour.h"
#include "game/items/weapons/ProjectileBehaviour.h"
#include "game/items/weapons/RocketBehaviour.h"
#include "game/items/weapons/RocketLauncherBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// Marker for the hit effect, so the sparks left in the scene can be counted.
struct Spark : engine::Behaviour {};

// Holds the rocket launcher setup shared by the first three tests; the others build their weapons
// in place.
class LaunchersTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
  }
  // A box launcher at `at` whose barrel sits inside its own collider, as on a real one.
  RocketLauncherBehaviour* Launcher(Vec2 at, float xScale = 1) {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, {2, 0.5f}, "Launcher");
    body->transform()->SetLocalScale({xScale, 1, 1});
    auto* launcher = body->gameObject()->AddComponent<RocketLauncherBehaviour>();
    GameObject* barrel = GameObject::Create("Barrel", body->transform());
    // A local position, so the launcher's scale carries over: with xScale -1 the barrel ends up
    // half a unit to the left of the body.
    barrel->transform()->SetLocalPosition({0.5f, 0, 0});
    launcher->barrel = barrel->transform();
    launcher->_collider = body->GetComponent<engine::Collider2D>();
    launcher->_rigidbody = body->rb;
    launcher->rocketPrefab = RocketTemplate();
    return launcher;
  }
  // Built on the first call and reused after that, so launchers made in one test share a single
  // rocket template.
  GameObject* RocketTemplate() {
    if (rocket_) return rocket_;
    rocket_ = engine::Templates::CreateRoot("Rocket");
    auto* c = rocket_->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.1f);
    auto* flight = rocket_->AddComponent<RocketBehaviour>();
    flight->speed = 20;
    flight->_collider = c;
    auto* bomb = rocket_->AddComponent<BombBehaviour>();
    // Keeps the blast small, so that it hardly reaches past the point of impact.
    bomb->explosionRadius = 0.1f;
    flight->bombBehaviour = bomb;
    return rocket_;
  }
  // Finds live rockets but not the template, which is why a single shot gives a count of one.
  static std::vector<RocketBehaviour*> Rockets() { return engine::FindObjectsOfType<RocketBehaviour>(); }
  // Googletest makes a new fixture for each test, so this starts out null and no template carries
  // over from one test to the next.
  GameObject* rocket_ = nullptr;
};

TEST_F(LaunchersTest, AMirroredLauncherFiresAMirroredRocketLeftWithItsOffsetMirrored) {
  RocketLauncherBehaviour* launcher = Launcher({0, 20}, -1);
  launcher->projectileAngleOffset = 10;
  // The registry is compared before and after, so that the rocket is shown to be registered
  // exactly once.
  size_t created = actionManager->createdObjects.size();
  launcher->Interact();
  auto rockets = Rockets();
  // An assert, because the lines below index the first rocket.
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_LT(rockets[0]->transform()->localScale().x, 0);
  // Mirroring turns the offset of +10 degrees into -10, which reads as 350.
  EXPECT_NEAR(rockets[0]->transform()->eulerAngles().z, 350, 0.01f);
  EXPECT_EQ(actionManager->createdObjects.size(), created + 1);
  StepFrames(10);
  EXPECT_LT(rockets[0]->_rigidbody->velocity().x, -15) << "flies to the left";
}

TEST_F(LaunchersTest, ARocketLeavesThroughItsLauncherAndBurstsOnTheNextWall) {
  RocketLauncherBehaviour* launcher = Launcher({0, 20});
  SpawnProp({6, 20}, MaterialType::Metal, {0.5f, 3}, "Wall")->rb->SetBodyType(engine::RigidbodyType2D::Static);
  launcher->Interact();
  // at(0) throws if no rocket was fired, where an index would read past the end.
  Ref<GameObject> rocket = Rockets().at(0)->gameObject();
  StepFrames(6);
  // The rocket starts inside the launcher's collider, so if that counted as a hit it would be gone
  // by now.
  ASSERT_TRUE(rocket) << "passed its own launcher";
  // The wall is a little over 5 units from the barrel, about a quarter of a second at speed 20, so
  // one second is ample.
  StepSeconds(1);
  EXPECT_FALSE(rocket) << "burst on the wall";
}

TEST_F(LaunchersTest, ADisappearingRocketKeepsTheLauncherSilentUntilItHasFadedBackIn) {
  RocketLauncherBehaviour* launcher = Launcher({0, 20});
  // Firing therefore has to work without a rocket to spawn.
  launcher->rocketPrefab = nullptr;  // only the loading matters here
  launcher->cooldownTime = 1;
  launcher->hasDissapearingProjectile = true;
  GameObject* loaded = GameObject::Create("Loaded", launcher->transform());
  launcher->loadedProjectile = loaded->AddComponent<engine::SpriteRenderer>();
  launcher->Interact();
  EXPECT_EQ(launcher->loadedProjectile->color.a, 0);
  // Past the cooldown of 1 s, yet still reloading: the fade back in follows the cooldown and
  // counts as part of the reload.
  StepSeconds(1.5);
  EXPECT_TRUE(launcher->isReloading);
  // A shot drops the alpha to 0 at once, as the first one did, so an alpha above 0.3 right after
  // this click shows it was ignored.
  launcher->Interact();
  EXPECT_GT(launcher->loadedProjectile->color.a, 0.3f) << "the click did not start another shot";
  // At 2.1 s both the cooldown and the fade are over.
  StepSeconds(0.6);
  EXPECT_FALSE(launcher->isReloading);
  EXPECT_EQ(launcher->loadedProjectile->color.a, 1);
  launcher->Interact();
  EXPECT_EQ(launcher->loadedProjectile->color.a, 0) << "fires again";
}

TEST_F(LaunchersTest, AMortarLaunchesWithItsParameterGiveOrTakeItsSpread) {
  PhysicalBehaviour* base = SpawnProp({0, 20}, MaterialType::Metal, {1, 1}, "Mortar");
  auto* mortar = base->gameObject()->AddComponent<MortarBehaviour>();
  auto* parameter = base->gameObject()->AddComponent<ParameterBehaviour>();
  parameter->_float = 1000;
  mortar->parameterBehaviour = parameter;
  mortar->mortarRigidbody = base->rb;
  GameObject* shell = engine::Templates::CreateRoot("Shell");
  shell->AddComponent<engine::Rigidbody2D>()->SetMass(1);
  shell->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
  shell->AddComponent<ProjectileBehaviour>();
  mortar->minePrefab = shell;
  GameObject* mouth = GameObject::Create("Mouth", base->transform());
  // Well clear of the base, which is one unit high, so the shell does not start out touching it.
  mouth->transform()->SetLocalPosition({0, 3, 0});
  mortar->minePosition = mouth->transform();
  // The spread is random, so several shots are fired and each has to fall within the bounds.
  for (int i = 0; i < 12; ++i) {
    mortar->Interact();
    StepFrames(3);
    auto shells = engine::FindObjectsOfType<ProjectileBehaviour>();
    // Holds because the previous shell is destroyed at the end of each round; a leftover would
    // make the count 2.
    ASSERT_EQ(shells.size(), 1u);
    float up = shells.back()->GetComponent<engine::Rigidbody2D>()->velocity().y;
    // Speed gained is force / mass * step, so with a mass of 1 the force is speed / step. With a
    // step of 0.02 s, for example, 20 units a second would mean a force of 1000.
    float force = up / engine::Time::fixedDeltaTime();  // one physics step of a force on 1 kg
    // Checked on the first shot, while the base is still at rest; with no gravity or support it
    // keeps drifting afterwards.
    if (i == 0) EXPECT_LT(base->rb->velocity().y, 0) << "kicked back";
    EXPECT_GE(force, 499 - 1);
    EXPECT_LE(force, 1500 + 1);
    engine::Object::Destroy(shells.back()->gameObject());
    StepSeconds(0.3);
  }
}

TEST_F(LaunchersTest, AProjectileTurnsAlongItsFlightUntilItHitsThenItsBombCountsDown) {
  GameObject* go = GameObject::Create("Shell");
  go->transform()->SetPosition({0, 20, 0});
  auto* rb = go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
  auto* bomb = go->AddComponent<BombBehaviour>();
  bomb->explosionTime = 0.5f;
  auto* shell = go->AddComponent<ProjectileBehaviour>();
  shell->bombBehaviour = bomb;
  rb->SetVelocity({5, 5});
  StepFrames(2);
  // A heading of (5, 5) is 45 degrees, and the up axis is already at 90, so the turn is 45 - 90 =
  // -45, which reads as 315.
  EXPECT_NEAR(go->transform()->eulerAngles().z, 315, 0.5f) << "its up axis along the flight";
  // Placed on the flight line, with its near corner at (2.5, 22.5). The shell has about 3.3 units
  // to go at 7.07 a second, so it hits after roughly half a second.
  SpawnProp({3, 23}, MaterialType::Metal, {1, 1}, "Block")->rb->SetBodyType(engine::RigidbodyType2D::Static);
  Ref<GameObject> alive = go;
  // Some 0.3 s of the bomb's 0.5 s delay has run by the end of this step, so the shell is still
  // there; the next 0.5 s takes it past the end.
  StepSeconds(0.8);
  ASSERT_TRUE(shell->isCollided);
  EXPECT_TRUE(alive) << "the bomb's own delay still runs";
  StepSeconds(0.5);
  EXPECT_FALSE(alive);
}

TEST_F(LaunchersTest, ATimedProjectileGoesAfterFourSecondsUnlessStuck) {
  // Makes two darts that differ in position and in the joint. Returning a Ref lets the test see
  // when one has been destroyed.
  auto make = [&](bool stuck) {
    GameObject* go = GameObject::Create("Dart");
    go->transform()->SetPosition({stuck ? 3.0f : -3.0f, 20, 0});
    go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<ProjectileBehaviour>()->deletingByTime = true;
    // The joint is connected to nothing; its presence on the object is enough to count as stuck.
    if (stuck) go->AddComponent<engine::SliderJoint2D>();
    return Ref<GameObject>(go);
  };
  // Both are made at the same moment, so one clock serves for the two lifetimes.
  Ref<GameObject> loose = make(false), stuck = make(true);
  StepSeconds(3.9);
  EXPECT_TRUE(loose);
  StepSeconds(0.2);
  EXPECT_FALSE(loose);
  EXPECT_TRUE(stuck);
}

TEST_F(LaunchersTest, ABallisticGunFiresItsBulletAlongItsSideAndABulletLeavesOnlyASparkOnAWall) {
  PhysicalBehaviour* body = SpawnProp({0, 20}, MaterialType::Metal, {1, 0.3f}, "Gun");
  // Mirrors the gun, so its side points to the left, toward the wall at x = -5.
  body->transform()->SetLocalScale({-1, 1, 1});
  auto* gun = body->gameObject()->AddComponent<BallisticWeaponBehaviour>();
  gun->force = 2;
  gun->_collider = body->GetComponent<engine::Collider2D>();
  GameObject* spark = engine::Templates::CreateRoot("Spark");
  spark->AddComponent<Spark>();
  GameObject* bullet = engine::Templates::CreateRoot("Bullet");
  bullet->AddComponent<engine::Rigidbody2D>()->SetMass(0.1f);
  bullet->AddComponent<engine::CircleCollider2D>()->SetRadius(0.05f);
  bullet->AddComponent<PhysicalBulletBehaviour>()->hitParticle = spark;
  gun->bullet = bullet;
  SpawnProp({-5, 20}, MaterialType::Metal, {0.5f, 3}, "Wall")->rb->SetBodyType(engine::RigidbodyType2D::Static);
  gun->Shoot();
  // No time passes between the two calls, so this one has to be refused.
  gun->Shoot();
  auto shots = engine::FindObjectsOfType<PhysicalBulletBehaviour>();
  ASSERT_EQ(shots.size(), 1u) << "the second shot fell in the cooldown";
  // The bullet is destroyed on the wall, so the raw pointer in shots must not be used after the
  // long step.
  Ref<GameObject> shot = shots[0]->gameObject();
  StepFrames(1);
  EXPECT_LT(shot->GetComponent<engine::Rigidbody2D>()->velocity().x, -10);
  StepSeconds(1);
  EXPECT_FALSE(shot);
  // One bullet leaves one spark; the template is not counted.
  EXPECT_EQ(engine::FindObjectsOfType<Spark>().size(), 1u);
}

}  // namespace
}  // namespace game
