/*
 * Checks how the photo mode settings answer when entries are absent, unusable or contradictory.
 * Lookups fall back step by step to something usable without changing the asset, while Validate
 * repairs the stored values in place. It is plain data, so no engine or GPU is set up.
 */
#include <gtest/gtest.h>

#include "game/photo/PhotoModeConfigSO.h"

namespace game::testing {
namespace {

PhotoModeTierProfile Profile(PhotoModeQualityTier tier, int frames) {
  PhotoModeTierProfile p;
  p.tier = tier;
  p.accumulationFrames = frames;
  return p;
}

TEST(PhotoModeConfigTest, ProfilesFallBackToTheBestTierBelowAndToTheFallbackOnLowMemory) {
  PhotoModeConfigSO config;
  // The list is out of tier order and has an empty slot, so a lookup has to compare tiers instead
  // of trusting positions.
  config.tierProfiles = {std::nullopt, Profile(PhotoModeQualityTier::High, 30), Profile(PhotoModeQualityTier::Low, 10)};
  // Medium drops to Low's 10 frames and Ultra to High's 30. Potato has nothing below it and gets
  // the fallback's 8, as does Ultra with 1536 MB. A memory of 0 does not count as low, so Ultra
  // keeps 30 there.
  struct Case {
    PhotoModeQualityTier tier;
    int memory;
    int frames;
  } cases[] = {
      {PhotoModeQualityTier::Medium, 4096, 10}, {PhotoModeQualityTier::Ultra, 4096, 30},
      {PhotoModeQualityTier::High, 4096, 30},   {PhotoModeQualityTier::Potato, 4096, 8},
      {PhotoModeQualityTier::Ultra, 1536, 8},   {PhotoModeQualityTier::Ultra, 0, 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config.ResolveProfile(c.tier, c.memory).accumulationFrames, c.frames)
        << static_cast<int>(c.tier) << " at " << c.memory << " MB";

  PhotoModeTierProfile fallback = config.ResolveProfile(PhotoModeQualityTier::Potato, 4096);
  EXPECT_EQ(fallback.tier, PhotoModeQualityTier::Low);
  EXPECT_FALSE(fallback.depthSimulation);
  EXPECT_TRUE(fallback.bloom);
  EXPECT_EQ(fallback.captureMemoryBudgetMb, 48);
  config.fallbackProfile.reset();
  EXPECT_EQ(config.ResolveProfile(PhotoModeQualityTier::Potato, 4096).accumulationFrames, 16) << "a new default profile";
}

TEST(PhotoModeConfigTest, PalettesFallBackToTheFirstUsableOneOrTheBuiltInFourTones) {
  PhotoModeConfigSO config;
  // An empty list still counts one palette, the built-in one, yet index 0 is not valid because no
  // configured palette stands behind it.
  EXPECT_EQ(config.PaletteCount(), 1);
  EXPECT_EQ(config.GetPalette(3).displayName, "Mono 4");
  EXPECT_EQ(config.GetPalette(3).Count(), 4);
  EXPECT_FALSE(config.IsPaletteIndexValid(0));

  PhotoPaletteDefinition empty, warm;
  warm.displayName = "Warm";
  // Twenty colours exceed the limit, so the count below is capped at MaxColors.
  warm.colors.assign(20, engine::Color{1, 0.5f, 0, 0.5f});
  config.palettes = {empty, warm};
  EXPECT_EQ(config.GetPalette(0).displayName, "Warm");
  EXPECT_TRUE(config.IsPaletteIndexValid(1));
  EXPECT_EQ(config.GetPalette(1).Count(), PhotoPaletteDefinition::MaxColors);
  EXPECT_EQ(config.GetFilter(0), nullptr);
}

TEST(PhotoModeConfigTest, ValidationKeepsTheAssetConsistent) {
  PhotoModeConfigSO config;
  // The limits are the wrong way round. Validation raises the maximum to the minimum and does not
  // swap them.
  config.minZoom = 3;
  config.maxZoom = 2;
  PhotoPaletteDefinition blank;
  blank.displayName = "  ";
  blank.colors = {{1, 0, 0, 0.5f}};
  config.palettes = {blank};
  PhotoModeTierProfile small, unlimited;
  // A limit of 100 is raised to 160, while 0 is kept as it is. The player's largest pixel scale of
  // 2 is lifted to the default of 4, so that the default stays reachable.
  small.maxPhotoDimension = 100;
  small.defaultPixelScale = 4;
  small.maxPlayerPixelScale = 2;
  unlimited.maxPhotoDimension = 0;
  config.tierProfiles = {small, unlimited};
  config.Validate();
  EXPECT_FLOAT_EQ(config.maxZoom, 3);
  EXPECT_EQ(config.palettes[0].displayName, "Palette");
  EXPECT_FLOAT_EQ(config.palettes[0].colors[0].a, 1);
  EXPECT_EQ(config.tierProfiles[0]->maxPhotoDimension, 160);
  EXPECT_EQ(config.tierProfiles[0]->maxPlayerPixelScale, 4);
  EXPECT_EQ(config.tierProfiles[1]->maxPhotoDimension, 0);
}

}  // namespace
}  // namespace game::testing
