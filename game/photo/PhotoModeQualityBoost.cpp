/*
 * Holds a graphics mode override from construction to Dispose, and raises the render and
 * light-buffer scales between BeginCapture and EndCapture. Each raised scale has its old value and
 * a changed flag, so only what was really raised is put back.
 */
#include "game/photo/PhotoModeQualityBoost.h"

#include "engine/render/Light2D.h"
#include "engine/render/RenderPipeline.h"
#include "game/core/GraphicsQualityManager.h"

namespace game {

// The profile is copied, so the pointer need not outlive the constructor; null gives a default
// profile.
PhotoModeQualityBoost::PhotoModeQualityBoost(const PhotoModeTierProfile* tier) : _tier(tier ? *tier : PhotoModeTierProfile{}) {
  GraphicsQualityManager::SetModeOverride(GraphicsQualityManager::GraphicsMode::Default);
}

PhotoModeQualityBoost::~PhotoModeQualityBoost() { Dispose(); }

void PhotoModeQualityBoost::BeginCapture() {
  // A second call would store the raised 1.0 as the value to restore and lose the real one.
  if (_isApplied || _disposed) return;
  _isApplied = true;
  if (_tier.forceFullRenderScale) {
    _renderScale = engine::RenderPipeline::renderScale();
    if (_renderScale < 1.0f) {
      engine::RenderPipeline::SetRenderScale(1.0f);
      _renderScaleChanged = true;
    }
  }
  if (_tier.boostLightTextureScale) {
    _lightScale = engine::Light2D::lightBufferScale();
    if (_lightScale < 0.999f) {
      engine::Light2D::SetLightBufferScale(1.0f);
      _lightScaleChanged = true;
    }
  }
  std::string summary = std::string(_renderScaleChanged ? "renderScale " : "") + (_lightScaleChanged ? "lightBuffer " : "");
  _appliedSummary = summary.empty() ? "none" : summary;
}

void PhotoModeQualityBoost::EndCapture() {
  if (!_isApplied) return;
  _isApplied = false;
  RestoreRenderScale();
  RestoreLightScale();
}

void PhotoModeQualityBoost::RestoreRenderScale() {
  if (!_renderScaleChanged) return;
  engine::RenderPipeline::SetRenderScale(_renderScale);
  _renderScaleChanged = false;
}

void PhotoModeQualityBoost::RestoreLightScale() {
  if (!_lightScaleChanged) return;
  engine::Light2D::SetLightBufferScale(_lightScale);
  _lightScaleChanged = false;
}

void PhotoModeQualityBoost::Dispose() {
  if (_disposed) return;
  // Ends a capture still in progress, so the old scales return before the mode override is
  // cleared.
  EndCapture();
  RestoreRenderScale();
  RestoreLightScale();
  GraphicsQualityManager::ClearModeOverride();
  _disposed = true;
}

}  // namespace game
