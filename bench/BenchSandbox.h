#pragma once
#include "bench/BenchScene.h"
#include "engine/object/GameObject.h"
#include "game/shell/AdvertisementManager.h"

// The scene services a spawner needs and a floor `width` wide, without the interface; the
// advertisement service counts the spawns, as in the sandbox.
inline game::SpawnManager* BuildBenchSandbox(float width) {
  engine::GameObject::Create("Ads")->AddComponent<game::AdvertisementManager>();
  return bench::BuildSpawningScene(width);
}
