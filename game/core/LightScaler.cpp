/*
 * Multiplies the light's radii by the parent's local scale when that scale changes. It starts from
 * the radii stored in Awake each time, so repeated changes do not compound.
 */
#include "game/core/LightScaler.h"

namespace game {

namespace {
// Compared with a squared distance, so scale moves shorter than 0.00001 are ignored.
constexpr float kScaleChangeSqr = 1e-10f;
}  // namespace

void LightScaler::Awake() {
  if (engine::Light2D* light = _light.get()) {
    startInner = light->pointLightInnerRadius;
    startOuter = light->pointLightOuterRadius;
  }
}

void LightScaler::Update() {
  engine::Transform* parent = parentTransform.get();
  engine::Light2D* light = _light.get();
  if (!parent || !light) return;
  engine::Vec3 scale = parent->localScale();
  if ((scale - previousScale).sqrMagnitude() < kScaleChangeSqr) return;
  previousScale = scale;
  light->pointLightInnerRadius = startInner * scale.x;
  light->pointLightOuterRadius = startOuter * scale.y;
}

}  // namespace game
