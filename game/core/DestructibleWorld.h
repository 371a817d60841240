#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "game/core/IRestorableTerrain.h"

namespace game {

// The destructible terrain pieces of a scene, put back to their first shape when the
// world is cleared.
class DestructibleWorld : public engine::Behaviour {
 public:
  std::vector<engine::Ref<IRestorableTerrain>> destructibleTerrains;

  static DestructibleWorld* Instance();

  DestructibleWorld();
  DestructibleWorld(const DestructibleWorld& other);
  DestructibleWorld& operator=(const DestructibleWorld& other);
  ~DestructibleWorld() override;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;

  static void TryInitializeWorld();
  static void TryAddDestructibleTerrain(IRestorableTerrain* terrain);
  void ResetTerrain();
};

}  // namespace game
