#pragma once
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/core/ActionManager.h"
#include "game/core/GlobalVars.h"
#include "game/scene/SpawnManager.h"
#include "game/tools/CameraMovement.h"

namespace bench {

// The part of a sandbox that spawning needs: the main camera with its controller, the
// scene services, a floor `floorWidth` wide and the spawner, which is returned.
inline game::SpawnManager* BuildSpawningScene(float floorWidth) {
  auto* camera = engine::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 6, -10});
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<game::CameraMovement>();
  auto* scene = engine::GameObject::Create("Scene");
  scene->AddComponent<game::GlobalVars>();
  scene->AddComponent<game::ActionManager>();
  auto* floor = engine::GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({floorWidth, 1});
  return scene->AddComponent<game::SpawnManager>();
}

}  // namespace bench
