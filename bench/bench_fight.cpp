// Twenty catalogue humans in two teams, each with a catalogue weapon at hand, fighting in
// a headless sandbox floor for 600 frames: the cost of a frame of a brawl.
#include <benchmark/benchmark.h>

#include "BenchSandbox.h"

#include <chrono>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Blades.h"
#include "content/catalogue/Firearms.h"
#include "content/catalogue/Humans.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/CameraMovement.h"

using namespace engine;

namespace {

// Spawns humans and weapons on a bench floor with the timer paused, lets them settle for a second,
// then turns the humans berserk and times the frames that follow. No list of the spawned humans is
// kept: StartFights searches the scene for them, so it has to run after SpawnFighters. Each
// iteration builds its own engine, and the reported frame time is averaged over the iterations.
constexpr int kFighters = 20;
constexpr int kFrames = 600;
constexpr float kSpacing = 2.5f;

// Finds the new object as the last entry of createdObjects, so nothing else may be spawned between
// Spawn and the move. An empty list or a null last entry moves nothing.
void SpawnAt(game::SpawnManager& spawner, int32_t itemId, Vec2 at) {
  spawner.Select(game::ItemCatalogue::Find(itemId));
  spawner.Spawn();
  auto& created = game::ActionManager::Instance()->createdObjects;
  if (!created.empty() && created.back()) created.back()->transform()->SetPosition({at.x, at.y, 0});
}

// Red on the left, Blue on the right, each with a pistol or a knife at its feet.
void SpawnFighters(game::SpawnManager& spawner) {
  for (int i = 0; i < kFighters; ++i) {
    // Runs from -25 at i = 0 through 0 at i = 10 to 22.5 at i = 19, which puts ten humans on
    // either side of the split in StartFights.
    float x = (i - kFighters / 2) * kSpacing;
    SpawnAt(spawner, content::kHumanId, {x, 1.6f});
    SpawnAt(spawner, i % 2 ? content::kPistolId : content::kKnifeId, {x + 0.6f, 0.3f});
  }
}

int StartFights() {
  using Team = game::BerserkModBehaviour::BerserkTeams;
  int fighters = 0;
  for (auto* body : FindObjectsOfType<game::HumanoidBehaviour>()) {
    game::BerserkModBehaviour* mode = body->berserkModBehaviour.get();
    if (!mode) continue;
    // The side is read from where the body stands after settling, not from its spawn index;
    // exactly 0 counts as Blue.
    mode->SetTeam(body->transform()->position().x < 0 ? Team::Red : Team::Blue);
    mode->GoBerserk();
    ++fighters;
  }
  return fighters;
}

void BM_TwentyFightersFor600Frames(benchmark::State& state) {
  ScreenInfo::SetSizeOverride(800, 600);
  content::RegisterCatalogue();
  double stepSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TestEngine engine;
      game::SpawnManager* spawner = BuildBenchSandbox(200);
      engine.StepFrame();
      SpawnFighters(*spawner);
      engine.StepSeconds(1);
      state.counters["fighters"] = StartFights();
      state.ResumeTiming();
      auto start = std::chrono::steady_clock::now();
      engine.StepFrames(kFrames);
      // Summed apart from the benchmark's own timer, so ms_per_frame covers the stepping alone,
      // without setup or engine teardown.
      stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["ms_per_frame"] = stepSeconds * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
  ScreenInfo::ClearSizeOverride();
}
BENCHMARK(BM_TwentyFightersFor600Frames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
