// One spread of a source's voltage along a chain of metal bodies joined by conductive
// cables: the breadth-first walk every enabled source makes every physics step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ElectricConductor.h"
#include "game/core/ElectricLinks.h"
#include "game/core/GlobalVars.h"
#include "game/core/PhysicalBehaviour.h"

using namespace engine;

namespace {

game::PhysicalBehaviour* Body(float x, game::MaterialType material) {
  GameObject* go = GameObject::Create("Body");
  go->transform()->SetPosition({x, 0, 0});
  go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  go->AddComponent<BoxCollider2D>();
  auto* physical = go->AddComponent<game::PhysicalBehaviour>();
  physical->materialType = material;
  return physical;
}

void BM_SpreadAlongCables(benchmark::State& state) {
  TestEngine engine;
  GameObject::Create("Scene")->AddComponent<game::GlobalVars>();
  const int count = static_cast<int>(state.range(0));
  // Far apart: only the cables carry, never contacts.
  game::PhysicalBehaviour* source = Body(0, game::MaterialType::Other);
  std::vector<game::PhysicalBehaviour*> chain;
  game::PhysicalBehaviour* previous = source;
  for (int i = 0; i < count; ++i) {
    game::PhysicalBehaviour* next = Body(3.0f * static_cast<float>(i + 1), game::MaterialType::Metal);
    // Conductivity 1 keeps the voltage above the threshold all along the chain.
    game::ElectricConductor::FromPhysical(next)->conductivity = 1.0f;
    game::ElectricLinks::Link(previous, next);
    previous = next;
  }
  for (auto _ : state) {
    game::ElectricConductor::Propagate(source->rb.get(), source, 15.0f, 2, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
  game::ElectricLinks::ResetStatics();
}
BENCHMARK(BM_SpreadAlongCables)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
