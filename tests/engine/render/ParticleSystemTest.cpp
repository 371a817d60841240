/*
 * Builds small scenes in code, moves simulated time forward and reads the particles or the drawn
 * pixels back. Tests start from MakeSystem, change a few properties, then call Emit or let the
 * rate and bursts run. Simulation tests mostly step a system directly through Run, and use the
 * engine's StepSeconds where stop actions or collider hits of a whole scene are checked. Drawing
 * tests render to a small image and sample pixels whose positions follow from world units.
 * Properties are set before Emit, since a particle takes its start values and direction when it is
 * born.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

// A system that emits nothing by itself: no rate, no shape, still particles that live
// long, so each test turns on only what it looks at.
ParticleSystem* MakeSystem(Vec3 at = {}, const std::string& name = "Particles") {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->emission.rateOverTime = 0.0f;
  ps->shape.enabled = false;
  ps->main.startSpeed = 0.0f;
  // Outlasts the runs of the tests that leave it alone, so there a particle count changes through
  // emission and not through ageing.
  ps->main.startLifetime = 10.0f;
  return ps;
}

struct ParticleSim : ::testing::Test {
  TestEngine engine;
  // Physics settings are static and outlive a test, so they are reset on both sides: a test starts
  // from default gravity and leaves nothing behind for the next one. Both resets run while the
  // engine member is alive.
  ParticleSim() { Physics2D::ResetSettings(); }
  ~ParticleSim() override { Physics2D::ResetSettings(); }
  static void Run(ParticleSystem* ps, float seconds, float step = 0.02f) {
    // The small slack absorbs rounding in the summed float: without it, a sum landing just under
    // the target would add an extra step. Run(ps, 0.02f) therefore makes exactly one step. The
    // step must be positive or the loop never ends.
    for (float t = 0; t < seconds - 1e-4f; t += step) ps->Simulate(step);
  }
};

TEST_F(ParticleSim, RateBurstsDurationAndTheParticleCap) {
  ParticleSystem* ps = MakeSystem();
  ps->emission.rateOverTime = 10.0f;
  ps->main.duration = 1.0f;
  ps->main.loop = false;
  // Five particles at 0.5 s, in two cycles 0.2 s apart.
  ps->emission.bursts.push_back({0.5f, 5.0f, 2, 0.2f, 1.0f});
  Run(ps, 0.4f);
  // 10 per second over 0.4 s gives 4; the first burst is still ahead.
  EXPECT_EQ(ps->particleCount(), 4);
  Run(ps, 0.4f);  // both burst cycles (0.5 s and 0.7 s) have fired
  EXPECT_EQ(ps->particleCount(), 8 + 10);
  Run(ps, 1.0f);  // the duration is over: nothing more
  // 1.8 s have been stepped, but the rate counts for the 1 s duration alone: 10 from the rate and
  // 2 * 5 from the bursts.
  EXPECT_EQ(ps->particleCount(), 10 + 10);
  EXPECT_FALSE(ps->isEmitting());
  // The particles live 10 s, so a system that has finished emitting is not yet a stopped one.
  EXPECT_TRUE(ps->isPlaying() || !ps->isStopped());

  ParticleSystem* looping = MakeSystem();
  looping->emission.bursts.push_back({0.0f, 3.0f});
  looping->main.duration = 1.0f;
  looping->main.maxParticles = 7;
  Run(looping, 2.1f);  // a burst per cycle: 3, 6, then capped at 7
  EXPECT_EQ(looping->particleCount(), 7);
  // The cap holds for explicit emission too: a full system takes none of the 100.
  looping->Emit(100);
  EXPECT_EQ(looping->particleCount(), 7);
}

TEST_F(ParticleSim, StartValuesComeFromTheirRanges) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startLifetime = MinMaxCurve(2.0f, 3.0f);
  ps->main.startSize = MinMaxCurve(0.5f, 0.75f);
  ps->main.startRotation = MinMaxCurve(-45.0f, 45.0f);
  ps->main.startColor = MinMaxGradient(Color::red(), Color::blue());
  ps->Emit(50);
  ASSERT_EQ(ps->particleCount(), 50);
  // Shows that colours are blended between the two ends. A system that picked either red or blue
  // would pass the range checks below but never set this.
  bool mixed = false;
  for (const Particle& p : ps->particles()) {
    EXPECT_GE(p.startLifetime, 2.0f);
    EXPECT_LE(p.startLifetime, 3.0f);
    EXPECT_GE(p.startSize, 0.5f);
    EXPECT_LE(p.startSize, 0.75f);
    EXPECT_LE(std::fabs(p.rotation), 45.0f);
    // A blend of red and blue at t has r = 1 - t and b = t, so the sum stays 1 wherever the sample
    // falls.
    EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-4f);
    mixed |= p.startColor.r > 0.2f && p.startColor.b > 0.2f;
  }
  EXPECT_TRUE(mixed);
}

TEST_F(ParticleSim, ShapesPlaceAndAimParticles) {
  struct Case {
    ParticleShapeType type;
    const char* name;
  } cases[] = {{ParticleShapeType::Circle, "circle"}, {ParticleShapeType::Cone, "cone"},
               {ParticleShapeType::Box, "box"}, {ParticleShapeType::Edge, "edge"}};
  for (const Case& c : cases) {
    // Placed off the origin, so a shape that ignored the object's position would fail the offset
    // checks.
    ParticleSystem* ps = MakeSystem({3, 1, 0});
    ps->shape.enabled = true;
    ps->shape.shapeType = c.type;
    ps->shape.radius = 1.0f;
    ps->shape.radiusThickness = 0.0f;  // circle: on the rim
    ps->shape.angle = 30.0f;
    ps->shape.scale = {2, 1, 1};
    ps->main.startSpeed = 1.0f;
    ps->Emit(40);
    for (const Particle& p : ps->particles()) {
      Vec2 off = Vec2{p.position.x, p.position.y} - Vec2{3, 1};
      Vec2 v = p.velocity;
      // The shape sets just the direction; the speed must come out as startSpeed whichever shape
      // is used.
      EXPECT_NEAR(v.magnitude(), 1.0f, 1e-4f) << c.name;
      switch (c.type) {
        case ParticleShapeType::Circle:
          EXPECT_NEAR(off.magnitude(), 1.0f, 1e-4f);
          // Both vectors have length 1, so a dot product of 1 means they point the same way.
          EXPECT_NEAR(Vec2::Dot(off, v), 1.0f, 1e-4f);  // straight out from the centre
          break;
        case ParticleShapeType::Cone:
          EXPECT_NEAR(off.y, 0.0f, 1e-5f);
          EXPECT_LE(std::fabs(off.x), 1.0f);
          // At most 30 degrees from straight up: cos 30 is about 0.866, the least upward part a
          // unit velocity may have.
          EXPECT_GE(v.y, std::cos(30.0f * Mathf::Deg2Rad) - 1e-4f);
          EXPECT_GE(v.x * off.x, -1e-6f);  // leaning outwards from the axis
          break;
        case ParticleShapeType::Box:
          // A scale of 2 by 1 centred on the object reaches 1 unit sideways and 0.5 up or down.
          EXPECT_LE(std::fabs(off.x), 1.0f);
          EXPECT_LE(std::fabs(off.y), 0.5f);
          EXPECT_NEAR(v.y, 1.0f, 1e-5f);
          break;
        case ParticleShapeType::Edge:
          EXPECT_NEAR(off.y, 0.0f, 1e-5f);
          EXPECT_LE(std::fabs(off.x), 1.0f);
          EXPECT_NEAR(v.y, 1.0f, 1e-5f);
          break;
      }
    }
    Object::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticleSim, AxisFollowsRotationAndLookRotations) {
  ParticleSystem* ps = MakeSystem();
  EXPECT_NEAR(ps->EmissionAxis().y, 1.0f, 1e-5f);
  ps->transform()->SetEulerAngles({0, 0, 90});  // up turns to -x
  EXPECT_NEAR(ps->EmissionAxis().x, -1.0f, 1e-5f);
  // A turn about y leaves the object's up at +y, so the axis can reach +x here only by following
  // forward instead.
  ps->transform()->SetEulerAngles({0, 90, 0});  // forward turned onto +x
  EXPECT_NEAR(ps->EmissionAxis().x, 1.0f, 1e-5f);
  ps->main.startSpeed = 2.0f;
  ps->Emit(1);
  EXPECT_NEAR(ps->particles()[0].velocity.x, 2.0f, 1e-4f);
}

TEST_F(ParticleSim, MotionGravityAndSimulationSpace) {
  ParticleSystem* local = MakeSystem();
  ParticleSystem* world = MakeSystem();
  world->main.simulationSpace = ParticleSimulationSpace::World;
  // Both systems get the same steps: 2 u/s for 0.5 s lifts the particle 1 unit. The object then
  // jumps sideways, and one more step is needed for the move to reach the particles.
  for (ParticleSystem* ps : {local, world}) {
    ps->main.startSpeed = 2.0f;
    ps->Emit(1);
    Run(ps, 0.5f);
    EXPECT_NEAR(ps->particles()[0].position.y, 1.0f, 1e-3f);
    ps->transform()->SetPosition({1, 0, 0});
    Run(ps, 0.02f);
  }
  EXPECT_NEAR(local->particles()[0].position.x, 1.0f, 1e-4f);  // carried along
  EXPECT_NEAR(world->particles()[0].position.x, 0.0f, 1e-4f);  // left behind

  // Switched to local space, a system carries its particles by the move since its last
  // step, however it followed its object while in world space.
  world->transform()->SetPosition({3, 0, 0});
  world->main.simulationSpace = ParticleSimulationSpace::Local;
  Run(world, 0.02f);
  // The world system was last stepped at x = 1 and now stands at x = 3, so its particle moves by
  // 2. A result of 3 would mean the earlier move, made in world space, was wrongly counted as
  // well.
  EXPECT_NEAR(world->particles()[0].position.x, 2.0f, 1e-4f);

  ParticleSystem* heavy = MakeSystem();
  heavy->main.gravityModifier = 2.0f;
  heavy->main.simulationSpeed = 0.5f;
  heavy->Emit(1);
  Run(heavy, 1.0f);  // half a second of simulated time at 2 g
  // 0.5 s * 2 * 9.81 = 9.81 downwards, from a particle that started at rest. This relies on the
  // default gravity restored by the fixture.
  EXPECT_NEAR(heavy->particles()[0].velocity.y, -9.81f, 1e-3f);
}

TEST_F(ParticleSim, PlayStopClearAndStopActions) {
  ParticleSystem* ps = MakeSystem();
  ps->emission.rateOverTime = 50.0f;
  ps->main.startLifetime = 0.5f;
  EXPECT_TRUE(ps->isPlaying());  // plays on awake
  Run(ps, 0.2f);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Pause();
  int count = ps->particleCount();
  // Simulate on a paused system must neither emit nor age: the count stays equal although 0.2 s
  // are asked for.
  Run(ps, 0.2f);
  EXPECT_EQ(ps->particleCount(), count);
  ps->Play();
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isStopped());  // particles still alive
  // Longer than the 0.5 s lifetime, so the last particle dies and the system passes from no longer
  // emitting to stopped.
  Run(ps, 0.6f);
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  Run(ps, 0.2f);
  // Removes the live particles at once, where the plain Stop above let them live out their time.
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);

  struct Case {
    ParticleStopAction action;
  } cases[] = {{ParticleStopAction::Disable}, {ParticleStopAction::Destroy}, {ParticleStopAction::Callback}};
  for (const Case& c : cases) {
    ParticleSystem* s = MakeSystem();
    s->main.stopAction = c.action;
    s->main.loop = false;
    s->main.duration = 0.1f;
    s->main.startLifetime = 0.3f;
    s->emission.bursts.push_back({0.0f, 2.0f});
    int called = 0;
    s->onSystemStopped += [&] { ++called; };
    // The reference turns false once the object is destroyed, so the Destroy case can be checked
    // without touching a dead pointer.
    Ref<GameObject> go(s->gameObject());
    // Emission ends at 0.1 s but the burst particles live until 0.3 s. At 0.2 s no stop action may
    // have run yet, because the system waits for its last particle.
    engine.StepSeconds(0.2);
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(called, 0);
    // Now at 0.5 s, past the death of the last particle, so the action has taken place.
    engine.StepSeconds(0.3);
    switch (c.action) {
      case ParticleStopAction::Disable: EXPECT_FALSE(go->activeSelf()); break;
      case ParticleStopAction::Destroy: EXPECT_FALSE(go); break;
      default: EXPECT_EQ(called, 1); break;
    }
  }
}

TEST_F(ParticleSim, ChildrenFollowPlayAndStop) {
  ParticleSystem* parent = MakeSystem();
  ParticleSystem* child = MakeSystem({}, "Child");
  child->transform()->SetParent(parent->transform(), false);
  parent->Stop();
  EXPECT_FALSE(child->isPlaying());
  // Passing false limits the call to the parent; the default used in the other calls reaches the
  // child systems too.
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
}

// Logs the tag of whatever it collided with. On a collider's object the other side is the particle
// system, which is asked for the events concerning this object; on the system's own object the
// other side has no ParticleSystem, so just the tag is kept.
struct Receiver : Behaviour {
  std::vector<std::string> others;
  int events = 0;
  Vec3 normal;
  void OnParticleCollision(GameObject* other) override {
    others.push_back(other->tag);
    auto* ps = other->GetComponent<ParticleSystem>();
    std::vector<ParticleCollisionEvent> found;
    if (ps) events += ps->GetCollisionEvents(gameObject(), found);
    if (!found.empty()) normal = found[0].normal;
  }
};

TEST_F(ParticleSim, HittingAColliderBouncesAndTellsBothObjects) {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -2, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({10, 1});
  auto* floorEars = floor->AddComponent<Receiver>();
  GameObject* trigger = GameObject::Create("Trigger");  // triggers let particles through
  trigger->transform()->SetPosition({0, -1, 0});
  auto* tc = trigger->AddComponent<BoxCollider2D>();
  // Covers y from -1.25 to -0.75, right in the particle's path to the floor, so a trigger that
  // blocked particles would be noticed.
  tc->SetSize({10, 0.5f});
  tc->SetIsTrigger(true);
  auto* triggerEars = trigger->AddComponent<Receiver>();

  ParticleSystem* fire = MakeSystem({0, 0, 0}, "Fire");
  fire->gameObject()->tag = "Fire";
  auto* fireEars = fire->gameObject()->AddComponent<Receiver>();
  fire->collision.enabled = true;
  fire->collision.bounce = 0.5f;
  fire->main.startSize = 0.0f;  // a point: hits where the ray does
  fire->main.startSpeed = 4.0f;
  // Must come before Emit, because the direction is taken when the particle is born.
  fire->transform()->SetEulerAngles({0, 0, 180});  // emit straight down
  fire->Emit(1);
  engine.StepSeconds(0.5);  // 4 u/s reaches the floor top (y = -1.5) after 0.375 s

  // Exactly one hit: the bounced particle moves away and must not be reported again in later
  // steps.
  ASSERT_EQ(floorEars->others.size(), 1u);
  EXPECT_EQ(floorEars->others[0], "Fire");
  EXPECT_EQ(floorEars->events, 1);
  EXPECT_NEAR(floorEars->normal.y, 1.0f, 1e-4f);
  ASSERT_EQ(fireEars->others.size(), 1u);
  EXPECT_EQ(fireEars->others[0], floor->tag);
  EXPECT_TRUE(triggerEars->others.empty());
  const Particle& p = fire->particles().at(0);
  EXPECT_GE(p.position.y, -1.5f);
  EXPECT_GT(p.velocity.y, 0.0f);  // bounced back up at half speed
  // Half of the 4 u/s impact speed, as bounce is 0.5.
  EXPECT_LE(p.velocity.y, 2.0f + 1e-3f);

  // Every layer bit except 8, the layer the floor is moved to next.
  fire->collision.collidesWith = ~(1 << 8);  // layers left out are passed through
  floor->SetLayer(8);
  // Drops the bounced particle, so index 0 below is the newly emitted one.
  fire->Clear();
  fire->transform()->SetPosition({0, 0, 0});
  fire->Emit(1);
  engine.StepSeconds(0.5);
  EXPECT_EQ(floorEars->others.size(), 1u);
  // 4 u/s for 0.5 s ends near y = -2, below the floor's top at -1.5; the hit count above stays at
  // the earlier 1.
  EXPECT_LT(fire->particles().at(0).position.y, -1.5f);
}

// Passes the hit on to another system: stepping it here delivers that system's hits in
// the middle of this delivery.
struct Relay : Behaviour {
  ParticleSystem* next = nullptr;
  void OnParticleCollision(GameObject*) override {
    // The pointer is cleared before the other system is stepped, so the relay fires once, even if
    // another hit arrives during that nested step or after it.
    if (ParticleSystem* n = std::exchange(next, nullptr)) n->Simulate(0.5f);
  }
};

// Guards the delivery of hits against re-entry. The relay steps the second system while the first
// is still telling its receivers; if the two deliveries shared state, the receivers still waiting
// for the first one would be skipped or told the wrong object.
TEST_F(ParticleSim, HitsDeliveredWhileAnotherSystemDeliversItsOwnReachEveryReceiver) {
  auto box = [](const std::string& name, Vec3 at) {
    GameObject* go = GameObject::Create(name);
    // The tag repeats the name because receivers log tags, which makes the expected lists below
    // readable.
    go->tag = name;
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider2D>()->SetSize({4, 1});
    return go;
  };
  GameObject* floor = box("Floor", {0, -2, 0});
  GameObject* ceiling = box("Ceiling", {0, 2, 0});
  GameObject* wall = box("Wall", {10, -2, 0});
  auto* floorEars = floor->AddComponent<Receiver>();
  auto* relay = ceiling->AddComponent<Relay>();  // the first told, ahead of the ceiling's ears
  auto* ceilingEars = ceiling->AddComponent<Receiver>();
  auto* wallEars = wall->AddComponent<Receiver>();

  // One point flies up and one down from the first system, both meeting a box in the same
  // step; the second system's point falls onto the wall when the relay steps it.
  auto pointSystem = [](const std::string& tag, Vec3 at) {
    ParticleSystem* ps = MakeSystem(at, tag);
    ps->gameObject()->tag = tag;
    // In world space a point already in flight is left alone when its system is turned for the
    // second shot.
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->main.startSize = 0.0f;
    ps->main.startSpeed = 4.0f;
    ps->collision.enabled = true;
    return ps;
  };
  ParticleSystem* first = pointSystem("First", {0, 0, 0});
  ParticleSystem* second = pointSystem("Second", {10, 0, 0});
  auto* firstEars = first->gameObject()->AddComponent<Receiver>();
  auto* secondEars = second->gameObject()->AddComponent<Receiver>();
  first->Emit(1);
  // Turned between the two shots: the first point goes up, the second down. Each has 1.5 units to
  // cover at 4 u/s, so both hit after 0.375 s, in the same step.
  first->transform()->SetEulerAngles({0, 0, 180});
  first->Emit(1);
  second->transform()->SetEulerAngles({0, 0, 180});
  second->Emit(1);
  relay->next = second;

  // Steps the first system by hand rather than through the engine, so the second moves through the
  // relay alone. Its single 0.5 s step covers 2 units, enough for the 1.5 down to the wall.
  Run(first, 0.5f);
  EXPECT_EQ(relay->next, nullptr);
  EXPECT_EQ(floorEars->others, std::vector<std::string>{"First"});
  EXPECT_EQ(ceilingEars->others, std::vector<std::string>{"First"});
  EXPECT_EQ(wallEars->others, std::vector<std::string>{"Second"});
  EXPECT_EQ(secondEars->others, std::vector<std::string>{"Wall"});
  std::vector<std::string> firstHeard = firstEars->others;
  // Sorted because the test does not fix which of two hits in one step is told first.
  std::sort(firstHeard.begin(), firstHeard.end());
  EXPECT_EQ(firstHeard, (std::vector<std::string>{"Ceiling", "Floor"}));
}

TEST_F(ParticleSim, BadInputStaysSafe) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  ParticleSystem* ps = MakeSystem();
  ps->main.maxParticles = 0;
  ps->emission.rateOverTime = 100.0f;
  ps->Emit(10);
  Run(ps, 0.2f);
  EXPECT_EQ(ps->particleCount(), 0);

  // A negative cap acts like zero.
  ps->main.maxParticles = -5;
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->main.maxParticles = 100;
  ps->emission.rateOverTime = nan;
  ps->main.startLifetime = -1.0f;
  Run(ps, 0.2f);
  // A lifetime below zero yields no particle, even when asked for explicitly.
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->main.startLifetime = 1.0f;
  ps->shape.enabled = true;
  // A start position or speed that is not a number stops the particle from being created at all,
  // rather than leaving it to be dropped later.
  ps->shape.position = {nan, 0, 0};
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->shape.enabled = false;
  ps->main.startSpeed = nan;
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->main.startSpeed = 1.0f;
  Particle bad;
  bad.position = {nan, 0, 0};
  // SetParticles takes the list as given. The bad entry is weeded out by the next step that really
  // advances, which is why the count is still 2 while the speed is NaN.
  ps->SetParticles({bad, Particle{}});
  ps->main.simulationSpeed = nan;  // holds the simulation still
  Run(ps, 0.2f);
  EXPECT_EQ(ps->particleCount(), 2);
  ps->main.simulationSpeed = 1.0f;
  Run(ps, 0.02f);
  EXPECT_EQ(ps->particleCount(), 1);  // the NaN particle is dropped
  ps->Emit(2);
  ps->Simulate(1e30f);  // bounded work; every lifetime is over by then
  EXPECT_EQ(ps->particleCount(), 0);
  // With no particles left, the bounds must still be finite.
  Bounds b = ps->bounds();
  EXPECT_TRUE(std::isfinite(b.center.x));
}

// Drawing: one unit is 8 pixels, the origin at pixel (16, 16).
using ParticleDraw = SceneTest;

TEST_F(ParticleDraw, ParticlesDrawAsColouredQuadsThatAge) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startColor = Color::red();
  ps->main.startLifetime = 1.0f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient::TwoColors(Color::white(), Color::blue());
  ps->sizeOverLifetime.enabled = true;
  // The multiplier 1 times a curve falling from 1 to 0.5: at age 0.9 the size is 1 - 0.9 * 0.5 =
  // 0.55 units, about 4.4 pixels, which no longer reaches pixel 13.
  ps->sizeOverLifetime.size = MinMaxCurve(1.0f, AnimationCurve::Linear(0, 1, 1, 0.5f));
  ps->Emit(1);
  auto young = Draw();
  EXPECT_EQ(At(young, 13, 16), kRed);  // 1 unit = 8 pixels: 12..19
  EXPECT_EQ(At(young, 10, 16), kBlack);
  ps->Simulate(0.9f);
  auto old = Draw();
  EXPECT_EQ(At(old, 13, 16), kBlack);  // shrunk to 0.55 units
  Color32 c = At(old, 16, 16);
  // At 0.9 of life the gradient's red is down to 0.1, and 0.1 * 255 is about 26.
  EXPECT_LT(c.r, 40);  // red times nearly blue
  // The age is now 1.1 s, past the 1 s lifetime, so nothing is drawn.
  ps->Simulate(0.2f);
  EXPECT_EQ(At(Draw(), 16, 16), kBlack);
}

TEST_F(ParticleDraw, TextureSheetAndTrails) {
  auto sheet = Solid(2, 1, Color::red());
  // One texel per frame: the left is red, the right is blue. Apply must follow SetPixel for the
  // change to be drawn.
  sheet->SetPixel(1, 0, Color::blue());
  sheet->Apply();
  ParticleSystem* ps = MakeSystem();
  ps->material()->SetMainTexture(sheet);
  ps->main.startLifetime = 1.0f;
  ps->textureSheetAnimation.enabled = true;
  ps->textureSheetAnimation.numTilesX = 2;
  ps->Emit(1);
  EXPECT_EQ(At(Draw(), 16, 16), kRed);  // frame 0 at the start of life
  // 0.6 of life over two frames is 1.2, so frame 1 shows.
  ps->Simulate(0.6f);
  EXPECT_EQ(At(Draw(), 16, 16), kBlue);
  // Otherwise this quad would stay in the middle of the pictures drawn below.
  Object::DestroyImmediate(ps->gameObject());

  ParticleSystem* streak = MakeSystem({-1.5f, 0, 0});
  streak->main.startSize = 0.25f;
  streak->main.startSpeed = 2.0f;
  streak->transform()->SetEulerAngles({0, 0, -90});  // fly along +x
  streak->main.startColor = Color::green();
  streak->trails.enabled = true;
  streak->trails.minVertexDistance = 0.05f;
  streak->trails.widthOverTrail = 1.0f;
  streak->Emit(1);
  for (int i = 0; i < 50; ++i) streak->Simulate(0.02f);  // now at x = 0.5
  auto img = Draw();
  // x = 0.5 is pixel 16 + 0.5 * 8 = 20.
  EXPECT_EQ(At(img, 20, 16), kGreen);  // the particle
  EXPECT_EQ(At(img, 10, 16), kGreen);  // its trail, a unit behind
  streak->trails.enabled = false;
  // The particle is still there, so the green at pixel 10 came from the trail and not from the
  // quad.
  EXPECT_EQ(At(Draw(), 10, 16), kBlack);
}

TEST_F(ParticleDraw, ZeroParticlesAndSortingOrder) {
  ParticleSystem* ps = MakeSystem();
  ps->main.maxParticles = 0;
  ps->Emit(5);
  EXPECT_EQ(At(Draw(), 16, 16), kBlack);
  ps->main.maxParticles = 10;
  ps->main.startColor = Color::red();
  ps->Emit(1);
  AddSprite(Solid(8, 8, Color::blue()), {0, 0, 0});
  // Both cover the same pixels with equal sorting order, and the sprite ends up in front. Raising
  // sortingOrder on the system is enough to turn that round.
  EXPECT_EQ(At(Draw(), 16, 16), kBlue);
  ps->sortingOrder = 2;
  EXPECT_EQ(At(Draw(), 16, 16), kRed);
}

}  // namespace
}  // namespace engine
