/*
 * Counts the player's spawns and shows an interstitial ad when they reach a random target.
 * CountSpawn leads to CheckTarget, which warns as the target nears and then starts Countdown; that
 * draws a new target and shows the primary ad, or the fallback when the primary is not ready.
 * Showing either starts a cooldown that holds back the next one. Loading runs beside this, with
 * growing delays after failures of the primary ad. Rewarded ads have their own loading flag and
 * cooldown. The static methods act on the one surviving Instance and do nothing without it.
 */
#include "game/shell/AdvertisementManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/net/Network.h"
#include "engine/object/GameObject.h"
#include "engine/object/MainThread.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "game/core/TimeManager.h"
#include "game/shell/GDPRManager.h"
#include "game/shell/WarningText.h"

namespace game {

namespace {
constexpr int kCountdownFrom = 3;
constexpr double kTimeScaleRecheck = 0.1;

// Registered during static initialisation. A runtime reset must clear these statics, since they
// would otherwise outlive the objects they point to.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  AdvertisementManager::Instance = nullptr;
  SpawnCounter::active = nullptr;
  AdvertisementManager::loaded = false;
}, true);

const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

bool AdvertisementManager::IsOnline() {
  return engine::Network::internetReachability() != engine::NetworkReachability::NotReachable;
}

// The first manager survives scene changes, and a later one destroys its own object. The root is
// what gets kept, because a child would still go with its parent.
void AdvertisementManager::Awake() {
  if (loaded && Instance && Instance != this) {
    Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
  Instance = this;
  SpawnCounter::active = this;
  loaded = true;
}

// Routines can run only once the component is enabled, which is after its creation.
void AdvertisementManager::Start() {
  // A duplicate rejected in Awake must not start the services a second time.
  if (Instance != this) return;
  CheckTarget();
  TryInitializeAds();
}

// The comparisons matter: a duplicate being destroyed must not clear the survivor's pointers.
void AdvertisementManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (SpawnCounter::active == this) SpawnCounter::active = nullptr;
}

void AdvertisementManager::CountSpawn() {
  spawnedObjects += 1;
  CheckTarget();
}

bool AdvertisementManager::PrimaryReady() const {
  return engine::Platform::Advertising().IsReady(engine::AdKind::Interstitial);
}

void AdvertisementManager::HideWarning() {
  if (warningUI) warningUI->Hide();
}

// The flag is set before the wait begins, so repeated calls start one routine only. Offline it
// stays false, and a later call can try again.
void AdvertisementManager::TryInitializeAds() {
  if (isAdInitialized || !IsOnline()) return;
  isAdInitialized = true;
  StartCoroutine(WaitForConsent());
}

// The wait ends when the consent flow finishes or kConsentWaitSeconds runs out, and the services
// start in both cases. Real time keeps a paused game from stalling it.
engine::Routine AdvertisementManager::WaitForConsent() {
  float waited = 0.0f;
  while (!GDPRManager::ConsentFlowFinished && waited < kConsentWaitSeconds) {
    co_await engine::wait::SecondsRealtime(kConsentPollSeconds);
    waited += kConsentPollSeconds;
  }
  InitializeServices();
}

void AdvertisementManager::InitializeServices() {
  adsStarted = true;
  engine::Platform::Advertising().Initialize(nullptr);
  LoadAd();
  if (!fallbackAdvertising) return;
  // The callback can arrive after the manager is gone, so it holds a Ref and tests it instead of
  // using `this`. The other callbacks here do the same.
  engine::Ref<AdvertisementManager> self = this;
  fallbackAdvertising->Initialize([self](bool ok) {
    if (!self) return;
    if (ok) self->LoadFallbackAd();
    else engine::Log::Error("Fallback advertising failed to initialise.");
  });
}

// Runs after each spawn, at start and when a cooldown ends. With a target of 30 and 26 spawns,
// `left` is 4, and the warning shows if differenceToWarning is at least 4.
void AdvertisementManager::CheckTarget() {
  AdvertisementManager* self = Instance;
  if (!self) return;
  if (self->cooldown) {
    self->HideWarning();
    return;
  }
  int left = self->spawnedTarget - self->spawnedObjects;
  if (left <= self->differenceToWarning && !self->isShowingAdCountdown) {
    // Tried again here for a device that was offline at start.
    self->TryInitializeAds();
    if (IsOnline() && self->warningUI) self->warningUI->UpdateWarning(left);
  }
  // The countdown flag keeps spawns made during a countdown from starting a second one.
  if (self->spawnedObjects < self->spawnedTarget || self->isShowingAdCountdown || !IsOnline()) return;
  if (self->PrimaryReady() || self->isFallbackAdReady) {
    self->StartCoroutine(self->Countdown());
    return;
  }
  // The count is not reset here, so the next spawn checks again and the ad comes as soon as one is
  // ready.
  self->HideWarning();
  char line[160];
  std::snprintf(line, sizeof line, "Advertisement: target reached, no ad ready (started=%s, loading=%s, retry=%s)",
                Flag(self->adsStarted), Flag(self->isAdLoading), Flag(self->adRetryPending));
  engine::Log::Info(line);
  if (!self->adsStarted) return;
  LoadAd();
  if (!self->isFallbackAdReady) self->LoadFallbackAd();
}

void AdvertisementManager::RandomizeTarget() {
  AdvertisementManager* self = Instance;
  if (!self) return;
  self->HideWarning();
  self->spawnedObjects = 0;
  auto [low, high] = self->spawnTargetValues;
  // When high is not above low, low is used directly: 20 and 20 give 20.
  self->spawnedTarget = high > low ? engine::Random::Range(low, high) : low;
}

// Shows 3, 2, 1 for one real second each. The new target is drawn before the ad is shown, so
// spawns made during the countdown are discarded, and the count restarts even if no ad appears.
engine::Routine AdvertisementManager::Countdown() {
  isShowingAdCountdown = true;
  for (int number = kCountdownFrom; number > 0; --number) {
    if (warningUI) warningUI->ShowCountdownNumber(number);
    co_await engine::wait::SecondsRealtime(1.0);
  }
  HideWarning();
  isShowingAdCountdown = false;
  RandomizeTarget();
  ShowInterstitial();
}

void AdvertisementManager::ShowInterstitial() {
  if (PrimaryReady() && !cooldown) {
    // Saved before the ad opens, so that whatever changes the time scale meanwhile can be undone
    // on closing.
    savedTimeScale = engine::Time::timeScale();
    engine::Ref<AdvertisementManager> self = this;
    engine::AdCallbacks callbacks;
    callbacks.onClosed = [self] {
      if (self) self->OnInterstitialClosed();
    };
    // A failed show ends like a closed one, restoring the time scale and loading the next ad, but
    // is posted to the main thread first.
    callbacks.onFailed = [self](const std::string&) {
      engine::MainThread::Post([self] {
        if (self) self->OnInterstitialClosed();
      });
    };
    engine::Platform::Advertising().Show(engine::AdKind::Interstitial, std::move(callbacks));
    StartCooldown();
    return;
  }
  engine::Log::Warning("Interstitial ad is not ready, showing the fallback ad.");
  ShowFallbackAd();
  if (!PrimaryReady()) LoadAd();
}

void AdvertisementManager::StartCooldown() {
  // Set before the routine starts, so the block holds from this moment and not from the closing of
  // the ad.
  cooldown = true;
  StartCoroutine(Cooldown());
}

engine::Routine AdvertisementManager::Cooldown() {
  engine::Log::Info("Advertisement cooldown started.");
  co_await engine::wait::SecondsRealtime(cooldownTime);
  // Must be cleared before CheckTarget, which would otherwise only hide the warning. With a target
  // of 30 and 34 spawns, the count drops to 29 and one spawn is left.
  cooldown = false;
  // One spawn short of the target, so the next spawn starts the countdown.
  if (spawnedObjects >= spawnedTarget) spawnedObjects = spawnedTarget - 1;
  CheckTarget();
  engine::Log::Info("Advertisement cooldown ended.");
}

void AdvertisementManager::OnInterstitialClosed() {
  engine::Time::SetTimeScale(savedTimeScale);
  LoadAd();
  StartCoroutine(RestoreTimeScaleLater());
}

// Looks again shortly after closing, in case something changed the time scale after it was
// restored. Only then is it set once more and TimeManager's percentage recalculated.
engine::Routine AdvertisementManager::RestoreTimeScaleLater() {
  co_await engine::wait::SecondsRealtime(kTimeScaleRecheck);
  if (engine::Time::timeScale() == savedTimeScale) co_return;
  engine::Time::SetTimeScale(savedTimeScale);
  if (TimeManager* time = TimeManager::Instance) time->CalculatePercent();
}

void AdvertisementManager::LoadAd() {
  AdvertisementManager* self = Instance;
  if (!self) return;
  if (IsOnline()) self->RequestAd();
  else self->ScheduleRetry();
  self->HideWarning();
}

void AdvertisementManager::RequestAd() {
  // One request at a time; the callback clears the flag on success and failure alike.
  if (isAdLoading) return;
  isAdLoading = true;
  engine::Ref<AdvertisementManager> self = this;
  engine::Platform::Advertising().Load(engine::AdKind::Interstitial, [self](bool ok, const std::string& error) {
    if (!self) return;
    self->isAdLoading = false;
    if (!ok) {
      engine::Log::Error("Interstitial ad failed to load: " + error);
      self->ScheduleRetry();
      return;
    }
    // A success starts the next series of retries from the short delay again.
    self->adRetryDelay = kFirstRetryDelay;
    engine::Log::Info("Interstitial ad loaded successfully.");
  });
}

void AdvertisementManager::ScheduleRetry() {
  engine::Ref<AdvertisementManager> self = this;
  // Both the pending test and the start of the routine happen in the posted call, on the main
  // thread.
  engine::MainThread::Post([self] {
    if (!self || self->adRetryPending) return;
    self->StartCoroutine(self->Retry());
  });
}

// Waits the current delay and doubles it for next time up to the cap: a delay of 10 under a cap of
// 60 gives 10, 20, 40, 60, 60.
engine::Routine AdvertisementManager::Retry() {
  adRetryPending = true;
  float delay = adRetryDelay;
  adRetryDelay = std::min(2.0f * delay, kLongestRetryDelay);
  co_await engine::wait::SecondsRealtime(delay);
  // Cleared before the next attempt, because ScheduleRetry drops a request while one is pending.
  adRetryPending = false;
  if (PrimaryReady()) co_return;
  if (IsOnline()) LoadAd();
  else ScheduleRetry();
}

void AdvertisementManager::LoadFallbackAd() {
  if (!fallbackAdvertising) return;
  engine::Ref<AdvertisementManager> self = this;
  fallbackAdvertising->Load(engine::AdKind::Interstitial, [self](bool ok, const std::string&) {
    // A failed load also clears the ready flag. No retry is scheduled; the next spawn at the
    // target or the next attempt to show asks again.
    if (self) self->isFallbackAdReady = ok;
  });
}

// With nothing ready, this only loads an ad for a later occasion.
void AdvertisementManager::ShowFallbackAd() {
  if (!fallbackAdvertising || !isFallbackAdReady || cooldown) {
    LoadFallbackAd();
    return;
  }
  engine::Ref<AdvertisementManager> self = this;
  engine::AdCallbacks callbacks;
  callbacks.onClosed = [self] {
    if (self) self->LoadFallbackAd();
  };
  callbacks.onFailed = [self](const std::string& error) {
    if (!self) return;
    self->isFallbackAdReady = false;
    engine::Log::Error("Fallback ad failed to show: " + error);
    self->LoadFallbackAd();
  };
  fallbackAdvertising->Show(engine::AdKind::Interstitial, std::move(callbacks));
  // A loaded fallback ad is used once; the flag returns with the next successful load.
  isFallbackAdReady = false;
  StartCooldown();
}

void AdvertisementManager::TryRequestRewardedAd() {
  TryInitializeAds();
  if (!isRewardedAdReady()) RequestRewardedAd();
}

void AdvertisementManager::RequestRewardedAd() {
  if (isRewardedAdLoading) return;
  if (!IsOnline()) return;
  isRewardedAdLoading = true;
  engine::Ref<AdvertisementManager> self = this;
  // The parameter `loaded` is the result of this request and hides the class's static flag of the
  // same name.
  engine::Platform::Advertising().Load(engine::AdKind::Rewarded, [self](bool loaded, const std::string& error) {
    if (self) self->isRewardedAdLoading = false;
    if (!loaded) {
      engine::Log::Error(error.empty() ? "Rewarded ad is null." : "Rewarded ad failed to load: " + error);
      return;
    }
    engine::Log::Info("Rewarded ad loaded successfully.");
  });
}

bool AdvertisementManager::isRewardedAdReady() const {
  return engine::Platform::Advertising().IsReady(engine::AdKind::Rewarded);
}

// When no ad is ready, neither callback is called and a load is requested instead. Otherwise the
// reward event runs first, even if the manager is gone by then, while the cooldown and
// onCooldownEnded need the manager alive.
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
  // Closing loads the next ad whether or not a reward was given.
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
