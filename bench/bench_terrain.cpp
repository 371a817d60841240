// Cost of digging terrain: one hit followed by its collider rebuild on a 512 x 256 pixel
// piece sampled every 4 pixels, the shape a blast leaves in ground of a built-in map.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/items/devices/DestructibleTerrain.h"

using namespace engine;

namespace {

game::DestructibleTerrain* MakeGround() {
  auto texture = Texture2D::Create(512, 256).value();
  texture->SetPixels32(std::vector<Color32>(512 * 256, Color32(90, 60, 30, 255)));
  GameObject* go = GameObject::Create("Ground");
  go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, {0, 0, 512, 256}, {0.5f, 0.5f}, 32);
  go->AddComponent<PolygonCollider2D>();
  return go->AddComponent<game::DestructibleTerrain>();
}

void BM_DigAndRebuild(benchmark::State& state) {
  TestEngine engine;
  game::DestructibleTerrain* ground = MakeGround();
  RandomGenerator random(7);
  for (auto _ : state) {
    ground->TakeDamage({random.Range(-8.0f, 8.0f), random.Range(-4.0f, 4.0f)}, 0.6f);
    engine.StepSeconds(0.12);
    state.PauseTiming();
    if (state.iterations() % 40 == 0) ground->Restore();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DigAndRebuild)->Unit(benchmark::kMillisecond);

void BM_FullRebuild(benchmark::State& state) {
  TestEngine engine;
  game::DestructibleTerrain* ground = MakeGround();
  for (auto _ : state) ground->Restore();
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
