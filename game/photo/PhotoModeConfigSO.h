#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "game/photo/PhotoFilterDefinition.h"
#include "game/photo/PhotoModeTierProfile.h"
#include "game/photo/PhotoPaletteDefinition.h"
#include "game/photo/core/PhotoModeTypes.h"

namespace game {

// Every tunable of photo mode. The values below are those of a new asset; the game's
// scenes build their own.
class PhotoModeConfigSO {
 public:
  PhotoModeConfigSO();

  std::shared_ptr<engine::Font> uiFont;
  // Absent entries are skipped when a profile is chosen.
  std::vector<std::optional<PhotoModeTierProfile>> tierProfiles;
  std::optional<PhotoModeTierProfile> fallbackProfile;
  int lowMemoryThresholdMb = 2048;
  float minZoom = 0.25f;
  float maxZoom = 6.0f;
  std::vector<float> zoomPresets{0.5f, 1.0f, 2.0f, 4.0f};
  float panSpeed = 9.0f;
  float boostMultiplier = 2.5f;
  float pinchZoomSpeed = 0.35f;
  float zoomSmoothTime = 0.08f;
  float panSmoothTime = 0.04f;
  float minRoll = -45.0f;
  float maxRoll = 45.0f;
  float rollKeySpeed = 45.0f;
  // How far the camera may leave the entry point, plus the view size.
  float maxDistanceFromStart = 60.0f;
  bool respectGameplayPanBounds = true;
  float spritePixelsPerUnit = 16.0f;
  bool snapCameraToPixelGrid = true;
  bool snapZoomToPixelGrid = false;
  float continuousFocusInterval = 0.2f;
  float focusReleaseDistance = 12.0f;
  float focusReleaseZoomFactor = 2.5f;
  float reticleHoldSeconds = 3.0f;
  float focusHoldSeconds = 0.6f;
  int focusMask = -1;
  float focusPickRadius = 0.25f;
  int excludedFromPhoto = 0;
  Aperture defaultAperture = Aperture::F22;
  ShutterSpeed defaultShutterSpeed = ShutterSpeed::_1_250;
  PhotoFraming defaultFraming = PhotoFraming::AttachedToSubject;
  bool linkExposureToPhysicalSettings = false;
  std::vector<Aperture> apertureLadder{Aperture::F1_4, Aperture::F2_0, Aperture::F2_8, Aperture::F4_0, Aperture::F5_6,
                                       Aperture::F8_0, Aperture::F11,  Aperture::F16,  Aperture::F22};
  std::vector<ShutterSpeed> shutterLadder{ShutterSpeed::Sec1,  ShutterSpeed::_1_2,  ShutterSpeed::_1_4,
                                          ShutterSpeed::_1_8,  ShutterSpeed::_1_15, ShutterSpeed::_1_30,
                                          ShutterSpeed::_1_60, ShutterSpeed::_1_125, ShutterSpeed::_1_250};
  float exposureRange = 3.0f;
  float temperatureRange = 60.0f;
  float tintRange = 40.0f;
  float saturationRange = 60.0f;
  float contrastRange = 40.0f;
  float glowRange = 12.0f;
  float maxLensDistortion = 0.6f;
  std::vector<PhotoFilterDefinition> filters;
  std::vector<PhotoPaletteDefinition> palettes;
  engine::Color outlineColor{0.05f, 0.03f, 0.08f, 1.0f};
  float defaultGlitchBandPixels = 6.0f;
  float defaultSharpen = 0.0f;
  float scanlinePeriodPixels = 2.0f;
  std::string galleryAlbumName = "Brellow";
  std::string fileNamePrefix = "brellow";
  bool saveAsJpg = false;
  int jpgQuality = 95;
  int exportTargetLongestSide = 1920;
  int maxExportUpscale = 8;
  std::shared_ptr<engine::Texture> watermark;
  float watermarkOpacity = 0.85f;
  float watermarkRelativeHeight = 0.06f;
  float watermarkMarginFraction = 0.03f;

  // The profile for a device tier: the fallback on low memory, else the matching
  // profile or the best one below it.
  PhotoModeTierProfile ResolveProfile(PhotoModeQualityTier tier, int systemMemoryMb) const;
  const PhotoFilterDefinition* GetFilter(int index) const;
  int FilterCount() const { return static_cast<int>(filters.size()); }
  // At least 1: without palettes the built-in one stands in.
  int PaletteCount() const { return palettes.empty() ? 1 : static_cast<int>(palettes.size()); }
  // The palette at the index when it has colours, else the first usable one, else the
  // built-in "Mono 4".
  PhotoPaletteDefinition GetPalette(int index) const;
  bool IsPaletteIndexValid(int index) const;
  // The checks an edited asset gets: zoom range ordered, palettes sanitised, photo
  // dimension limits and player pixel scales made consistent.
  void Validate();

  static PhotoModeTierProfile DefaultFallbackProfile();
};

}  // namespace game
