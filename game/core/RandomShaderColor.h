#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class ParameterBehaviour;

// Tints the item's sprites through their material in the colour its parameter holds;
// sprites with a mask tint only the masked part.
class RandomShaderColor : public engine::Behaviour {
 public:
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  std::vector<engine::Ref<engine::SpriteRenderer>> spritesWithMask;
  std::vector<engine::Ref<engine::SpriteRenderer>> spritesWithoutMask;
  std::string useMaskProperty = "_UseMask";
  std::string targetColorProperty = "_TargetColor";

  static void Reflect(engine::ComponentType& t);
  void Start() override;
  // Bound to the item's colour change.
  void SetColor();
};

}  // namespace game

#include "game/core/ParameterBehaviour.h"
