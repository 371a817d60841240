#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/Record.h"
#include "game/photo/core/PhotoModeTypes.h"

namespace game {

class PhotoModeConfigSO;

// The player's last photo settings, as "photo-mode-preset.json" keeps them.
struct PhotoModePresetData {
  static constexpr int32_t CurrentVersion = 3;

  int32_t version = CurrentVersion;
  Aperture aperture = Aperture::F22;
  ShutterSpeed shutterSpeed = ShutterSpeed::_1_250;
  PhotoFraming framing = PhotoFraming::AttachedToSubject;
  float exposure = 0.0f;
  float temperature = 0.0f;
  float tint = 0.0f;
  int32_t filterIndex = 0;
  float saturation = 0.0f;
  float contrast = 0.0f;
  float vignette = 0.0f;
  float grain = 0.0f;
  float glow = 0.0f;
  float lensDistortion = 0.0f;
  float chromaticAberration = 0.0f;
  int32_t pixelScale = 1;
  int32_t paletteIndex = 0;
  float paletteAmount = 0.0f;
  float ditherAmount = 0.0f;
  float glitchAmount = 0.0f;
  float outlineAmount = 0.0f;
  float scanlineAmount = 0.0f;
  float streakAmount = 0.0f;
  float trailsAmount = 0.0f;
  float halftoneAmount = 0.0f;
  float sharpenAmount = 0.0f;

  BRELLOW_RECORD(PhotoModePresetData, version, aperture, shutterSpeed, framing, exposure, temperature, tint, filterIndex,
                 saturation, contrast, vignette, grain, glow, lensDistortion, chromaticAberration, pixelScale, paletteIndex,
                 paletteAmount, ditherAmount, glitchAmount, outlineAmount, scanlineAmount, streakAmount, trailsAmount,
                 halftoneAmount, sharpenAmount)

  std::string ToJson() const;
  // None for blank text, text that is not a preset, or another format version.
  static std::optional<PhotoModePresetData> FromJson(const std::string& text);
  // Makes every value valid against the configuration (ranges, enum members, indexes).
  void Sanitize(const PhotoModeConfigSO* config);
  void ClampAmounts();
};

}  // namespace game
