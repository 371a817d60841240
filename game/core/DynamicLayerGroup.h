#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// Sprites of one item drawn as a group: moving the main sprite to another sorting order
// moves the others with it, keeping their order relative to it.
class DynamicLayerGroup : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> mainSpriteRenderer;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;

  static void Reflect(engine::ComponentType& t);
  void SetLayer(int newLayer);
};

}  // namespace game
