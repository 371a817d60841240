#pragma once
#include <memory>

#include "game/masking/MaskType.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine

namespace game {

// What every mask offers to the property writers.
class IMask {
 public:
  virtual ~IMask() = default;
  virtual engine::Transform* Transform() const = 0;
  virtual std::shared_ptr<engine::Sprite> Sprite() const = 0;
  virtual MaskType Type() const = 0;
  virtual float AlphaCutoff() const = 0;
};

}  // namespace game
