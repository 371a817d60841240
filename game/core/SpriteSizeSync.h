#pragma once
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A sliced or tiled sprite that grows with a transform's scale instead of stretching.
class SpriteSizeSync : public engine::Behaviour {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Transform> mainTransform;
  engine::Vec2 startSize;

  void Awake() override;
  // After every frame update, so a resize made in the frame shows in it.
  void LateUpdate() override { OnScaleChanged(); }
  void OnScaleChanged();
};

}  // namespace game
