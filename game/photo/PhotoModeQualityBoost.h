#pragma once
#include <string>

#include "game/photo/PhotoModeTierProfile.h"

namespace game {

// Raises rendering quality for photo mode and puts it back: the full-quality graphics
// mode for the whole visit, and for one capture the full render scale and light-buffer
// scale where the tier asks for them.
class PhotoModeQualityBoost {
 public:
  explicit PhotoModeQualityBoost(const PhotoModeTierProfile* tier);
  ~PhotoModeQualityBoost();
  PhotoModeQualityBoost(const PhotoModeQualityBoost&) = delete;
  PhotoModeQualityBoost& operator=(const PhotoModeQualityBoost&) = delete;

  // "renderScale " and/or "lightBuffer " for what the last capture raised, else "none".
  const std::string& AppliedSummary() const { return _appliedSummary; }
  void BeginCapture();
  void EndCapture();
  void Dispose();

 private:
  void RestoreRenderScale();
  void RestoreLightScale();

  PhotoModeTierProfile _tier;
  float _renderScale = 1.0f;
  bool _renderScaleChanged = false;
  float _lightScale = 1.0f;
  bool _lightScaleChanged = false;
  bool _isApplied = false;
  bool _disposed = false;
  std::string _appliedSummary = "none";
};

}  // namespace game
