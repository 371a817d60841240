// Spawning props through the spawner and simulating them: 500 props made the way a
// player's drag makes them, then 600 headless frames of the running sandbox.
// The counting operator new below hands out malloc'd memory, which its matching delete
// frees; GCC cannot see that pairing through the inlined standard library.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ActionManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/CameraMovement.h"

// Bytes handed out by operator new while counting is on: what spawning allocates.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<size_t> gAllocatedBytes{0};
}  // namespace

void* operator new(size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr int kProps = 500;
constexpr int kFrames = 600;
constexpr int kColumns = 25;
constexpr float kSpacing = 0.6f;

void RegisterProp() {
  Templates::Register("Bench.Crate", [](GameObject& root) {
    static std::shared_ptr<Sprite> sprite = [] {
      auto texture = *Texture2D::Create(16, 16);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, Color{0.6f, 0.4f, 0.2f, 1});
      texture->Apply();
      return Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 32);
    }();
    root.AddComponent<Rigidbody2D>();
    root.AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    root.AddComponent<SpriteRenderer>()->sprite = sprite;
    root.AddComponent<game::PhysicalBehaviour>()->materialType = game::MaterialType::Wood;
  });
}

game::SpawnManager* BuildSandbox() {
  GameObject::Create("Ads")->AddComponent<game::AdvertisementManager>();
  auto* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 6, -10});
  camera->AddComponent<Camera>();
  camera->AddComponent<game::CameraMovement>();
  auto* scene = GameObject::Create("Scene");
  scene->AddComponent<game::GlobalVars>();
  scene->AddComponent<game::ActionManager>();
  auto* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->SetSize({60, 1});
  return scene->AddComponent<game::SpawnManager>();
}

// Each prop is spawned at the pointer as a drag would place it, then set on a grid so
// that the pile settles instead of exploding out of one point.
void SpawnProps(game::SpawnManager& spawner, const game::ItemData::Ptr& item) {
  spawner.Select(item);
  auto& created = game::ActionManager::Instance()->createdObjects;
  for (int i = 0; i < kProps; ++i) {
    spawner.Spawn();
    float x = (i % kColumns - kColumns / 2) * kSpacing;
    float y = 0.5f + (i / kColumns) * kSpacing;
    created.back()->transform()->SetPosition({x, y, 0});
  }
}

void BM_Spawn500PropsAndStep600Frames(benchmark::State& state) {
  ScreenInfo::SetSizeOverride(800, 600);
  RegisterProp();
  auto item = std::make_shared<game::ItemData>();
  item->prefab = "Bench.Crate";
  item->itemName = "Crate";
  item->itemId = 1;
  double stepSeconds = 0;
  double allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TestEngine engine;
      game::SpawnManager* spawner = BuildSandbox();
      engine.StepFrame();
      state.ResumeTiming();

      gAllocatedBytes = 0;
      gCounting = true;
      SpawnProps(*spawner, item);
      gCounting = false;
      allocated += static_cast<double>(gAllocatedBytes.load());

      auto start = std::chrono::steady_clock::now();
      engine.StepFrames(kFrames);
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
