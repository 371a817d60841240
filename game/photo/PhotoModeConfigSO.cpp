/*
 * Answers lookups on photo mode's settings. Profiles and palettes fall back step by step to a
 * built-in value and are returned as copies; a filter is returned as a pointer into the vector,
 * valid only until that vector changes, or null for a bad index. Validate repairs inconsistent
 * settings in place, and the lookups do not call it.
 */
#include "game/photo/PhotoModeConfigSO.h"

namespace game {

PhotoModeConfigSO::PhotoModeConfigSO() : fallbackProfile(DefaultFallbackProfile()) {}

PhotoModeTierProfile PhotoModeConfigSO::DefaultFallbackProfile() {
  PhotoModeTierProfile p;
  p.tier = PhotoModeQualityTier::Low;
  p.accumulationFrames = 8;
  p.maxCaptureSeconds = 1.2f;
  p.highPrecisionAccumulation = false;
  p.defaultPixelScale = 1;
  p.maxPhotoDimension = 0;
  p.maxPlayerPixelScale = 8;
  p.captureMemoryBudgetMb = 48;
  p.lensDistortion = false;
  p.chromaticAberration = false;
  p.filmGrain = false;
  p.scanlines = false;
  p.halftone = false;
  p.depthSimulation = false;
  return p;
}

PhotoModeTierProfile PhotoModeConfigSO::ResolveProfile(PhotoModeQualityTier tier, int systemMemoryMb) const {
  // A reported memory of 0 or a threshold of 0 switches this test off. With a threshold of 2048,
  // exactly 2048 MB is not low.
  bool lowMemory = systemMemoryMb > 0 && lowMemoryThresholdMb > 0 && systemMemoryMb < lowMemoryThresholdMb;
  if (!lowMemory) {
    for (const auto& p : tierProfiles)
      if (p && p->tier == tier) return p->Clone();
    // Picks the highest tier below the one asked for. With entries for the first and third tiers
    // only, a request for the second gets the first.
    const PhotoModeTierProfile* best = nullptr;
    for (const auto& p : tierProfiles)
      if (p && p->tier < tier && (!best || p->tier > best->tier)) best = &*p;
    if (best) return best->Clone();
  }
  return fallbackProfile ? fallbackProfile->Clone() : PhotoModeTierProfile{};
}

const PhotoFilterDefinition* PhotoModeConfigSO::GetFilter(int index) const {
  if (index < 0 || index >= FilterCount()) return nullptr;
  return &filters[static_cast<size_t>(index)];
}

bool PhotoModeConfigSO::IsPaletteIndexValid(int index) const {
  // A palette without colours counts as invalid, so GetPalette passes over it.
  return index >= 0 && index < static_cast<int>(palettes.size()) && palettes[static_cast<size_t>(index)].Count() > 0;
}

PhotoPaletteDefinition PhotoModeConfigSO::GetPalette(int index) const {
  if (IsPaletteIndexValid(index)) return palettes[static_cast<size_t>(index)];
  for (const PhotoPaletteDefinition& p : palettes)
    if (p.Count() > 0) return p;
  PhotoPaletteDefinition mono;
  mono.displayName = "Mono 4";
  mono.colors = {{0.05f, 0.05f, 0.07f, 1}, {0.32f, 0.33f, 0.36f, 1}, {0.66f, 0.67f, 0.70f, 1}, {0.96f, 0.97f, 1.0f, 1}};
  return mono;
}

void PhotoModeConfigSO::Validate() {
  if (minZoom > maxZoom) maxZoom = minZoom;
  for (PhotoPaletteDefinition& p : palettes) p.Sanitize();
  auto fix = [](PhotoModeTierProfile& p) {
    // Below 160 pixels a photo is no longer a picture; 0 still means no limit.
    if (p.maxPhotoDimension >= 1 && p.maxPhotoDimension <= 159) p.maxPhotoDimension = 160;
    // Raising the player's limit keeps the default scale within reach.
    if (p.maxPlayerPixelScale < p.defaultPixelScale) p.maxPlayerPixelScale = p.defaultPixelScale;
  };
  for (auto& p : tierProfiles)
    if (p) fix(*p);
}

}  // namespace game
