#pragma once
#include "engine/base/Vec2.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Mask;
class WearableBehaviour;

// Hook: a cloth as the decal and cloth helpers reach it. Filled by ClothBehaviour.
class ICloth {
 public:
  virtual ~ICloth() = default;
  virtual bool Wear(WearableBehaviour* wearable, const engine::Vec2* rewriteOffset, bool wearChilds) = 0;
  virtual void RipCloth(engine::Vec2 position, engine::Vec2 radius, bool multiRip) = 0;
  // Clips the decals on the cloth; null for none.
  virtual Mask* ClothMask() const = 0;
  virtual engine::SpriteRenderer* ClothRenderer() const = 0;
};

}  // namespace game
