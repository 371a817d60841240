// Spawning props through the spawner and simulating them: 500 catalogue props made the
// way a player's drag makes them, then 600 headless frames of the running sandbox.
#include <benchmark/benchmark.h>

#include "BenchSandbox.h"
#include "CountingNew.h"

#include <algorithm>
#include <chrono>

#include "bench/BenchScene.h"
#include "content/catalogue/Catalogue.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/GlobalVars.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/CameraMovement.h"

using namespace engine;

namespace {

constexpr int kProps = 500;
constexpr int kFrames = 600;
constexpr int kColumns = 25;
// Wider than the largest catalogue prop, so no two start overlapping.
constexpr float kSpacing = 1.6f;

// The catalogue's props (living bodies aside), used in turn.
std::vector<game::ItemData::Ptr> Props() {
  content::RegisterCatalogue();
  std::vector<game::ItemData::Ptr> props;
  for (const auto& item : game::ItemCatalogue::Items())
    if (item->itemCategory != game::ItemCategory::Entity) props.push_back(item);
  return props;
}

// Each prop is spawned at the pointer as a drag would place it, then set on a grid so
// that the pile settles instead of exploding out of one point.
void SpawnProps(game::SpawnManager& spawner, const std::vector<game::ItemData::Ptr>& props) {
  auto& created = game::ActionManager::Instance()->createdObjects;
  for (int i = 0; i < kProps; ++i) {
    spawner.Select(props[i % props.size()]);
    spawner.Spawn();
    float x = (i % kColumns - kColumns / 2) * kSpacing;
    float y = 1.0f + (i / kColumns) * kSpacing;
    created.back()->transform()->SetPosition({x, y, 0});
  }
}

void BM_Spawn500PropsAndStep600Frames(benchmark::State& state) {
  ScreenInfo::SetSizeOverride(800, 600);
  std::vector<game::ItemData::Ptr> props = Props();
  if (props.empty()) {
    state.SkipWithError("the catalogue has no props");
    return;
  }
  double stepSeconds = 0;
  double allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TestEngine engine;
      game::SpawnManager* spawner = BuildBenchSandbox(100);
      engine.StepFrame();
      state.ResumeTiming();

      allocated += static_cast<double>(bench::AllocatedBy([&] { SpawnProps(*spawner, props); }));

      auto start = std::chrono::steady_clock::now();
      engine.StepFrames(kFrames);
      state.counters["props_alive"] = static_cast<double>(std::count_if(
          game::ActionManager::Instance()->createdObjects.begin(), game::ActionManager::Instance()->createdObjects.end(),
          [](const auto& entry) { return static_cast<bool>(entry); }));
      stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  double runs = static_cast<double>(state.iterations());
  double msPerFrame = stepSeconds * 1000.0 / (runs * kFrames);
  state.counters["ms_per_frame_per_100_objects"] = msPerFrame / (kProps / 100.0);
  state.counters["bytes_per_object"] = allocated / (runs * kProps);
  state.counters["ms_per_frame"] = msPerFrame;
  ScreenInfo::ClearSizeOverride();
}
BENCHMARK(BM_Spawn500PropsAndStep600Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
