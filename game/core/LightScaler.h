#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Light2D.h"

namespace game {

// A point light that grows with its item: the radii follow the parent's scale, the inner
// one its x, the outer one its y.
class LightScaler : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> parentTransform;
  engine::Ref<engine::Light2D> _light;
  engine::Vec3 previousScale{1, 1, 1};
  float startInner = 0.0f;
  float startOuter = 0.0f;

  void Awake() override;
  void Update() override;
};

}  // namespace game
