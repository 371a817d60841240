#include "SandboxFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/tools/CameraMovement.h"

namespace game::testing {

void SandboxFixture::SetUp() {
  camera = engine::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 0, -10});
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<CameraMovement>();

  sceneRoot = engine::GameObject::Create("Scene");
  globalVars = sceneRoot->AddComponent<GlobalVars>();
  globalVars->effectsMixerGroup = engine::AudioEngine::mixer().effects();
  actionManager = sceneRoot->AddComponent<ActionManager>();

  floor = engine::GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});

  AddServices();
}

void SandboxFixture::AddServices() {}

PhysicalBehaviour* SandboxFixture::SpawnProp(engine::Vec2 at, MaterialType material, engine::Vec2 size,
                                             const std::string& name) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetPosition({at.x, at.y, 0});
  go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  // Added last: its creation step caches the body and the other companions.
  auto* physical = go->AddComponent<PhysicalBehaviour>();
  physical->materialType = material;
  return physical;
}

}  // namespace game::testing
