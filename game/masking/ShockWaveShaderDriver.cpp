/*
 * Stores the ring's distance and centre and writes them to one target: the graphic's material copy
 * if there is a graphic, otherwise the renderer's property block or material copy. The setters and
 * LateUpdate only store values; TimelineEvaluate writes them through ApplyCore. CopyOf makes a
 * copy when one is first needed and remembers its source, which ReleaseCopies gives back on
 * disable.
 */
#include "game/masking/ShockWaveShaderDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace game {

namespace {

struct Ids {
  int wave = engine::Shader::PropertyToID("_WaveDistanceFromCenter");
  int ring = engine::Shader::PropertyToID("_RingSpawnPosition");
};

const Ids& ids() {
  static const Ids all;
  return all;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the values: near 2 it is about 0.000002. The tiny floor lets two
  // exact zeros compare equal, since 0 < 0 would be false.
  float tolerance = std::max(0.000001f * std::max(std::abs(a), std::abs(b)),
                             8.0f * std::numeric_limits<float>::denorm_min());
  return std::abs(b - a) < tolerance;
}

// A copy of `current` for `copy` to hold, reusing the copy while its shader matches.
// Remembers in `source` what the copy was made from.
std::shared_ptr<engine::Material> CopyOf(const std::shared_ptr<engine::Material>& current,
                                         std::shared_ptr<engine::Material>& copy,
                                         std::shared_ptr<engine::Material>& source) {
  if (!current) return nullptr;
  if (copy && copy->shader() == current->shader()) return copy;
  if (current != copy) source = current;
  // Writing to a copy leaves the shared material, and whatever else draws with it, untouched.
  copy = std::make_shared<engine::Material>(*current);
  return copy;
}

}  // namespace

void ShockWaveShaderDriver::SetTargetRenderer(engine::Renderer* r) {
  if (targetRenderer == r) return;
  // The old renderer must get its source material back before the resets below, which drop the
  // only references the driver has to the copy and its source.
  if (targetRenderer && runtimeMaterial.value && rendererSource_.value)
    targetRenderer->SetSharedMaterial(rendererSource_.value);
  runtimeMaterial.value.reset();
  rendererSource_.value.reset();
  targetRenderer = r;
  BindGraphic();
  if (writeMode == MaterialWriteMode::MaterialInstance && !uiGraphicComponent) EnsureRendererCopy();
}

void ShockWaveShaderDriver::SetWaveDistanceFromCenter(float value) {
  // std::clamp requires waveMin to be no greater than waveMax.
  if (clampWaveDistance) value = std::clamp(value, waveMin, waveMax);
  if (Approximately(value, waveDistanceFromCenter)) return;
  waveDistanceFromCenter = value;
}

void ShockWaveShaderDriver::SetRingSpawnUV(engine::Vec2 uv) {
  // With inversion, 0.3 becomes 0.7, and 1.2 becomes -0.2, which the clamp then raises to 0.
  if (invertRingUV_Y) uv.y = 1.0f - uv.y;
  if (clampRingUV01) {
    uv.x = std::clamp(uv.x, 0.0f, 1.0f);
    uv.y = std::clamp(uv.y, 0.0f, 1.0f);
  }
  if (ApproximatelyVec2(uv, ringUV)) return;
  ringUV = uv;
}

void ShockWaveShaderDriver::UpdateRingSpawnFromTarget() {
  if (!ringSpawnTarget) return;
  engine::Camera* cam = targetCamera ? targetCamera.get() : engine::Camera::main();
  if (!cam) return;
  engine::Vec3 v = cam->WorldToViewportPoint(ringSpawnTarget->position());
  // A target at or behind the camera leaves the ring at its last position.
  if (ignoreBehindCamera && v.z <= 0.0f) return;
  SetRingSpawnUV({v.x, v.y});
}

void ShockWaveShaderDriver::TimelineEvaluate() {
  // Follows the target before writing, so the shader gets its position at this evaluation and not
  // the one from the last LateUpdate.
  if (updateRingFromTargetEveryFrame) UpdateRingSpawnFromTarget();
  ApplyCore();
}

bool ShockWaveShaderDriver::ApproximatelyVec2(engine::Vec2 a, engine::Vec2 b) {
  return std::abs(a.x - b.x) < kUvTolerance && std::abs(a.y - b.y) < kUvTolerance;
}

void ShockWaveShaderDriver::ApplyCore() {
  engine::Vec4 ring{ringUV.x, ringUV.y, 0, 0};
  // This branch returns even when the graphic has no material to copy, so the renderer is never
  // written while a graphic is bound.
  if (uiGraphicComponent) {
    engine::Material* m = EnsureGraphicCopy();
    if (!m) return;
    m->SetFloat(ids().wave, waveDistanceFromCenter);
    m->SetVector(ids().ring, ring);
    return;
  }
  if (!targetRenderer) return;
  if (writeMode == MaterialWriteMode::PropertyBlock) {
    mpb.SetFloat(ids().wave, waveDistanceFromCenter);
    mpb.SetVector(ids().ring, ring);
    targetRenderer->SetPropertyBlock(mpb);
    return;
  }
  engine::Material* m = EnsureRendererCopy();
  if (!m) return;
  m->SetFloat(ids().wave, waveDistanceFromCenter);
  m->SetVector(ids().ring, ring);
}

void ShockWaveShaderDriver::BindGraphic() {
  uiGraphicComponent = GetComponent<engine::Graphic>();
  if (uiGraphicComponent) EnsureGraphicCopy();
}

engine::Material* ShockWaveShaderDriver::EnsureRendererCopy() {
  if (!targetRenderer) return nullptr;
  auto copy = CopyOf(targetRenderer->sharedMaterial(), runtimeMaterial.value, rendererSource_.value);
  // Also puts the copy back when other code has given the renderer a different material with the
  // same shader.
  if (copy && targetRenderer->sharedMaterial() != copy) targetRenderer->SetSharedMaterial(copy);
  return copy.get();
}

engine::Material* ShockWaveShaderDriver::EnsureGraphicCopy() {
  if (!uiGraphicComponent) return nullptr;
  auto copy = CopyOf(uiGraphicComponent->material, uiGraphicMaterial.value, graphicSource_.value);
  if (copy) uiGraphicComponent->material = copy;
  return copy.get();
}

// The renderer and the graphic get back the materials their copies were made from, so
// neither is left drawing with a material the driver no longer keeps.
void ShockWaveShaderDriver::ReleaseCopies() {
  // Restores only while the renderer still draws with the driver's copy; a material assigned by
  // other code since then is left in place.
  if (targetRenderer && runtimeMaterial.value && targetRenderer->sharedMaterial() == runtimeMaterial.value)
    targetRenderer->SetSharedMaterial(rendererSource_.value);
  if (uiGraphicComponent && uiGraphicMaterial.value && uiGraphicComponent->material == uiGraphicMaterial.value)
    uiGraphicComponent->material = graphicSource_.value;
  runtimeMaterial.value.reset();
  rendererSource_.value.reset();
  uiGraphicMaterial.value.reset();
  graphicSource_.value.reset();
}

void ShockWaveShaderDriver::OnEnable() {
  // The main camera is stored here and used from then on. UpdateRingSpawnFromTarget looks it up
  // again only while targetCamera is empty.
  if (!targetCamera) targetCamera = engine::Camera::main();
  BindGraphic();
  if (writeMode == MaterialWriteMode::MaterialInstance && !uiGraphicComponent) EnsureRendererCopy();
}

void ShockWaveShaderDriver::LateUpdate() {
  if (updateRingFromTargetEveryFrame) UpdateRingSpawnFromTarget();
}

void ShockWaveShaderDriver::OnDisable() {
  // A graphic gets a copy in either write mode, so its copy is tested for separately from the
  // mode.
  if (writeMode == MaterialWriteMode::MaterialInstance || uiGraphicMaterial.value) ReleaseCopies();
}

}  // namespace game
