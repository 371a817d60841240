// Saving and restoring contraptions: 1,000 catalogue crates saved as one contraption
// and rebuilt from its text, against bare JSON parsing and dumping of the same text; and
// the rebuild of 3,000 crates saved stacked at one point, with the physics after it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/BenchScene.h"
#include "content/catalogue/Catalogue.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/ContraptionData.h"
#include "game/core/GlobalVars.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/scene/StaggeredJoin.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/SelectingManager.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// Game time stepped after the rebuild before the first figure is taken.
constexpr double kFirstSteps = 1.0;
constexpr int kMaxFramesToJoin = 2000;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Scene {
  game::SpawnManager* spawner = nullptr;
  game::ContraptionManager* writer = nullptr;
};

Scene BuildScene() {
  Scene out;
  out.spawner = bench::BuildSpawningScene(400);
  out.writer = out.spawner->gameObject()->AddComponent<game::ContraptionManager>();
  auto* lens = GameObject::Create("Picture Camera");
  out.writer->screenshotCamera = lens->AddComponent<Camera>();
  lens->SetActive(false);
  return out;
}

// Crates spawned as a drag spawns them, on a grid or all at one point.
std::vector<game::PhysicalBehaviour*> SpawnCrates(game::SpawnManager& spawner, int count, bool stacked) {
  std::vector<game::PhysicalBehaviour*> crates;
  spawner.Select(game::ItemCatalogue::Find(content::kWoodenCrateId));
  auto& created = game::ActionManager::Instance()->createdObjects;
  for (int i = 0; i < count; ++i) {
    spawner.Spawn();
    Transform* at = created.back()->transform();
    if (!stacked) at->SetPosition({(i % 50 - 25) * 1.2f, 1.0f + (i / 50) * 1.2f, 0});
    crates.push_back(at->GetComponent<game::PhysicalBehaviour>());
  }
  return crates;
}

std::string SaveText(game::ContraptionManager& writer, const std::vector<game::PhysicalBehaviour*>& crates) {
  game::SelectingManager::selectedObjects.assign(crates.begin(), crates.end());
  game::ContraptionData data;
  Vec3 centre;
  if (!writer.SaveContraption("Bench", data, centre, true, false)) return {};
  return data.ToJson();
}

size_t Restore(game::SpawnManager& spawner, const std::string& text) {
  auto data = game::ContraptionData::FromJson(text);
  if (!data) return 0;
  spawner.SelectContraption(*data);
  std::vector<game::PhysicalBehaviour*> spawned;
  spawner.SpawnContraption(spawned, Vec2{0, 20});
  return spawned.size();
}

void BM_SaveAndRestore1000Objects(benchmark::State& state) {
  ScreenInfo::SetSizeOverride(800, 600);
  content::RegisterCatalogue();
  double saveMs = 0, restoreMs = 0, jsonMs = 0;
  for (auto _ : state) {
    TestEngine engine;
    Scene scene = BuildScene();
    engine.StepFrame();
    std::vector<game::PhysicalBehaviour*> crates = SpawnCrates(*scene.spawner, 1000, false);
    engine.StepFrame();

    auto start = Clock::now();
    std::string text = SaveText(*scene.writer, crates);
    saveMs += MsSince(start);

    start = Clock::now();
    size_t restored = Restore(*scene.spawner, text);
    restoreMs += MsSince(start);
    if (restored != 1000) state.SkipWithError("the contraption did not come back whole");

    start = Clock::now();
    std::string again = nlohmann::ordered_json::parse(text).dump();
    jsonMs += MsSince(start);
    benchmark::DoNotOptimize(again);
  }
  double runs = static_cast<double>(state.iterations());
  state.counters["save_ms"] = saveMs / runs;
  state.counters["restore_ms"] = restoreMs / runs;
  state.counters["json_ms"] = jsonMs / runs;
  state.counters["ratio_vs_json"] = (saveMs + restoreMs) / jsonMs;
  ScreenInfo::ClearSizeOverride();
}
BENCHMARK(BM_SaveAndRestore1000Objects)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every crate saved at one point: the rebuild (`restore_ms`), the rebuild with the first
// second of physics after it (`first_second_ms`) and with the steps until the whole pile
// has joined the world (`joined_ms`; the settling heap's own physics dominates it).
void BM_RestoreStackedObjects(benchmark::State& state) {
  ScreenInfo::SetSizeOverride(800, 600);
  content::RegisterCatalogue();
  const int count = static_cast<int>(state.range(0));
  double restoreMs = 0, firstMs = 0, totalMs = 0;
  for (auto _ : state) {
    TestEngine engine;
    Scene scene = BuildScene();
    engine.StepFrame();
    std::vector<game::PhysicalBehaviour*> crates = SpawnCrates(*scene.spawner, count, true);
    std::string text = SaveText(*scene.writer, crates);
    for (game::PhysicalBehaviour* crate : crates) Object::DestroyImmediate(crate->gameObject());

    auto start = Clock::now();
    size_t restored = Restore(*scene.spawner, text);
    restoreMs += MsSince(start);
    if (restored != static_cast<size_t>(count)) state.SkipWithError("the contraption did not come back whole");
    engine.StepSeconds(kFirstSteps);
    firstMs += MsSince(start);
    // Then until the whole pile has joined the world.
    auto* joiner = scene.spawner->GetComponent<game::StaggeredJoin>();
    for (int frame = 0; frame < kMaxFramesToJoin && joiner && joiner->pending() > 0; ++frame) engine.StepFrame();
    if (joiner && joiner->pending() > 0) state.SkipWithError("the pile did not join the world");
    totalMs += MsSince(start);
  }
  double runs = static_cast<double>(state.iterations());
  state.counters["restore_ms"] = restoreMs / runs;
  state.counters["first_second_ms"] = firstMs / runs;
  state.counters["joined_ms"] = totalMs / runs;
  ScreenInfo::ClearSizeOverride();
}
BENCHMARK(BM_RestoreStackedObjects)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
