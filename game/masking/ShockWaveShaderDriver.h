#pragma once
#include <memory>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/masking/FreshOnCopy.h"

namespace engine {
class Material;
}

namespace game {

enum class MaterialWriteMode { PropertyBlock = 0, MaterialInstance = 1 };

// Feeds a shockwave ring shader: the wave distance that a timeline track animates and
// the ring's centre in viewport coordinates, optionally following a world transform.
// The values reach the shader only from the timeline (TimelineEvaluate).
class ShockWaveShaderDriver : public engine::Behaviour {
 public:
  static constexpr const char* kShaderName = "Effects/ShockWaveRing";
  static constexpr float kUvTolerance = 0.000001f;

  engine::Ref<engine::Renderer> targetRenderer;
  MaterialWriteMode writeMode = MaterialWriteMode::PropertyBlock;
  // Kept for the content editor's preview; play is not affected.
  bool allowMaterialInstanceInEditMode = false;
  engine::Ref<engine::Camera> targetCamera;
  engine::Ref<engine::Transform> ringSpawnTarget;
  bool updateRingFromTargetEveryFrame = true;
  bool clampRingUV01 = true;
  bool invertRingUV_Y = false;
  bool ignoreBehindCamera = true;
  bool clampWaveDistance = false;
  float waveMin = -1.0f;
  float waveMax = 2.0f;
  float waveDistanceFromCenter = 0.0f;
  engine::MaterialPropertyBlock mpb;
  // The driver's own copy of the renderer's material (MaterialInstance mode).
  FreshOnCopy<std::shared_ptr<engine::Material>> runtimeMaterial;
  engine::Vec2 ringUV{0.0f, 0.0f};
  // The interface graphic on the same object, which takes precedence over the renderer,
  // and the driver's copy of its material.
  engine::Ref<engine::Graphic> uiGraphicComponent;
  FreshOnCopy<std::shared_ptr<engine::Material>> uiGraphicMaterial;

  engine::Renderer* TargetRenderer() const { return targetRenderer.get(); }
  engine::Camera* TargetCamera() const { return targetCamera.get(); }
  engine::Transform* RingSpawnTarget() const { return ringSpawnTarget.get(); }
  void SetTargetRenderer(engine::Renderer* r);
  void SetTargetCamera(engine::Camera* cam) { targetCamera = cam; }
  void SetRingSpawnTarget(engine::Transform* t) { ringSpawnTarget = t; }
  void SetUpdateRingEveryFrame(bool enabled) { updateRingFromTargetEveryFrame = enabled; }
  void SetWaveDistanceFromCenter(float value);
  float GetWaveDistanceFromCenter() const { return waveDistanceFromCenter; }
  void SetRingSpawnUV(engine::Vec2 uv);
  engine::Vec2 GetRingSpawnUV() const { return ringUV; }
  void UpdateRingSpawnFromTarget();
  // Called by the track's mixer after it set the wave distance.
  void TimelineEvaluate();
  static bool ApproximatelyVec2(engine::Vec2 a, engine::Vec2 b);

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void ApplyCore();
  void BindGraphic();
  engine::Material* EnsureRendererCopy();
  engine::Material* EnsureGraphicCopy();
  void ReleaseCopies();

  // The materials the copies were made from, given back when the copies are dropped.
  FreshOnCopy<std::shared_ptr<engine::Material>> rendererSource_;
  FreshOnCopy<std::shared_ptr<engine::Material>> graphicSource_;
};

}  // namespace game
