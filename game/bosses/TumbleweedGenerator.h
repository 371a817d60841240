#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

// Now and then rolls a tumbleweed into view from beyond the right edge; it shrinks away
// after a while.
class TumbleweedGenerator : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> objectPrefab;
  float spawnIntervalMin = 60, spawnIntervalMax = 120;
  float forceStrength = 10;
  float spawnHeight = 5;
  float destroyTime = 10;
  float shrinkDuration = 5;
  engine::Ref<engine::Camera> camera;

  engine::Vec3 GetSpawnPosition() const;
  void SpawnObject();

  void Start() override;

 private:
  engine::Routine Spawning();
  engine::Routine ShrinkAndDestroy(engine::Ref<engine::GameObject> obj);
  engine::Camera* View() const;
};

}  // namespace game
