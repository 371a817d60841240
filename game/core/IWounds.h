#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/GameObject.h"
#include "game/core/WoundType.h"

namespace game {

// Hook: the wound painter of a body part, as pellets, wound points and breaking reach it.
// Filled by WoundBehaviour.
class IWounds {
 public:
  virtual ~IWounds() = default;
  virtual void CreateWound(engine::Vec2 position, engine::Vec2 radius, WoundType woundType, bool multiWound,
                           const std::vector<engine::Ref<engine::GameObject>>* multiWoundIgnored,
                           float multiWoundRadius, float criticalAlphaLost, float burnIntensity) = 0;
  // A fracture piece paints pictures of its own.
  virtual void CreateTextures() = 0;
  virtual void CreateSprite() = 0;
  // A fracture piece of a body part shows no bone.
  virtual void DeactivateBone() = 0;
};

}  // namespace game
