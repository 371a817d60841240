#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/Renderer.h"
#include "game/masking/Mask.h"

namespace engine {
class Material;
}

namespace game {

// A sprite clipped to a Mask: its renderer draws with the mask's shared material while
// this component is enabled, and gets its unmasked material back when it is disabled.
class MaskedSprite : public engine::Behaviour {
 public:
  // Restored when masking stops; when unset, the default lit or unlit sprite material.
  std::shared_ptr<engine::Material> UnmaskedMaterial;
  engine::Ref<game::Mask> Mask;
  // The renderer on the same object, found when the component is enabled.
  engine::Ref<engine::Renderer> Renderer;

  // Binds the renderer to the mask's material; does nothing without both.
  void ApplyMask();
  virtual void ApplyMaterial(const std::shared_ptr<engine::Material>& material);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
