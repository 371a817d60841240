// Each boss fight in its busiest phase: the map loaded as the menu loads it, the fight
// started through its own entries, the boss brought into its second phase with props
// around it to go for, then 600 headless frames drawn and timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "content/Content.h"
#include "content/catalogue/BossItems.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/Explosives.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/testing/TestEngine.h"
#include "game/bosses/HalloweenBoss.h"
#include "game/bosses/HalloweenMainTotem.h"
#include "game/bosses/MoonBoss.h"
#include "game/bosses/MoonBossSled.h"
#include "game/bosses/ShadowKeeperBoss.h"
#include "game/core/HitParticle.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"

using namespace engine;

namespace {

constexpr int kFrames = 600;

// The first T the lookup yields, or null when there is none, which the fights below report as a
// second phase not reached.
template <typename T>
T* One() {
  auto all = FindObjectsOfType<T>(true);
  return all.empty() ? nullptr : all.front();
}

GameObject* Named(const std::string& name) {
  for (auto* t : FindObjectsOfType<Transform>(true))
    if (t->gameObject()->name == name) return t->gameObject();
  return nullptr;
}

// Damage goes in through the part's own hit event. A null part or one without HitParticle is
// passed over, so the loops need not check what Named finds.
void Hit(GameObject* part, int damage) {
  if (auto* reaction = part ? part->GetComponent<game::HitParticle>() : nullptr) reaction->onHit.Invoke(damage);
}

// Crates stand 1.5 apart with both ends included: from -12 to 12 that makes 17.
void Props(float fromX, float toX, float y) {
  for (float x = fromX; x <= toX; x += 1.5f) content::PlaceItem(content::kWoodenCrateId, {x, y, 0});
}

// Takes 2.6 simulated seconds whether or not the item could be used: 0.1 between placing and
// Interact, then 2.5 for what it sets off.
void Activate(int32_t itemId, Vec2 at, TestEngine& engine) {
  GameObject* item = content::PlaceItem(itemId, {at.x, at.y, 0});
  engine.StepSeconds(0.1);
  if (auto* use = item ? item->GetComponent<game::Interactable>() : nullptr) use->Interact();
  engine.StepSeconds(2.5);
}

bool HalloweenSecondPhase(TestEngine& engine) {
  auto* totem = One<game::HalloweenMainTotem>();
  if (!totem) return false;
  for (int i = 1; i <= 5; ++i) totem->CollectSoul(Named("Totem Soul " + std::to_string(i)));
  // The boss is looked up only after this wait, once the collected souls have had time to take
  // effect.
  engine.StepSeconds(18);
  auto* boss = One<game::HalloweenBoss>();
  // At most 200 hits over 10 simulated seconds, so a fight that never turns ends in false rather
  // than an endless loop. Stepping between hits lets the game act on each before the flag is read
  // again.
  for (int i = 0; boss && i < 200 && !boss->isSecondPhase; ++i) {
    Hit(Named("Skull"), 120);
    engine.StepSeconds(0.05);
  }
  engine.StepSeconds(6);
  Props(-12, 12, 1);
  return boss && boss->isSecondPhase;
}

bool MoonSecondPhase(TestEngine& engine) {
  Activate(content::kMoonSummoningChargeId, {Named("Summoning Zone")->transform()->position().x, 2}, engine);
  engine.StepSeconds(11);
  auto* boss = One<game::MoonBoss>();
  // Each sled takes up to 20 hits, one simulated second at most, before the body is hit at all.
  for (auto* sled : FindObjectsOfType<game::MoonBossSled>())
    for (int i = 0; i < 20 && !sled->isDead; ++i) {
      Hit(sled->gameObject(), 150);
      engine.StepSeconds(0.05);
    }
  for (int i = 0; boss && i < 200 && !boss->isSecondPhase; ++i) {
    Hit(Named("Moon Body"), 150);
    engine.StepSeconds(0.05);
  }
  engine.StepSeconds(4.5);
  Props(6, 30, 4);
  return boss && boss->isSecondPhase;
}

bool ShadowKeeperSecondPhase(TestEngine& engine) {
  engine.StepSeconds(5);
  auto* boss = One<game::ShadowKeeperBoss>();
  // Either flag stops the bombs, but only isSecondPhase counts as success; the 4 seconds after the
  // loop give a paused change time to complete.
  for (int i = 0; boss && i < 4 && !boss->isSecondPhase && !boss->isSecondPhasePaused; ++i)
    Activate(content::kBombId, {0.5f, 1.5f}, engine);
  engine.StepSeconds(4);
  Props(-6, 6, 1);
  return boss && boss->isSecondPhase;
}

void RunFight(benchmark::State& state, const char* scene, const std::function<bool(TestEngine&)>& toSecondPhase) {
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // Scoped to end before timing resumes, so tearing the engine down is not counted.
      TestEngine engine;
      WindowOptions options;
      options.headless = true;
      if (!Graphics::Init(options).ok()) {
        state.SkipWithError("no headless graphics");
        return;
      }
      Graphics::SetResolution(1280, 720);
      // Set before the scene loads: a first-start pop-up stops time, and the fight would stand
      // still.
      for (const char* key : {"Tutorial#0", "Tutorial#1", "Tutorial#2"}) Prefs::SetInt(key, 1);
      content::RegisterContent();
      SceneManager::LoadScene(scene);
      engine.StepSeconds(1);
      if (!toSecondPhase(engine)) {
        state.SkipWithError("the fight did not reach its second phase");
        return;
      }
      // Attached only after the set-up, so that just the measured frames go through this drawing
      // hook.
      Graphics::AttachToFrameLoop();
      auto start = std::chrono::steady_clock::now();
      state.ResumeTiming();
      engine.StepFrames(kFrames);
      state.PauseTiming();
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      Graphics::DetachFromFrameLoop();
    }
    state.ResumeTiming();
  }
  // With one iteration, 3 seconds over 600 frames come to 5 ms.
  state.counters["ms_per_frame"] = seconds * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
}

void BM_HalloweenFightSecondPhase(benchmark::State& state) { RunFight(state, content::kHalloweenScene, HalloweenSecondPhase); }
void BM_MoonFightSecondPhase(benchmark::State& state) { RunFight(state, content::kMoonScene, MoonSecondPhase); }
void BM_ShadowKeeperFightSecondPhase(benchmark::State& state) {
  RunFight(state, content::kShadowKeeperScene, ShadowKeeperSecondPhase);
}
// The count is fixed at one because each iteration plays through the whole set-up, many simulated
// seconds, before its measured frames.
BENCHMARK(BM_HalloweenFightSecondPhase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MoonFightSecondPhase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ShadowKeeperFightSecondPhase)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
