// Liquids flowing: 20 catalogue tanks holding 2,000 portions between them, joined in pairs
// by pipes, one of each pair pushing into the other, for 600 headless frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/GlobalVars.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/items/devices/LiquidPipeBehaviour.h"
#include "game/items/devices/LiquidSource.h"

using namespace engine;

namespace {

// Builds a floor and a row of tanks, fills them from one liquid model, joins neighbours with pipes
// and times the frames that follow. The order of the setup matters: filling needs the model, and
// joining needs the finished tanks and their main sources. All of it happens with the timer
// paused, and portion counts are taken just before and just after the timed frames.
constexpr int kContainers = 20;
constexpr int kPortionsEach = 100;
constexpr int kFrames = 600;
constexpr float kSpacing = 2.5f;
// Small portions, so that a hundred fit a tank without overlapping at the start.
constexpr float kPortionScale = 0.9f;
constexpr float kCapacity = 5000.0f;

void BuildScene() {
  auto* scene = GameObject::Create("Scene");
  scene->AddComponent<game::GlobalVars>();
  scene->AddComponent<game::ActionManager>();
  auto* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({200, 1});
}

game::LiquidContainer* FilledTank(int index, const game::LiquidBehaviour* liquid) {
  // Tanks stand from x = -25 for index 0 to 22.5 for index 19, far enough apart that their portion
  // grids, 1.26 from first to last column, stay clear of each other.
  Vec3 at{(index - kContainers / 2) * kSpacing, 1.2f, 0};
  GameObject* tank = Instantiate("Liquid Tank", at, Quaternion::identity());
  tank->SetActive(true);
  auto* container = tank->GetComponent<game::LiquidContainer>();
  container->capacity = kCapacity;
  container->mainSource->capacity = kCapacity;
  for (int i = 0; i < kPortionsEach; ++i) {
    game::LiquidBehaviour* portion = container->InsertLiquid(liquid, nullptr);
    // In a grid inside the tank, full size at once.
    float x = ((i % 10) - 4.5f) * 0.14f, y = -0.6f + (i / 10) * 0.14f;
    // i % 10 picks the column and i / 10 the row: portion 0 lies at (-0.63, -0.6) from the tank's
    // position and portion 99 at (0.63, 0.66).
    portion->transform()->SetPosition(at + Vec3{x, y, 0});
    portion->startScale = portion->transform()->localScale();
    portion->isInitialized = true;
  }
  // The source's units are set by hand to agree with the portions placed above: 100 portions of
  // scale 0.9 give 90 times growthDivider.
  container->mainSource->fluidUnits = kPortionsEach * kPortionScale * static_cast<float>(container->growthDivider);
  return container;
}

// Only `from` lists the pipe and is set to push; `to` just lends its main source as the far end.
void Join(game::LiquidContainer& from, game::LiquidContainer& to) {
  auto* pipe = GameObject::Create("Pipe")->AddComponent<game::LiquidPipeBehaviour>();
  pipe->connectedContainer = &from;
  pipe->connectedSource = to.mainSource;
  pipe->isConnected = true;
  from.connectedPipes.push_back(pipe);
  from.SetPush(true);
}

void BM_LiquidsFlowBetween20Containers(benchmark::State& state) {
  ScreenInfo::SetSizeOverride(800, 600);
  content::RegisterCatalogue();
  double stepSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TestEngine engine;
      BuildScene();
      GameObject* model = Instantiate(Templates::Get("Liquid Water"));
      auto* liquid = model->GetComponent<game::LiquidBehaviour>();
      // Has to be set before the tanks are filled, as InsertLiquid is handed this same model for
      // every portion.
      liquid->insertedLiquidScale = kPortionScale;
      std::vector<game::LiquidContainer*> tanks;
      for (int i = 0; i < kContainers; ++i) tanks.push_back(FilledTank(i, liquid));
      // Steps by two for the pairs 0-1, 2-3 and so on to 18-19, ten pipes in all. Testing i + 1
      // would leave an odd last tank unjoined instead of reading past the end.
      for (int i = 0; i + 1 < kContainers; i += 2) Join(*tanks[i], *tanks[i + 1]);
      engine.StepFrame();
      state.counters["portions"] = static_cast<double>(game::LiquidBehaviour::ActiveCount);
      state.ResumeTiming();

      auto start = std::chrono::steady_clock::now();
      engine.StepFrames(kFrames);
      stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // Read while the engine is still in scope; each iteration overwrites the counter, so the
      // last one's figure is reported.
      state.counters["portions_after"] = static_cast<double>(game::LiquidBehaviour::ActiveCount);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["ms_per_frame"] = stepSeconds * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
  ScreenInfo::ClearSizeOverride();
}
BENCHMARK(BM_LiquidsFlowBetween20Containers)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
