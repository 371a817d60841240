/*
 * Keeps the list of enabled lights that Light2DPass walks for each camera, and turns raw light
 * settings into values fit for drawing. The list holds plain pointers, so a light must leave it
 * before it dies.
 */
#include "engine/render/Light2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light2DPass.h"

namespace engine {

namespace {
std::vector<Light2D*>& Registry() {
  static std::vector<Light2D*> all;
  return all;
}
float gBufferScale = 1.0f;

float Sane(float r) { return std::isfinite(r) && r > 0 ? r : 0.0f; }
}  // namespace

void Light2D::SetShapePath(std::span<const Vec3> path) {
  // Cleared before the input is read, so the path must not be a view of this light's own
  // shapePath().
  shapePath_.clear();
  for (Vec3 p : path)
    if (std::isfinite(p.x) && std::isfinite(p.y) && shapePath_.size() < kMaxShapePoints) shapePath_.push_back(p);
}

// A swapped pair is put in order: inner 3 and outer 2 are drawn as 2 and 3.
float Light2D::innerRadius() const { return std::min(Sane(pointLightInnerRadius), Sane(pointLightOuterRadius)); }
float Light2D::outerRadius() const { return std::max(Sane(pointLightInnerRadius), Sane(pointLightOuterRadius)); }

Color Light2D::contribution() const {
  Color c = color * intensity;
  if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) return Color::black();
  // Negative channels become 0, so a light cannot darken, but bright ones are not capped: (1, 0.5,
  // 0) at intensity 2 gives (2, 1, 0).
  return {std::max(c.r, 0.0f), std::max(c.g, 0.0f), std::max(c.b, 0.0f), 1.0f};
}

float Light2D::lightBufferScale() { return gBufferScale; }
void Light2D::SetLightBufferScale(float scale) {
  gBufferScale = std::isfinite(scale) ? Mathf::Clamp(scale, 0.1f, 1.0f) : 1.0f;
}

const std::vector<Light2D*>& Light2D::enabledLights() { return Registry(); }

void Light2D::OnEnable() {
  if (registered_) return;
  Registry().push_back(this);
  registered_ = true;
  Light2DPass::Install();
}

void Light2D::OnDisable() {
  if (!registered_) return;
  std::erase(Registry(), this);
  registered_ = false;
}

// Does nothing if the light was already disabled, thanks to registered_.
Light2D::~Light2D() { OnDisable(); }

}  // namespace engine
