#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/platform/IAdvertising.h"
#include "game/scene/SpawnCounter.h"
#include "game/shell/WarningText.h"

namespace game {


// The advertisement service, kept across scene loads: a full-screen interstitial after
// every so many spawns, announced by the scene's indicator and a 3-2-1 countdown, with a
// second service's interstitial as the fallback, retries with a growing delay, a cooldown
// after each advertisement, and the rewarded advertisements the workshop asks for.
// Nothing is asked for or shown while the device is offline, and every wait is in real
// time, so a paused game does not hold them.
class AdvertisementManager : public engine::Behaviour, public SpawnCounter {
 public:
  static constexpr float kConsentWaitSeconds = 15.0f;
  static constexpr float kConsentPollSeconds = 0.25f;
  static constexpr float kFirstRetryDelay = 15.0f;
  static constexpr float kLongestRetryDelay = 120.0f;

  engine::Ref<WarningText> warningUI;
  int32_t cooldownTime = 60;
  int32_t rewardedCooldownTime = 60;
  bool cooldown = false;
  bool isRewardedCooldown = false;
  // Later targets are drawn from [first, second).
  std::array<int32_t, 2> spawnTargetValues{0, 0};
  int32_t differenceToWarning = 3;
  int32_t spawnedObjects = 0;
  int32_t spawnedTarget = 15;
  bool isShowingAdCountdown = false;
  float savedTimeScale = 0.0f;
  bool isFallbackAdReady = false;
  bool isAdLoading = false;
  float adRetryDelay = kFirstRetryDelay;
  bool adRetryPending = false;
  bool adsStarted = false;
  bool isRewardedAdLoading = false;
  bool isAdInitialized = false;
  // The second service; none where the device has no such service.
  std::shared_ptr<engine::IAdvertising> fallbackAdvertising;

  static inline AdvertisementManager* Instance = nullptr;
  static inline bool loaded = false;

  // A later copy removes its own object.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One more spawn towards the target.
  void CountSpawn() override;
  static void CheckTarget();
  static void RandomizeTarget();
  static void LoadAd();
  void TryInitializeAds();
  void TryRequestRewardedAd();
  void RequestRewardedAd();
  bool isRewardedAdReady() const;
  // On the reward runs `rewardEvent`, then the rewarded cooldown, then `onCooldownEnded`.
  // Without one ready it only asks for the next.
  void ShowRewardedAd(std::function<void()> rewardEvent, std::function<void()> onCooldownEnded);
  void LoadFallbackAd();
  void ShowFallbackAd();

  static bool IsOnline();

 private:
  engine::Routine WaitForConsent();
  void InitializeServices();
  engine::Routine Countdown();
  void ShowInterstitial();
  void StartCooldown();
  engine::Routine Cooldown();
  void OnInterstitialClosed();
  engine::Routine RestoreTimeScaleLater();
  void RequestAd();
  void ScheduleRetry();
  engine::Routine Retry();
  void HideWarning();
  bool PrimaryReady() const;
};

}  // namespace game
