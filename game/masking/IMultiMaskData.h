#pragma once
#include <memory>

#include "game/masking/MaskType.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace game {

class IMultiMask;

// The shared material and data texture of every mask of one type whose sprites lie in
// one texture.
class IMultiMaskData {
 public:
  virtual ~IMultiMaskData() = default;
  virtual const std::shared_ptr<engine::Material>& Material() const = 0;
  virtual MaskType Type() const = 0;
  virtual const std::shared_ptr<engine::Texture2D>& Texture() const = 0;
  virtual bool IsEmpty() const = 0;
  virtual void AddMask(IMultiMask& mask) = 0;
  virtual void RemoveMask(IMultiMask& mask) = 0;
  virtual void UpdateState() = 0;
  virtual void Destroy() = 0;
};

}  // namespace game
