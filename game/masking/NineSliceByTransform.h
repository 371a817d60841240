#pragma once
#include <limits>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/SpriteRenderer.h"
#include "game/masking/FreshOnCopy.h"

namespace game {

// Keeps a sprite stretched by its transform's scale drawn as nine slices: the renderer
// stays a single quad and a nine-slice shader re-maps its texture coordinates from the
// values pushed here into the renderer's property block, only when one of them changed.
class NineSliceByTransform : public engine::Behaviour {
 public:
  static constexpr const char* kShaderName = "Sprites/NineSliceByTransform";
  static constexpr float kBorderLimit = 0.99f;
  static constexpr float kMinTileDensity = 0.0001f;

  bool useLossyScale = true;
  bool clampBorders = true;
  bool forceSimpleDrawMode = true;
  bool tileCenterX = false;
  bool tileCenterY = false;
  engine::Vec2 tileDensity{1.0f, 1.0f};
  engine::Ref<engine::SpriteRenderer> _sr;

  void TryPushIfChanged();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Values {
    engine::Color color;
    engine::Vec4 borderNorm;
    engine::Vec2 scale;
    engine::Vec2 spriteSize;
    engine::Vec4 rectUV;
    engine::Vec4 tiling;
  };
  // What was pushed last; a NaN scale makes the next check push.
  struct Last {
    engine::InstanceId sprite = 0;
    Values values{{}, {}, {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()}, {}, {}, {}};
  };
  Values Compute(const engine::Sprite& sprite) const;
  bool SameAsLast(const engine::Sprite& sprite, const Values& v) const;
  void Push(const Values& v);

  engine::MaterialPropertyBlock _mpb;
  // A copy pushes afresh.
  FreshOnCopy<Last> _last;
};

}  // namespace game
