/*
 * Works out how many pixels a canvas unit should cover and stores the result on the canvas beside
 * it. Canvas::UpdateRootRect calls Apply just before it uses the scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScale(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  Vec2 ref = referenceResolution;
  // Also catches NaN, and keeps zero out of the divisions and logarithms below.
  if (!(ref.x > 0 && ref.y > 0) || !(screen.x > 0 && screen.y > 0)) return 1.0f;
  float rw = screen.x / ref.x, rh = screen.y / ref.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::fmin(rw, rh);
    case ScreenMatchMode::Shrink: return std::fmax(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // Blends in log space so that doubling and halving cancel: ratios 2 and 0.5 at a match of 0.5
  // give 1, where a plain average would give 1.25.
  return std::exp2(Mathf::Lerp(std::log2(rw), std::log2(rh), m));
}

void CanvasScaler::Apply() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) return;
  Vec2 screen = ScreenInfo::size();
  if (Camera* cam = canvas->eventCamera())
    screen = {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
  canvas->SetScaleFactor(ComputeScale(screen));
}

}  // namespace engine
