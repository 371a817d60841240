#pragma once
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/core/ActionManager.h"
#include "game/core/GlobalVars.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/AdvertisementManager.h"
#include "game/tools/CameraMovement.h"

// The scene services a spawner needs and a floor `width` wide, without the interface.
inline game::SpawnManager* BuildBenchSandbox(float width) {
  using namespace engine;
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
  floor->AddComponent<BoxCollider2D>()->SetSize({width, 1});
  return scene->AddComponent<game::SpawnManager>();
}
