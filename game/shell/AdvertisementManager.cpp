#include "game/shell/AdvertisementManager.h"

#include "engine/base/Log.h"
#include "engine/net/Network.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"

namespace game {

void AdvertisementManager::Awake() {
  if (Instance && Instance != this) {
    Destroy(this);
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void AdvertisementManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AdvertisementManager::CheckTarget() {}

void AdvertisementManager::TryRequestRewardedAd() {
  if (!isRewardedAdReady()) RequestRewardedAd();
}

void AdvertisementManager::RequestRewardedAd() {
  if (isRewardedAdLoading) return;
  if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) return;
  isRewardedAdLoading = true;
  engine::Ref<AdvertisementManager> self = this;
  engine::Platform::Advertising().Load(engine::AdKind::Rewarded, [self](bool loaded, const std::string& error) {
    if (self) self->isRewardedAdLoading = false;
    if (!loaded) {
      engine::Log::Warning("Rewarded ad failed to load: " + error);
      return;
    }
    engine::Log::Info("Rewarded ad loaded successfully.");
  });
}

bool AdvertisementManager::isRewardedAdReady() const {
  return engine::Platform::Advertising().IsReady(engine::AdKind::Rewarded);
}

void AdvertisementManager::ShowRewardedAd(std::function<void()> rewardEvent, std::function<void()> onCooldownEnded) {
  if (!isRewardedAdReady()) {
    engine::Log::Warning("Rewarded ad is not ready.");
    RequestRewardedAd();
    return;
  }
  engine::Ref<AdvertisementManager> self = this;
  engine::AdCallbacks callbacks;
  callbacks.onReward = [self, rewardEvent = std::move(rewardEvent), onCooldownEnded = std::move(onCooldownEnded)] {
    if (rewardEvent) rewardEvent();
    if (!self) return;
    self->isRewardedCooldown = true;
    engine::Tweens::DelayedCall(
        static_cast<float>(self->rewardedCooldownTime),
        [self, onCooldownEnded] {
          if (!self) return;
          self->isRewardedCooldown = false;
          if (onCooldownEnded) onCooldownEnded();
          engine::Log::Info("Rewarded cooldown ended.");
        },
        true, self.get());
  };
  callbacks.onClosed = [self] {
    engine::Log::Info("Rewarded ad closed.");
    if (self) self->RequestRewardedAd();
  };
  callbacks.onFailed = [self](const std::string& error) {
    if (self) self->RequestRewardedAd();
    engine::Log::Warning("Rewarded ad failed to show: " + error);
  };
  engine::Platform::Advertising().Show(engine::AdKind::Rewarded, std::move(callbacks));
}

}  // namespace game
