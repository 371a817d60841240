#include <gtest/gtest.h>

#include <memory>

#include "HumanPlayFixture.h"
#include "engine/object/Time.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/platform/Platform.h"
#include "game/shell/AdvertisementManager.h"

namespace content {
namespace {

// The sandbox's advertisements when the first service has no interstitial to show.
class AdFallbackTest : public testing::HumanPlayFixture {};

TEST_F(AdFallbackTest, WithNoInterstitialFromTheFirstServiceTheSecondServicesIsShownAtTheTarget) {
  LoadSandbox();
  engine::Graphics::DetachFromFrameLoop();  // nothing here reads pixels
  auto first = std::make_unique<engine::LocalAdvertising>();
  first->failLoads = true;
  engine::LocalAdvertising* primary = first.get();
  engine::Platform::SetAdvertising(std::move(first));
  game::AdvertisementManager* ads = game::AdvertisementManager::Instance;
  ASSERT_NE(ads, nullptr);
  auto* second = dynamic_cast<engine::LocalAdvertising*>(ads->fallbackAdvertising.get());
  ASSERT_NE(second, nullptr) << "the scene gives the manager its second service";

  for (int spawn = 0; spawn < ads->spawnedTarget - 1; ++spawn) {
    ASSERT_NE(SpawnAt(kWoodenCrateId, {static_cast<float>(spawn % 8) - 4, 6}), nullptr);
    engine.StepFrames(2);
  }
  engine.StepSeconds(16);  // the services start once consent is given or its wait is over
  ASSERT_NE(SpawnAt(kWoodenCrateId, {0, 8}), nullptr);
  engine.StepSeconds(5);  // the countdown, then the advertisement
  EXPECT_EQ(primary->shownCount, 0);
  EXPECT_EQ(second->shownCount, 1) << "the second service's interstitial was shown";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "and the game runs on after it";
}

}  // namespace
}  // namespace content
