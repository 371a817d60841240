/*
 * Turns the saved photo settings into JSON and back, and pulls loaded values into range. Reading
 * and repair are separate steps: FromJson only checks that the text parses and carries the current
 * version, so out-of-range numbers and indexes stay in its result until Sanitize runs on it.
 */
#include "game/photo/PhotoModePresetData.h"

#include <algorithm>
#include <cctype>

#include "game/photo/PhotoModeConfigSO.h"

namespace game {

std::string PhotoModePresetData::ToJson() const { return engine::Records::ToJsonPretty(*this); }

std::optional<PhotoModePresetData> PhotoModePresetData::FromJson(const std::string& text) {
  // Empty text ends here too, since all_of is true for no characters. The unsigned char keeps
  // bytes above 127 valid for isspace.
  if (std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; })) return std::nullopt;
  auto parsed = engine::Records::FromJson<PhotoModePresetData>(text);
  if (!parsed) return std::nullopt;
  // No older format is migrated.
  if (parsed.value().version != CurrentVersion) return std::nullopt;
  return parsed.value();
}

void PhotoModePresetData::ClampAmounts() {
  pixelScale = std::clamp(pixelScale, 1, 16);
  for (float* v : {&vignette, &grain, &chromaticAberration, &paletteAmount, &ditherAmount, &glitchAmount, &outlineAmount,
                   &scanlineAmount, &streakAmount, &trailsAmount, &halftoneAmount, &sharpenAmount})
    *v = std::clamp(*v, 0.0f, 1.0f);
}

void PhotoModePresetData::Sanitize(const PhotoModeConfigSO* config) {
  version = CurrentVersion;
  // Without a configuration only the version and the fields of ClampAmounts are put right.
  if (config) {
    const PhotoModeConfigSO& c = *config;
    exposure = std::clamp(exposure, -c.exposureRange, c.exposureRange);
    temperature = std::clamp(temperature, -c.temperatureRange, c.temperatureRange);
    tint = std::clamp(tint, -c.tintRange, c.tintRange);
    saturation = std::clamp(saturation, -c.saturationRange, c.saturationRange);
    contrast = std::clamp(contrast, -c.contrastRange, c.contrastRange);
    glow = std::clamp(glow, 0.0f, c.glowRange);
    lensDistortion = std::clamp(lensDistortion, -c.maxLensDistortion, c.maxLensDistortion);
    if (!IsDefined(aperture)) aperture = c.defaultAperture;
    if (!IsDefined(shutterSpeed)) shutterSpeed = c.defaultShutterSpeed;
    if (!IsDefined(framing)) framing = c.defaultFraming;
    // A bad index falls back to 0, not to the nearest entry: with 5 filters, 7 becomes 0.
    if (filterIndex < 0 || filterIndex >= c.FilterCount()) filterIndex = 0;
    if (!c.IsPaletteIndexValid(paletteIndex)) paletteIndex = 0;
  }
  ClampAmounts();
}

}  // namespace game
