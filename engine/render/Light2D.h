#pragma once
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"

namespace engine {

enum class Light2DType { Global, Point, Freeform };

// A light for sprites drawn with the lit shader. Global lights set the ambient colour
// (white while there is none, so a scene without lights looks unlit); point and
// freeform lights add into a screen-sized light buffer the lit shader reads.
class Light2D : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Light2D";
  // A shape path beyond this is a mistake, not a light.
  static constexpr size_t kMaxShapePoints = 256;

  Light2DType lightType = Light2DType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  // Full light inside the inner radius, fading out to nothing at the outer one.
  float pointLightInnerRadius = 0.0f;
  float pointLightOuterRadius = 1.0f;
  // 0 fades linearly; towards 1 the light drops off sooner.
  float falloffIntensity = 0.5f;

  // A freeform light's outline in local space (x-y; z is ignored).
  const std::vector<Vec3>& shapePath() const { return shapePath_; }
  void SetShapePath(std::span<const Vec3> path);

  // The radii as drawn: never negative, inner no larger than outer.
  float innerRadius() const;
  float outerRadius() const;
  // Colour times intensity, black when either is not a finite value.
  Color contribution() const;

  // The light buffer's size relative to the camera's pixels (0.1..1).
  static float lightBufferScale();
  static void SetLightBufferScale(float scale);

  static const std::vector<Light2D*>& enabledLights();

  // Global switches for weak devices. The light pass draws neither shadows nor volumetric
  // light yet, so these only hold the choice for when it does.
  static inline bool disableShadows = false;
  static inline bool disableVolumetric = false;
  void OnEnable() override;
  void OnDisable() override;
  ~Light2D() override;

 private:
  std::vector<Vec3> shapePath_{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  bool registered_ = false;
};

}  // namespace engine
