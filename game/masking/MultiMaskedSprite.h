#pragma once
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/render/Renderer.h"
#include "game/masking/MaskType.h"

namespace engine {
class Material;
}

namespace game {

// A renderer clipped by every multi-mask of one type: it draws with the materials of all
// the type's data textures (or the type's default multi-mask material while there are
// none), and gets its unmasked material back when disabled. Its type is read when it
// is enabled.
class MultiMaskedSprite : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Material> UnmaskedMaterial;
  game::MaskType MaskType = game::MaskType::Hard_Inside_Lit;
  engine::Ref<engine::Renderer> Renderer;

  virtual void SpriteRegistration();
  virtual void SpriteCancellation();
  virtual void ApplyMaterial(const std::shared_ptr<engine::Material>& material);
  // The materials the renderer draws with, one pass each.
  virtual void ApplyMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials);
  const std::vector<std::shared_ptr<engine::Material>>& sharedMaterials() const { return sharedMaterials_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::vector<std::shared_ptr<engine::Material>> sharedMaterials_;
};

}  // namespace game
