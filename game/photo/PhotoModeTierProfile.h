#pragma once
#include <cstdint>

#include "game/photo/core/PhotoModeTypes.h"

namespace game {

// Anti-aliasing of the capture camera, as the render pipeline names its modes.
enum class PhotoAntialiasingMode : int32_t { None = 0, FastApproximate = 1, SubpixelMorphological = 2, Temporal = 3 };
enum class PhotoAntialiasingQuality : int32_t { Low = 0, Medium = 1, High = 2 };

// What one device tier may afford in photo mode: frames, memory, precision and effects.
struct PhotoModeTierProfile {
  PhotoModeQualityTier tier = PhotoModeQualityTier::Medium;
  int accumulationFrames = 16;
  // Caps the frames at 1/30 s of budget per frame.
  float maxCaptureSeconds = 2.0f;
  bool highPrecisionAccumulation = true;
  int defaultPixelScale = 1;
  // Longest photo side before the pixel scale is raised; 0 is no limit.
  int maxPhotoDimension = 0;
  int maxPlayerPixelScale = 8;
  int captureMemoryBudgetMb = 96;
  PhotoAntialiasingMode captureAntialiasing = PhotoAntialiasingMode::None;
  PhotoAntialiasingQuality captureAntialiasingQuality = PhotoAntialiasingQuality::Medium;
  bool jitterSupersampling = false;
  // From this many frames on, jitter replaces the anti-aliasing.
  int jitterReplacesPostAaAt = 4;
  bool forceFullRenderScale = true;
  bool boostLightTextureScale = true;
  bool bloom = true;
  bool lensDistortion = true;
  bool chromaticAberration = true;
  bool filmGrain = true;
  bool vignette = true;
  bool palette = true;
  bool outline = true;
  bool scanlines = true;
  bool bloomStreak = true;
  bool halftone = true;
  bool glitch = true;
  bool sharpen = true;
  bool depthSimulation = true;

  PhotoModeTierProfile Clone() const { return *this; }
};

}  // namespace game
