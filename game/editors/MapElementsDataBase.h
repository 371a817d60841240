#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"

namespace game {

// One kind of map element: how the editor offers it and what a built map places.
struct MapElements {
  std::string label;
  // The kind draws its own sprite.
  bool isGenerated = false;
  std::shared_ptr<engine::Sprite> spriteToGenerate;
  engine::Ref<engine::GameObject> editablePrefab;
  engine::Ref<engine::GameObject> spawnablePrefab;
  // Colliders are triggers and the object goes to the water layer.
  bool isWater = false;
  bool isBackground = false;
  std::shared_ptr<engine::Sprite> icon;
  engine::Ref<engine::GameObject> hitParticle;
  engine::Color imageColor = engine::Color::white();
};

// The table of element kinds that a map element's `type` indexes.
struct MapElementsDataBase {
  using Ptr = std::shared_ptr<MapElementsDataBase>;
  std::vector<MapElements> elements;
};

}  // namespace game
