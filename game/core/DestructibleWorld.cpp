/*
 * Keeps one registry of restorable terrain, reached through a file-wide handle. Adding a piece
 * creates the registry when there is none. A registry created here also listens for the clearing
 * of the world and then restores its listed pieces.
 */
#include "game/core/DestructibleWorld.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "game/core/ActionManager.h"

namespace game {

namespace {
engine::Ref<DestructibleWorld> gInstance;
}  // namespace

DestructibleWorld::DestructibleWorld() = default;
DestructibleWorld::DestructibleWorld(const DestructibleWorld& other) = default;
DestructibleWorld& DestructibleWorld::operator=(const DestructibleWorld& other) = default;
DestructibleWorld::~DestructibleWorld() = default;

// Null until a registry exists; asking for it does not create one.
DestructibleWorld* DestructibleWorld::Instance() { return gInstance.get(); }

void DestructibleWorld::Reflect(engine::ComponentType& t) {
  t.Op("ResetTerrain", &DestructibleWorld::ResetTerrain);
}

// A registry the scene places itself takes the place only when it is free; the scene
// binds its clearing listener.
void DestructibleWorld::Awake() {
  if (!gInstance) gInstance = this;
}

void DestructibleWorld::TryInitializeWorld() {
  if (gInstance) return;
  auto* go = engine::GameObject::Create("DestructibleWorld");
  DestructibleWorld* world = go->AddComponent<DestructibleWorld>();
  gInstance = world;
  if (ActionManager* registry = ActionManager::Instance()) {
    // The listener keeps a handle, not a bare pointer, so a clear that comes after this registry
    // is gone does nothing.
    engine::Ref<DestructibleWorld> handle = world;
    registry->onWorldCleared.AddListener([handle] {
      if (handle) handle->ResetTerrain();
    });
  }
}

void DestructibleWorld::TryAddDestructibleTerrain(IRestorableTerrain* terrain) {
  if (engine::IsNull(terrain)) return;
  if (!gInstance) TryInitializeWorld();
  auto& list = gInstance->destructibleTerrains;
  engine::Ref<IRestorableTerrain> key = terrain;
  // A piece that registers twice is listed once, and so restored once per clear.
  if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}

void DestructibleWorld::ResetTerrain() {
  auto pieces = destructibleTerrains;  // a restore may add or drop pieces
  for (auto& piece : pieces)
    if (piece) piece->Restore();
}

}  // namespace game
