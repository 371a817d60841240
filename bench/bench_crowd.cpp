// A crowded sandbox: N catalogue humans standing and M catalogue props settled on the
// floor of the sandbox world, stepped headless for 600 frames. The same bodies, fixtures
// and joints are then stepped by a bare Box2D world in the same run, as the floor.
#include <benchmark/benchmark.h>

#include "CountingNew.h"
#include "RawWorldCopy.h"

#include <chrono>
#include <cmath>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/SandboxScene.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"

using namespace engine;

namespace {

constexpr int kFrames = 600;
constexpr double kSettleSeconds = 4.0;
constexpr float kHumanSpacing = 2.5f;
constexpr int kPropColumns = 100;
// Wider than the largest catalogue prop, so no two start overlapping.
constexpr float kPropSpacing = 1.6f;

double SecondsOf(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The catalogue's plain props, used in turn.
std::vector<game::ItemData::Ptr> Props() {
  std::vector<game::ItemData::Ptr> props;
  for (const auto& item : game::ItemCatalogue::Items())
    if (item->itemCategory == game::ItemCategory::Prop) props.push_back(item);
  return props;
}

void SpawnAt(game::SpawnManager& spawner, const game::ItemData::Ptr& item, Vec2 at) {
  spawner.Select(item);
  spawner.Spawn();
  auto& created = game::ActionManager::Instance()->createdObjects;
  if (!created.empty() && created.back()) created.back()->transform()->SetPosition({at.x, at.y, 0});
}

// Humans stand in a row left of the middle, props lie in a low grid to its right.
void SpawnHumans(game::SpawnManager& spawner, int count) {
  auto human = game::ItemCatalogue::Find(content::kHumanId);
  for (int i = 0; i < count; ++i) SpawnAt(spawner, human, {-5.0f - static_cast<float>(i) * kHumanSpacing, 1.6f});
}

void SpawnProps(game::SpawnManager& spawner, const std::vector<game::ItemData::Ptr>& props, int count) {
  for (int i = 0; i < count; ++i) {
    float x = 5.0f + static_cast<float>(i % kPropColumns) * kPropSpacing;
    float y = 1.0f + static_cast<float>(i / kPropColumns) * kPropSpacing;
    SpawnAt(spawner, props[static_cast<size_t>(i) % props.size()], {x, y});
  }
}

struct Figures {
  double ours = 0;      // seconds for the frames
  double raw = 0;       // seconds for the same physics steps on bare Box2D
  double perHuman = 0;  // bytes allocated by spawning one human
  double perFrame = 0;  // bytes allocated by one settled frame
};

int StepsIn(double seconds) { return static_cast<int>(std::lround(seconds / Time::fixedDeltaTime())); }

// The bare copy is taken once the spawned bodies, fixtures and joints are in the world,
// and settles as long as the sandbox does before its frames are timed. It is stepped
// before the sandbox's frames: its filter asks the engine about colliders that the
// game's own frames may destroy.
double RunRaw() {
  bench::RawWorldCopy raw(PhysicsWorld::Get());
  auto step = [&] { raw.Step(Time::fixedDeltaTime(), Physics2D::velocityIterations, Physics2D::positionIterations); };
  for (int i = StepsIn(kSettleSeconds); i > 0; --i) step();
  auto start = std::chrono::steady_clock::now();
  for (int i = StepsIn(kFrames * TestEngine::kFrame); i > 0; --i) step();
  return SecondsOf(std::chrono::steady_clock::now() - start);
}

Figures RunCrowd(int humans, int props) {
  Figures f;
  TestEngine engine;
  if (!SceneManager::LoadScene(content::kSandboxScene)) return f;
  engine.StepFrame();
  game::SpawnManager* spawner = game::SpawnManager::Instance;
  size_t humanBytes = bench::AllocatedBy([&] { SpawnHumans(*spawner, humans); });
  if (humans > 0) f.perHuman = static_cast<double>(humanBytes) / humans;
  SpawnProps(*spawner, Props(), props);
  engine.StepFrames(2);  // one physics step at least: fixtures and joints are built in it
  f.raw = RunRaw();
  engine.StepSeconds(kSettleSeconds);

  auto start = std::chrono::steady_clock::now();
  engine.StepFrames(kFrames - 1);
  f.ours = SecondsOf(std::chrono::steady_clock::now() - start);
  f.perFrame = static_cast<double>(bench::AllocatedBy([&] { engine.StepFrame(); }));
  f.ours += f.ours / (kFrames - 1);  // the counted frame, at the mean cost
  return f;
}

void BM_Crowd(benchmark::State& state) {
  ScreenInfo::SetSizeOverride(1280, 720);
  content::RegisterCatalogue();
  content::RegisterSandboxScene();
  int humans = static_cast<int>(state.range(0));
  int props = static_cast<int>(state.range(1));
  Figures best{1e30, 1e30, 0, 0};
  for (auto _ : state) {
    Figures f = RunCrowd(humans, props);
    if (f.ours <= 0) {
      state.SkipWithError("the sandbox scene did not load");
      break;
    }
    state.SetIterationTime(f.ours);
    // Other load on the machine only ever adds time: the minimum is the fairest figure.
    best.ours = std::min(best.ours, f.ours);
    best.raw = std::min(best.raw, f.raw);
    best.perHuman = f.perHuman;
    best.perFrame = f.perFrame;
  }
  state.counters["ms_per_frame"] = best.ours * 1000.0 / kFrames;
  state.counters["box2d_ms_per_frame"] = best.raw * 1000.0 / kFrames;
  state.counters["ratio_vs_box2d"] = best.raw > 0 ? best.ours / best.raw : 0.0;
  if (humans > 0) state.counters["bytes_per_human"] = best.perHuman;
  state.counters["bytes_per_frame"] = best.perFrame;
  ScreenInfo::ClearSizeOverride();
}
BENCHMARK(BM_Crowd)
    ->ArgNames({"humans", "props"})
    ->Args({0, 500})
    ->Args({100, 0})
    ->Args({100, 500})
    ->Args({200, 1000})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
