#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"

namespace game {

// Half a second after it is enabled the body part grows once, smoothly, by a step drawn
// from `growthVariations`; a step beyond `maxGrowth` grows nothing.
class AcidGrowth : public engine::Behaviour {
 public:
  float maxGrowth = 0.3f;
  // Scale units per second.
  float growthSpeed = 0.2f;
  std::vector<float> growthVariations;
  bool isGrowth = false;
  engine::Ref<engine::Transform> _transform;
  engine::Vec2 scaleLimit;
  engine::Vec2 scaleTarget;

  void OnEnable() override;
  void Update() override;

 private:
  engine::Routine Grow();
};

}  // namespace game
