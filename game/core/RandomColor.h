#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class DestructionBehaviour;

// An item whose copies come in colours: one of the template's colours, picked at
// creation, tints its sprites and the pieces it breaks into.
class RandomColor : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteRendererArray;
  std::vector<engine::Color> colors;
  engine::Ref<DestructionBehaviour> destructionBehaviour;

  void Awake() override;
};

}  // namespace game

#include "game/core/DestructionBehaviour.h"
