// Costs of the object model: component lookup, template instantiation and routines.
#include <benchmark/benchmark.h>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Times three costs of the object model on small behaviours made for the purpose: finding a
// component among others, instantiating a registered template tree, and resuming many endless
// routines each frame. Each benchmark makes its engine before it creates objects.
class Part : public Behaviour {
 public:
  float health = 100.0f;
  Ref<Transform> neighbour;
};
class Marker : public Behaviour {};

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  Routine Loop() {
    for (;;) {
      ++ticks;
      // Hands control back until the next frame; without it the endless loop would never return to
      // the engine.
      co_await wait::NextFrame();
    }
  }
};

// The object holds two Markers, added before the Part, so the lookup is not made on an object with
// a single behaviour.
void BM_GetComponent(benchmark::State& state) {
  TestEngine engine;
  GameObject* go = GameObject::Create("g");
  go->AddComponent<Marker>();
  go->AddComponent<Marker>();
  go->AddComponent<Part>();
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Part>());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetComponent);

// A template of 20 objects (a root and 19 children, each with two behaviours and a
// reference into the tree), instantiated 1,000 times per iteration.
void BM_Instantiate1000Templates(benchmark::State& state) {
  TestEngine engine;
  Templates::Register("body", [](GameObject& root) {
    Transform* previous = root.transform();
    root.AddComponent<Part>();
    for (int i = 0; i < 19; ++i) {
      GameObject* child = GameObject::Create("part", root.transform());
      child->AddComponent<Marker>();
      // Points each part at the object before it, the first at the root, so the template holds 19
      // references between its own objects.
      child->AddComponent<Part>()->neighbour = previous;
      previous = child->transform();
    }
  });
  GameObject* t = Templates::Get("body");
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) Instantiate(t, Vec3{static_cast<float>(i), 0, 0}, Quaternion::identity());
    state.PauseTiming();
    // Clears the instances while the timer is paused, so destruction is not counted and they do
    // not pile up from one iteration to the next.
    Runtime::Get().DestroySceneObjects(SceneManager::GetActiveScene().handle);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["objects_per_template"] = 20;
}
BENCHMARK(BM_Instantiate1000Templates)->Unit(benchmark::kMillisecond);

void BM_10000RoutinesPerFrame(benchmark::State& state) {
  TestEngine engine;
  for (int i = 0; i < 100; ++i) {
    auto* t = GameObject::Create("ticker")->AddComponent<Ticker>();
    // 100 objects with 100 routines each make the 10,000; the routines of one object share its
    // tick count.
    for (int j = 0; j < 100; ++j) t->StartCoroutine(t->Loop());
  }
  for (auto _ : state) engine.StepFrame();
  state.SetItemsProcessed(state.iterations() * 10000);
  state.counters["routines"] = static_cast<double>(Runtime::Get().liveRoutineCount());
}
BENCHMARK(BM_10000RoutinesPerFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
