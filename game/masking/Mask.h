#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/SpriteRenderer.h"
#include "game/masking/FreshOnCopy.h"
#include "game/masking/IMask.h"

namespace engine {
class Material;
}

namespace game {

// The sprite whose silhouette clips other sprites. It owns one material, made on first
// request and shared by every masked sprite pointing at it; each frame it writes its
// world transform into that material, so the clipped sprites need no work of their own.
class Mask : public engine::Behaviour, public IMask {
 public:
  // The interface toolkit's rectangle mask already holds the plain name.
  static constexpr const char* kTypeName = "SpriteMask";

  std::shared_ptr<engine::Sprite> maskSprite;
  MaskType maskType = MaskType::Hard_Inside_Lit;
  float alphaCutoff = 0.2f;
  // Drawn by the mask's own object; decal placement takes its sorting from here.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // The mask's material; made on the first call (with the sprite written in when set).
  // Later calls return the same material whatever maskType has become.
  const std::shared_ptr<engine::Material>& GetMaterial();
  // Makes `sprite` the mask sprite and writes it into an existing material at once.
  void ForceUpdateMask(std::shared_ptr<engine::Sprite> sprite);
  // Shows `sprite` on `renderer`. The masks of its object that clipped to the picture it
  // showed clip to the new one, so that what they clip (blood, marks, a cloth's stains)
  // keeps to what is drawn; a mask of another picture (a vessel's inside) stays.
  static void ReplaceSprite(engine::SpriteRenderer& renderer, std::shared_ptr<engine::Sprite> sprite);

  engine::Transform* Transform() const override { return transform(); }
  std::shared_ptr<engine::Sprite> Sprite() const override { return maskSprite; }
  MaskType Type() const override { return maskType; }
  float AlphaCutoff() const override { return alphaCutoff; }

  // The material if it was made, else null.
  const std::shared_ptr<engine::Material>& material() const { return _material.value; }
  // The per-frame write, after all updates so that this frame's moves are drawn:
  // transform, and the cut-off of hard types.
  void PushToMaterial();

  void LateUpdate() override;
  void OnDisable() override;

 private:
  // A copy makes its own material when first asked: two masks never share one.
  FreshOnCopy<std::shared_ptr<engine::Material>> _material;
};

}  // namespace game
