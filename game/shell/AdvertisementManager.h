#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/Behaviour.h"

namespace game {

// The advertisement service, kept across scene loads. So far the spawn count that the
// spawner raises and the rewarded advertisements the workshop asks for; interstitials and
// the consent wait come with the shell.
class AdvertisementManager : public engine::Behaviour {
 public:
  static inline AdvertisementManager* Instance = nullptr;

  // Spawns counted toward the next interstitial advertisement.
  int32_t spawnedObjects = 0;
  // Seconds of real time after a reward before the next rewarded advertisement.
  int32_t rewardedCooldownTime = 60;
  bool isRewardedCooldown = false;
  bool isRewardedAdLoading = false;

  // A later copy removes only itself; the first keeps its count.
  void Awake() override;
  void OnDestroy() override;

  // Decides whether an advertisement is due after a counted spawn.
  static void CheckTarget();

  void TryRequestRewardedAd();
  void RequestRewardedAd();
  bool isRewardedAdReady() const;
  // Shows a loaded rewarded advertisement; on the reward runs `rewardEvent`, then the
  // cooldown, then `onCooldownEnded`. Without one ready it only asks for the next.
  void ShowRewardedAd(std::function<void()> rewardEvent, std::function<void()> onCooldownEnded);
};

}  // namespace game
