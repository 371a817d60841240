// Cost of the physics layer: the same world stepped through our components and directly
// on Box2D, in one run. The world: a floor, 50 chains of 14 hinged boxes hanging from
// world pins, and 500 loose boxes stacked in a block, stepped 600 times at 50 Hz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
constexpr int kChains = 50, kLinks = 14, kColumns = 25, kRows = 20, kSteps = 600;
constexpr float kDt = 0.02f;
constexpr Vec2 kLink{1.0f, 0.25f}, kLoose{0.5f, 0.5f}, kFloor{800.0f, 1.0f};
// Our bodies keep their set mass of 1 and Box2D's default angular damping is 0: the raw
// world matches both so the two simulate the same motion.
constexpr float kAngularDrag = 0.05f;

Vec2 PinOf(int chain) { return {-375.0f + 15.0f * static_cast<float>(chain), 20.0f}; }
Vec2 LinkCentre(int chain, int link) { return PinOf(chain) + Vec2{(static_cast<float>(link) + 0.5f) * kLink.x, 0}; }
Vec2 LooseCentre(int col, int row) {
  return {-7.0f + 0.55f * static_cast<float>(col), 0.3f + 0.55f * static_cast<float>(row)};
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---- through our layer ----

GameObject* OurBox(Vec2 at, Vec2 size, bool dynamic) {
  GameObject* go = GameObject::Create("box");
  go->transform()->SetPosition(at);
  if (dynamic) go->AddComponent<Rigidbody2D>()->SetAngularDrag(kAngularDrag);
  go->AddComponent<BoxCollider2D>()->SetSize(size);
  return go;
}

void BuildOurs() {
  OurBox({0, -0.5f}, kFloor, false);
  for (int c = 0; c < kChains; ++c) {
    Rigidbody2D* previous = nullptr;
    for (int l = 0; l < kLinks; ++l) {
      GameObject* link = OurBox(LinkCentre(c, l), kLink, true);
      auto* hinge = link->AddComponent<HingeJoint2D>();
      hinge->SetAnchor({-0.5f * kLink.x, 0});
      hinge->SetConnectedBody(previous);
      previous = link->GetComponent<Rigidbody2D>();
    }
  }
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row) OurBox(LooseCentre(col, row), kLoose, true);
}

double RunOurs() {
  TestEngine engine;
  Physics2D::ResetSettings();
  Time::SetFixedDeltaTime(kDt);
  BuildOurs();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) engine.StepFrame(kDt);
  return Seconds(std::chrono::steady_clock::now() - start);
}

// ---- straight on Box2D ----

b2Body* RawBox(b2World& world, Vec2 at, Vec2 size, bool dynamic) {
  b2BodyDef def;
  def.type = dynamic ? b2_dynamicBody : b2_staticBody;
  def.position = {at.x, at.y};
  def.angularDamping = dynamic ? kAngularDrag : 0.0f;
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = 1.0f / (size.x * size.y);  // mass 1, as our bodies have
  fd.friction = 0.4f;
  body->CreateFixture(&fd);
  return body;
}

double RunRaw() {
  b2World world({0.0f, -9.81f});
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  RawBox(world, {0, -0.5f}, kFloor, false);
  for (int c = 0; c < kChains; ++c) {
    b2Body* previous = ground;
    for (int l = 0; l < kLinks; ++l) {
      b2Body* link = RawBox(world, LinkCentre(c, l), kLink, true);
      Vec2 pin = LinkCentre(c, l) - Vec2{0.5f * kLink.x, 0};
      b2RevoluteJointDef jd;
      jd.Initialize(previous, link, {pin.x, pin.y});
      world.CreateJoint(&jd);
      previous = link;
    }
  }
  for (int col = 0; col < kColumns; ++col)
    for (int row = 0; row < kRows; ++row) RawBox(world, LooseCentre(col, row), kLoose, true);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) world.Step(kDt, 8, 3);
  return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_PhysicsWorld600Steps(benchmark::State& state) {
  // The best of several alternating runs of each: other load on the machine only ever
  // adds time, so the minimum is the fairest figure for both.
  double ours = 1e30, raw = 1e30;
  for (auto _ : state) {
    raw = std::min(raw, RunRaw());
    double t = RunOurs();
    ours = std::min(ours, t);
    state.SetIterationTime(t);
  }
  state.counters["ours_ms"] = 1000.0 * ours;
  state.counters["box2d_ms"] = 1000.0 * raw;
  state.counters["ratio_vs_box2d"] = raw > 0.0 ? ours / raw : 0.0;
}
BENCHMARK(BM_PhysicsWorld600Steps)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
