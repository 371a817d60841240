#pragma once
#include <limits>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/masking/FreshOnCopy.h"

namespace game {

// Keeps box colliders in step with a sprite stretched by its transform's scale: one box
// over the whole sprite, or four boxes along its borders whose thickness does not
// stretch. Re-sizes only when the sprite or the scale changed.
class NineSliceColliderSync : public engine::Behaviour {
 public:
  enum class Mode { OuterBox = 0, Frame4 = 1 };
  static constexpr float kEpsilon = 0.000001f;

  bool useLossyScale = true;
  Mode mode = Mode::Frame4;
  // The least free centre, in world units, that the frame must leave.
  float minCenterWorld = 0.001f;
  bool solidIfTooSmall = true;
  engine::Ref<engine::SpriteRenderer> _sr;
  engine::Ref<engine::BoxCollider2D> outer;
  engine::Ref<engine::BoxCollider2D> top;
  engine::Ref<engine::BoxCollider2D> bottom;
  engine::Ref<engine::BoxCollider2D> left;
  engine::Ref<engine::BoxCollider2D> right;

  void TrySync();

  void Awake() override;
  void LateUpdate() override;

 private:
  void SyncOuter(float outerW, float outerH, float sxAbs, float syAbs);
  void SyncFrame(float outerW, float outerH, float ppu, engine::Vec2 scale);
  void SolidBox(engine::Vec2 size);
  engine::BoxCollider2D* OuterBox();
  static void Apply(engine::BoxCollider2D* collider, engine::Vec2 size, engine::Vec2 offset);
  static void Hide(engine::BoxCollider2D* collider);
  void HideFrame();
  static float SafeDiv(float a, float b);
  static float SafeInv(float v);

  // What was synced last; the NaN scale makes the first check sync.
  struct Last {
    engine::InstanceId sprite = 0;
    engine::Vec2 scale{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  };
  // A copy syncs afresh.
  FreshOnCopy<Last> _last;
};

}  // namespace game
