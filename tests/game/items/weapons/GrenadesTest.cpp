/*
 * Builds grenades and a nuclear bomb from bare components in a weightless sandbox, sets their
 * fields, triggers them, steps simulated time and reads back velocities, object counts and
 * lifetimes. The fields have to be in place before the trigger, since no test touches them
 * afterwards. A Ref to the grenade is taken up front because it turns false once the object is
 * destroyed, which a raw pointer cannot show. The tests mostly press the trigger twice, so that a
 * repeated press is shown to leave the running fuse alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ActionManager.h"
#include "game/items/weapons/FlashbangGrenadeBehaviour.h"
#include "game/items/weapons/ImpulseGrenadeBehaviour.h"
#include "game/items/weapons/NailGrenadeBehaviour.h"
#include "game/items/weapons/NuclearBombBehaviour.h"
#include "game/items/weapons/NuclearShockwaveBehaviour.h"
#include "game/items/weapons/ParticleGrenadeBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// Marker that lets FindObjectsOfType pick out the sprayed nails from everything else in the scene.
struct Nail : engine::Behaviour {};

// Weightless, so a push shows as the velocity it leaves.
class GrenadesTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
  }
  // The object is placed before the component is added, so the behaviour starts out at its final
  // position.
  template <typename T>
  T* Grenade(Vec2 at) {
    GameObject* go = GameObject::Create("Grenade");
    go->transform()->SetPosition({at.x, at.y, 0});
    return go->AddComponent<T>();
  }
  // Keeps the sign of each axis, so callers can tell the direction of a push as well as its
  // strength.
  Vec2 Speed(PhysicalBehaviour* body) { return body->rb->velocity(); }
  // The null test comes first, so a destroyed object is never asked for its active state; an
  // object that exists but is hidden counts as not alive.
  static bool Alive(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(GrenadesTest, AFlashbangPushesWhatItSeesHarderUpCloseAndNothingBehindAWall) {
  auto* flash = Grenade<FlashbangGrenadeBehaviour>({0, 20});
  flash->radius = 6;
  PhysicalBehaviour* seen = SpawnProp({3, 20});
  PhysicalBehaviour* close = SpawnProp({0, 20.8f});
  // The expected ratio of 3 equals this multiplier, so the push before multiplying is the same at
  // 0.8 units as at 3.
  close->nearExplosiveMultiplier = 3;
  // At 4 units it is well inside the radius of 6, so a speed of zero can be put down to the wall
  // alone.
  PhysicalBehaviour* hidden = SpawnProp({-4, 20});
  SpawnProp({-2, 20}, MaterialType::Metal, {0.5f, 3}, "Wall")->rb->SetBodyType(engine::RigidbodyType2D::Static);
  Ref<GameObject> grenade = flash->gameObject();
  flash->Interact();
  // A second press must not call off the fuse, which still ends between 2.4 and 2.6 seconds.
  flash->Interact();
  StepSeconds(2.4);
  EXPECT_TRUE(Alive(grenade));
  StepSeconds(0.2);
  EXPECT_FALSE(grenade);
  EXPECT_GT(Speed(seen).x, 0.1f);
  EXPECT_NEAR(Speed(seen).y, 0, 0.05f);
  EXPECT_NEAR(Speed(close).y / Speed(seen).x, 3, 0.1f) << "three times as hard inside the critical distance";
  EXPECT_EQ(Speed(hidden).magnitude(), 0) << "the wall shields it";
}

TEST_F(GrenadesTest, AnImpulseGrenadeFallsOffWithDistanceAndSparesOtherLayersAndTheFar) {
  auto* impulse = Grenade<ImpulseGrenadeBehaviour>({0, 20});
  // Every layer but 3. The masked prop is 2 units away, within reach, so its layer is what spares
  // it.
  impulse->targetMask = ~(1 << 3);
  impulse->force = 10;  // its square is the push: keep it under the solver's speed limit
  // A child of the grenade, so it is destroyed along with it; hence the Ref and the null test
  // inside the loop.
  Ref<GameObject> light = GameObject::Create("Indicator", impulse->transform());
  impulse->indicator = light;
  Ref<GameObject> grenade = impulse->gameObject();
  PhysicalBehaviour* near = SpawnProp({1, 20});
  PhysicalBehaviour* half = SpawnProp({-2.5f, 20});
  PhysicalBehaviour* far = SpawnProp({0, 26});
  PhysicalBehaviour* masked = SpawnProp({0, 18});
  masked->gameObject()->SetLayer(3);
  impulse->Interact();
  int flips = 0;
  bool was = light->activeSelf();
  // The loop ends with the grenade; 125 frames is just a ceiling, so a fuse that never ends fails
  // the check below instead of hanging.
  for (int i = 0; i < 125 && grenade; ++i) {
    StepFrames(1);
    // Going on and going off each count as one flip, so 10 flips are five full blinks.
    if (light && light->activeSelf() != was) ++flips, was = light->activeSelf();
  }
  EXPECT_GT(flips, 10) << "blinks faster as the fuse runs out";
  EXPECT_FALSE(grenade);
  StepFrames(2);
  float nearPush = Speed(near).x, halfPush = -Speed(half).x;
  // Guards the division that follows.
  ASSERT_GT(nearPush, 0);
  // The ratio fits a push of 1 - d / 5: 0.8 at distance 1 and 0.5 at distance 2.5. At 6 units
  // nothing is left.
  EXPECT_NEAR(halfPush / nearPush, 0.5f / 0.8f, 0.03f);
  EXPECT_EQ(Speed(far).magnitude(), 0);
  EXPECT_EQ(Speed(masked).magnitude(), 0);
}

TEST_F(GrenadesTest, ANailGrenadeSpraysOneMoreNailThanItsCountIntoTheRegistry) {
  GameObject* nail = engine::Templates::CreateRoot("Nail");
  // The template carries the marker too, but FindObjectsOfType does not return templates, so the
  // 11 found are all copies.
  nail->AddComponent<Nail>();
  nail->AddComponent<engine::Rigidbody2D>();
  nail->AddComponent<engine::CircleCollider2D>()->SetRadius(0.05f);
  auto* grenade = Grenade<NailGrenadeBehaviour>({0, 20});
  grenade->nail = nail;
  grenade->nailsCount = 10;
  grenade->force = {1, 2};
  grenade->timeToExplosion = 1;
  // Compared as a difference, because the registry may already hold other objects.
  size_t before = actionManager->createdObjects.size();
  grenade->Activate();
  // A second activation must not spray again, which would give 22 nails instead of 11.
  grenade->Activate();
  StepSeconds(1.1);
  auto nails = engine::FindObjectsOfType<Nail>();
  ASSERT_EQ(nails.size(), 11u);
  EXPECT_EQ(actionManager->createdObjects.size(), before + 11);
  for (Nail* n : nails) EXPECT_GT(n->GetComponent<engine::Rigidbody2D>()->velocity().magnitude(), 0);
}

TEST_F(GrenadesTest, AParticleGrenadeEmitsOnceAndWithoutADissolveValueGoesWhenItStops) {
  auto* smoke = Grenade<ParticleGrenadeBehaviour>({0, 20});
  GameObject* cloud = GameObject::Create("Smoke", smoke->transform());
  auto* particle = cloud->AddComponent<engine::ParticleSystem>();
  // Without this the system could start by itself, and isPlaying would prove nothing about the
  // grenade.
  particle->main.playOnAwake = false;
  smoke->particle = particle;
  smoke->particleTime = 2;
  smoke->spriteRenderer = smoke->gameObject()->AddComponent<engine::SpriteRenderer>();
  Ref<GameObject> grenade = smoke->gameObject();
  smoke->Interact();
  StepSeconds(1.1);
  EXPECT_TRUE(particle->isPlaying());
  smoke->Interact();
  StepSeconds(2.0);
  EXPECT_FALSE(particle->isPlaying());
  // A child is destroyed with its parent, so the cloud has to be detached before the grenade goes.
  EXPECT_EQ(particle->transform()->parent(), nullptr) << "left to finish on its own";
  StepFrames(2);
  EXPECT_FALSE(grenade);
}

TEST_F(GrenadesTest, ANuclearRingThrowsEverythingOnceAwayFromTheBlastAlikePerMass) {
  GameObject* ring = engine::Templates::CreateRoot("Ring");
  // A trigger reports overlaps without colliding, so the speeds come from the shockwave's own push
  // and not from contact.
  ring->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
  ring->AddComponent<NuclearShockwaveBehaviour>();
  PhysicalBehaviour* bombBody = SpawnProp({0, 20}, MaterialType::Metal, {0.5f, 0.5f}, "Nuke");
  auto* nuke = bombBody->gameObject()->AddComponent<NuclearBombBehaviour>();
  nuke->shockwavePrefab = ring;
  nuke->shockwaveSpeed = 20;
  nuke->shockwaveRadius = 30;
  nuke->timeToExplosion = 0.5f;
  nuke->colliders = {bombBody->GetComponent<engine::Collider2D>()};
  int explosions = 0;
  nuke->onExplode.AddListener([&] { ++explosions; });
  PhysicalBehaviour* light = SpawnProp({4, 20});
  PhysicalBehaviour* heavy = SpawnProp({-3, 23}, MaterialType::Metal, {2, 2}, "Heavy");
  // Makes the masses differ, so equal speeds mean the push grows with mass.
  heavy->rb->SetMass(8);
  nuke->Interact();
  StepSeconds(0.3);
  // A fuse restarted here would run until 0.8 s, and the count at 0.6 s would still be 0.
  nuke->Interact();
  StepSeconds(0.3);
  EXPECT_EQ(explosions, 1);
  EXPECT_EQ(engine::FindObjectsOfType<NuclearShockwaveBehaviour>().size(), 1u);
  StepSeconds(0.5);
  Vec2 a = Speed(light), b = Speed(heavy);
  ASSERT_GT(a.magnitude(), 0);
  EXPECT_NEAR(a.normalized().x, 1, 1e-3f);
  // Heavy's position less the bomb's: (-3, 23) - (0, 20). A dot product of 1 between unit vectors
  // means the same direction.
  Vec2 away = Vec2{-3, 3}.normalized();
  EXPECT_NEAR(Vec2::Dot(b.normalized(), away), 1, 1e-3f);
  EXPECT_NEAR(b.magnitude(), a.magnitude(), 0.02f * a.magnitude()) << "the same push per unit of mass";
  // With no gravity a thrown body keeps its speed, so a second push in this time would show.
  StepSeconds(0.5);
  EXPECT_NEAR(Speed(light).magnitude(), a.magnitude(), 1e-3f) << "pushed once";
}

}  // namespace
}  // namespace game
