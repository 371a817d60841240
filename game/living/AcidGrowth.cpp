/*
 * Half a second after enabling, Grow measures the scale and draws a target; isGrowth then hands
 * the work to Update, which enlarges the part frame by frame. Objects without a LivingPart never
 * start growing.
 */
#include "game/living/AcidGrowth.h"

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "game/living/LivingPart.h"

namespace game {

namespace {
constexpr float kGrowthDelay = 0.5f;
}

void AcidGrowth::OnEnable() {
  if (GetComponent<LivingPart>()) StartCoroutine(Grow());
}

engine::Routine AcidGrowth::Grow() {
  co_await engine::wait::Seconds(kGrowthDelay);
  _transform = transform();
  engine::Vec3 scale = _transform->localScale();
  scaleLimit = {scale.x + maxGrowth, scale.y + maxGrowth};
  if (growthVariations.empty()) co_return;
  float step = engine::Random::Pick(growthVariations);
  scaleTarget = {scale.x + step, scale.y + step};
  // From scale 1 with maxGrowth 0.3, a step of 0.2 aims at 1.2 and passes, while 0.4 aims at 1.4
  // and is refused.
  if (scaleTarget.x <= scaleLimit.x && scaleTarget.y <= scaleLimit.y) isGrowth = true;
}

// Growth stops as soon as either axis reaches its target.
void AcidGrowth::Update() {
  if (!isGrowth || !_transform) return;
  engine::Vec3 scale = _transform->localScale();
  if (scale.x < scaleTarget.x && scale.y < scaleTarget.y) {
    float grow = growthSpeed * engine::Time::deltaTime();
    _transform->SetLocalScale({scale.x + grow, scale.y + grow, 0.0f});
  } else {
    isGrowth = false;
  }
}

}  // namespace game
