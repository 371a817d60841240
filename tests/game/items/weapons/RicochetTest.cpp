/*
 * Exercises the parts of a gun's shot that follow the trigger: whether a ray bounces, what the
 * bounce hits, the tracer that crosses the gap and the shell that is thrown out. The methods are
 * called directly with hand-made rays and distances, so each step is tested without firing a whole
 * shot. Where chance decides, a test either counts many draws or sets the chance to 1. Time scale
 * and the shell setting are static, so the tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/HitParticle.h"
#include "game/core/Settings.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// Marker put on both the spark and the tracer templates, so either kind of copy can be counted.
struct Tracer : engine::Behaviour {};

// A gun at (0, 20) and a long wall whose face is the line y = 19.
class RicochetTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
    GameObject* go = GameObject::Create("Gun");
    go->transform()->SetPosition({0, 20, 0});
    gun = go->AddComponent<WeaponBehaviour>();
    gun->barrel = go->transform();
    // Centred at 18.5 and one unit high, so its top is at 19; it runs from x = -10 to 30.
    wall = Block({10, 18.5f}, {40, 1});
  }
  // Has a collider but no rigidbody, so rays hit it and nothing moves it.
  GameObject* Block(Vec2 at, Vec2 size) {
    GameObject* b = GameObject::Create("Block");
    b->transform()->SetPosition({at.x, at.y, 0});
    b->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return b;
  }
  HitParticle* Target(Vec2 at) {
    GameObject* go = Block(at, {1, 1});
    return go->AddComponent<HitParticle>();
  }
  engine::RaycastHit2D WallHit(Vec2 from, Vec2 dir) { return engine::Physics2D::Raycast(from, dir, 100); }

  WeaponBehaviour* gun = nullptr;
  GameObject* wall = nullptr;
};

TEST_F(RicochetTest, HeadOnNeverBouncesAndSkimmingBouncesNineTimesInTen) {
  Vec2 down{0, -1};
  EXPECT_FALSE(gun->TryRicochet(down, {0, 20}, WallHit({0, 20}, down), 50, 2));
  // From just above the face, meeting it at x = 10 about a quarter of a degree off the surface.
  Vec2 from{0, 19.05f};
  Vec2 skim = Vec2{1, -0.005f}.normalized();
  engine::RaycastHit2D hit = WallHit(from, skim);
  ASSERT_TRUE(hit.collider);
  int bounced = 0;
  // Each bool adds 0 or 1. At a chance of 0.9, a thousand draws scatter by about 9.5 around 900,
  // so the limits below leave room for luck.
  for (int i = 0; i < 1000; ++i) bounced += gun->TryRicochet(skim, from, hit, 500, 2);
  EXPECT_GT(bounced, 850);
  EXPECT_LT(bounced, 930);
  EXPECT_FALSE(gun->TryRicochet(skim, from, hit, 50, 0)) << "no bounces left";
  // Takes layer 0, where the wall lies, out of the mask; the same hit that mostly bounced before
  // is now refused.
  gun->ricochetSurfaces = ~(1 << 0);
  EXPECT_FALSE(gun->TryRicochet(skim, from, hit, 500, 2)) << "a layer that does not bounce";
}

TEST_F(RicochetTest, ABouncedRayHitsAtReducedStrengthAndAShortRemainderDoesNothing) {
  gun->ricochetChance = 1;
  // A range this narrow pins the drawn damage, so the reduced hit can be compared with an exact
  // number.
  gun->damage = {20, 21};
  HitParticle* target = Target({20, 20});  // above the wall, where the bounce rises to
  std::vector<int> seen;
  target->onHit.Add([&](int32_t d) { seen.push_back(d); });
  GameObject* spark = engine::Templates::CreateRoot("Spark");
  spark->AddComponent<Tracer>();
  gun->ricochetSparkPrefab = spark;
  // Reflected in the upward normal, (10, -1) becomes (10, 1), which leads from (10, 19) to (20,
  // 20), the centre of the target.
  Vec2 dir = Vec2{10, -1}.normalized();  // meets the wall at x = 10, rises to the target
  // The fourth argument is the range left after the bounce, here too short to be worth a ray.
  gun->PerformRicochet({10, 19}, {0, 1}, dir, 0.01f, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(engine::FindObjectsOfType<Tracer>().empty()) << "not even a spark";
  // The target is about 10 units away, well within the 50 left.
  gun->PerformRicochet({10, 19}, {0, 1}, dir, 50, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 10) << "half of the drawn 20";
  EXPECT_EQ(engine::FindObjectsOfType<Tracer>().size(), 1u);
}

TEST_F(RicochetTest, TracersCrossInATenthOfASecondButNotWhileTimeStands) {
  GameObject* tracer = engine::Templates::CreateRoot("Tracer");
  tracer->AddComponent<Tracer>();
  gun->tracerPrefab = tracer;
  engine::Time::SetTimeScale(0);
  gun->SpawnTracer({0, 20}, {10, 20});
  EXPECT_TRUE(engine::FindObjectsOfType<Tracer>().empty());
  // Put back before the next tracer, which needs running time to move.
  engine::Time::SetTimeScale(1);
  gun->SpawnTracer({0, 20}, {10, 20});
  auto tracers = engine::FindObjectsOfType<Tracer>();
  ASSERT_EQ(tracers.size(), 1u);
  StepSeconds(0.05);
  // Half of the 0.1 s crossing puts it at x = 5; the wide tolerance allows for the length of a
  // frame.
  EXPECT_NEAR(tracers[0]->transform()->position().x, 5, 1.0f);
  StepSeconds(0.1);
  // An exact comparison, since the tracer stops on its end point and does not overshoot.
  EXPECT_EQ(tracers[0]->transform()->position().x, 10);
  StepSeconds(1.1);
  EXPECT_TRUE(engine::FindObjectsOfType<Tracer>().empty()) << "gone a second after arriving";
}

TEST_F(RicochetTest, ShellsLieStillThenFadeAndGoOrTheParticlePlays) {
  GameObject* shell = engine::Templates::CreateRoot("Shell");
  shell->AddComponent<engine::SpriteRenderer>();
  gun->shellPrefab = shell;
  gun->usePhysicalShells = true;
  gun->shellLifetime = 4;
  // The fade is the last part of the lifetime and not added to it: it runs from 3.5 to 4 s.
  gun->shellFadeDuration = 0.5f;
  gun->PlaySleeveParticle();
  auto shells = engine::FindObjectsOfType<engine::SpriteRenderer>();
  ASSERT_EQ(shells.size(), 1u);
  // A Ref, because the renderer goes when the shell is destroyed.
  engine::Ref<engine::SpriteRenderer> look = shells[0];
  StepSeconds(3.4);
  EXPECT_EQ(look->color.a, 1);
  StepSeconds(0.35);
  // At 3.75 s the fade is half done, so the alpha should be near 0.5.
  EXPECT_LT(look->color.a, 0.6f);
  StepSeconds(0.4);
  EXPECT_FALSE(look);

  // The gun still has usePhysicalShells set, so this shows that the global setting overrides it.
  Settings::isPhysicalShellsEnabled = false;
  auto* sleeve = GameObject::Create("Sleeve")->AddComponent<engine::ParticleSystem>();
  sleeve->main.playOnAwake = false;
  gun->sleeveParticle = sleeve;
  gun->PlaySleeveParticle();
  EXPECT_TRUE(sleeve->isPlaying());
  EXPECT_TRUE(engine::FindObjectsOfType<engine::SpriteRenderer>().empty());
  Settings::isPhysicalShellsEnabled = true;
}

}  // namespace
}  // namespace game
