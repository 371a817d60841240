#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

// Keeps its object at a fixed world scale whatever its parent's scale does.
class IgnoreParentScale : public engine::Behaviour {
 public:
  // Below this a parent's scale counts as none, and the child's axis collapses to 0
  // instead of growing without bound.
  static constexpr float Eps = 1e-8f;
  // Changes smaller than this are not worth a new scale.
  static constexpr float kChangeTolerance = 1e-6f;

  bool captureWorldScaleOnEnable = true;
  engine::Vec3 targetWorldScale = engine::Vec3::one();

  void Awake() override;
  void LateUpdate() override;
  void OnTransformParentChanged() override;

  void Apply();

 private:
  engine::Vec3 ParentScale() const;

  engine::Ref<engine::Transform> _tr;
  engine::Ref<engine::Transform> _parent;
  engine::Vec3 _lastParentLossy;
  engine::Vec3 _lastTargetWorld;
};

}  // namespace game
