#pragma once
#include <memory>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace game {

// The bone sprite under a body part's skin.
class Bone : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // The sprite's texture at creation.
  std::shared_ptr<engine::Texture2D> startTexture;
  // Bone pixels already painted by a wound; each is painted that way only once.
  std::vector<engine::Vec2Int> paintedPixels;

  void Awake() override {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (spriteRenderer && spriteRenderer->sprite) startTexture = spriteRenderer->sprite->texture();
  }
};

}  // namespace game
