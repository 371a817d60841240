/*
 * Brings stylise values into range and uploads them to a material as shader properties. ApplyTo
 * sanitises first, so the shader gets limited values whatever the caller set. The palette goes
 * through one shared static buffer, which is refilled completely on each call and must not be used
 * from two threads at once.
 */
#include "game/photo/PhotoModeStylizeSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace game {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// One buffer serves every material, so applying settings allocates nothing per call.
std::vector<engine::Vec4>& PaletteBuffer() {
  static std::vector<engine::Vec4> buffer(PhotoModeStylizeSettings::PaletteSlots);
  return buffer;
}
}  // namespace

void PhotoModeStylizeSettings::Sanitize() {
  PaletteAmount = Clamp01(PaletteAmount);
  DitherAmount = Clamp01(DitherAmount);
  GlitchAmount = Clamp01(GlitchAmount);
  GlitchBandPixels = std::clamp(GlitchBandPixels, 1.0f, 256.0f);
  // Wraps the seed into one 4096 cycle, negatives included: 5000 becomes 904 and -1 becomes 4095.
  // The clamp catches rounding at the ends.
  GlitchSeed = std::clamp(GlitchSeed - 4096.0f * std::floor(GlitchSeed / 4096.0f), 0.0f, 4096.0f);
  OutlineAmount = Clamp01(OutlineAmount);
  ScanlineAmount = Clamp01(ScanlineAmount);
  ScanlinePeriod = std::clamp(ScanlinePeriod, 2.0f, 16.0f);
  StreakAmount = Clamp01(StreakAmount);
  HalftoneAmount = Clamp01(HalftoneAmount);
  SharpenAmount = Clamp01(SharpenAmount);
  DepthAmount = Clamp01(DepthAmount);
  DepthFocus = {Clamp01(DepthFocus.x), Clamp01(DepthFocus.y)};
  // At least 1 on each side, because ApplyTo divides by both.
  ReferenceSize = {std::max(1.0f, ReferenceSize.x), std::max(1.0f, ReferenceSize.y)};
  OutlineColor.a = 1.0f;
}

// Changes the settings object itself through Sanitize; a null material returns before that.
void PhotoModeStylizeSettings::ApplyTo(engine::Material* m) {
  if (!m) return;
  Sanitize();
  int n = std::min(static_cast<int>(PaletteColors.size()), PaletteSlots);
  std::vector<engine::Vec4>& buffer = PaletteBuffer();
  for (int i = 0; i < PaletteSlots; ++i) {
    if (n == 0) {
      // With no colours the slots are filled with white and the palette amount is sent as 0, which
      // overwrites the colours of an earlier call.
      buffer[static_cast<size_t>(i)] = {1, 1, 1, 1};
      continue;
    }
    // Slots past the end repeat the last colour: with 3 colours, slots 3 to 15 all hold the third.
    const engine::Color& c = PaletteColors[static_cast<size_t>(std::min(i, n - 1))];
    buffer[static_cast<size_t>(i)] = {c.r, c.g, c.b, 1};
  }
  m->SetVectorArray("_PaletteColors", buffer);
  m->SetFloat("_PaletteCount", static_cast<float>(n));
  m->SetFloat("_PaletteAmount", n >= 1 ? PaletteAmount : 0.0f);
  m->SetFloat("_DitherAmount", DitherAmount);
  m->SetFloat("_GlitchAmount", GlitchAmount);
  m->SetFloat("_GlitchBandPixels", GlitchBandPixels);
  m->SetFloat("_GlitchSeed", GlitchSeed);
  m->SetFloat("_OutlineAmount", OutlineAmount);
  m->SetColor("_OutlineColor", OutlineColor);
  m->SetFloat("_ScanlineAmount", ScanlineAmount);
  m->SetFloat("_ScanlinePeriod", ScanlinePeriod);
  m->SetFloat("_StreakAmount", StreakAmount);
  m->SetFloat("_HalftoneAmount", HalftoneAmount);
  m->SetFloat("_SharpenAmount", SharpenAmount);
  m->SetFloat("_DepthAmount", DepthAmount);
  m->SetVector("_DepthFocus", {DepthFocus.x, DepthFocus.y, 0, 0});
  // The last two components carry the reciprocals, so 320x200 is sent as (320, 200, 0.003125,
  // 0.005).
  m->SetVector("_StylizeReferenceSize", {ReferenceSize.x, ReferenceSize.y, 1.0f / ReferenceSize.x, 1.0f / ReferenceSize.y});
}

// The default amounts are all zero, so only the reference size needs setting.
PhotoModeStylizeSettings PhotoModeStylizeSettings::Neutral(engine::Vec2 referenceSize) {
  PhotoModeStylizeSettings s;
  s.ReferenceSize = referenceSize;
  return s;
}

}  // namespace game
