/*
 * Drives the AdvertisementManager through spawns, countdown, cooldown, retries and the consent
 * flow, with an in-memory advertising service in place of a real one. A test raises the spawn
 * count and calls CheckTarget, then steps the engine's clock so that countdowns and delays pass
 * without real waiting. The fake records how often it was initialised, asked to load and told to
 * show, and hands back the callbacks with which a test closes an ad. Platform, Network and
 * GDPRManager hold static state, so the fixture sets that state before a test builds its manager
 * and resets the first two afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Log.h"
#include "engine/net/Network.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/platform/LocalConsent.h"
#include "engine/platform/Platform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/AdvertisementManager.h"
#include "game/shell/GDPRManager.h"
#include "game/shell/WarningText.h"

using namespace engine;

namespace game {
namespace {

// An advertising service whose loads succeed or fail as told and whose shown ads stay
// open until the test closes them.
class FakeAds : public IAdvertising {
 public:
  bool loadsSucceed = true;
  int initializeCalls = 0;
  int loadCalls = 0;
  int shown = 0;
  bool ready[2] = {false, false};
  // The callbacks of the ad shown last. Calling open.onClosed() plays the part of the player
  // closing it, and another Show overwrites them.
  AdCallbacks open;

  // Answers before it returns, so the manager meets a success callback while its own call is still
  // running.
  void Initialize(std::function<void(bool ok)> done) override {
    ++initializeCalls;
    if (done) done(true);
  }
  void Load(AdKind kind, std::function<void(bool, const std::string&)> done) override {
    ++loadCalls;
    // A failed load also clears an ad of this kind that was ready before.
    ready[int(kind)] = loadsSucceed;
    if (done) done(loadsSucceed, loadsSucceed ? "" : "no fill");
  }
  bool IsReady(AdKind kind) const override { return ready[int(kind)]; }
  void Show(AdKind kind, AdCallbacks callbacks) override {
    ++shown;
    // Showing uses the ad up, so another one needs a new Load.
    ready[int(kind)] = false;
    open = std::move(callbacks);
  }
};

class AdvertisementManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Platform takes ownership here. The raw pointer stays with the fixture so that tests can set
    // and read the fake while it is installed.
    Platform::SetAdvertising(std::unique_ptr<IAdvertising>(primary));
    // With consent already settled the advertisements start within the first frames. Tests of the
    // consent flow set this back to false before they create the manager.
    GDPRManager::ConsentFlowFinished = true;
  }
  void TearDown() override {
    Network::SetReachabilityOverride(std::nullopt);
    Platform::Reset();
  }
  // Builds the manager and a wired indicator, then steps two frames so that their startup can run.
  // Whatever that startup depends on, such as failing loads or no network, has to be set before
  // this call.
  AdvertisementManager* Start() {
    ads = GameObject::Create("Advertisements")->AddComponent<AdvertisementManager>();
    GameObject* ui = GameObject::Create("Indicator");
    ui->AddComponent<RectTransform>();
    warning = ui->AddComponent<WarningText>();
    GameObject* icon = GameObject::Create("Icon", ui->transform());
    icon->AddComponent<RectTransform>();
    warning->_adIconObject = icon;
    warning->_adIconImage = icon->AddComponent<Image>();
    GameObject* digit = GameObject::Create("Digit", ui->transform());
    digit->AddComponent<RectTransform>();
    warning->_text = digit->AddComponent<Text>();
    engine.StepFrames(2);
    return ads;
  }
  // Stands for one object spawned by the player: the count goes up first, so the check already
  // sees the new object.
  void Spawn() {
    ++ads->spawnedObjects;
    AdvertisementManager::CheckTarget();
  }
  bool IconShown() const { return warning->_adIconObject->activeSelf(); }

  TestEngine engine;
  FakeAds* primary = new FakeAds();
  AdvertisementManager* ads = nullptr;
  WarningText* warning = nullptr;
};

TEST_F(AdvertisementManagerTest, TheIndicatorWarmsUpAndTheTargetStartsTheCountdown) {
  Start();
  EXPECT_EQ(warning->GetComponent<WarningText>(), ads->warningUI.get());
  EXPECT_EQ(primary->initializeCalls, 1);
  ASSERT_TRUE(primary->IsReady(AdKind::Interstitial));
  // The first target is 15. Spawns 1 to 11 leave the icon hidden, 12 to 14 show it in a warmer
  // colour each time, and the fifteenth starts the countdown.
  for (int i = 0; i < 11; ++i) Spawn();
  EXPECT_FALSE(IconShown());
  Color expected[] = {{1, 1, 1, 1}, {1, 0.92156863f, 0.015686275f, 1}, {1, 0, 0, 1}};
  for (const Color& colour : expected) {
    Spawn();
    EXPECT_TRUE(IconShown()) << ads->spawnedObjects;
    EXPECT_EQ(warning->_adIconImage->color, colour) << ads->spawnedObjects;
  }
  // A scale other than the default 1 lets the last check tell a restored scale from one that was
  // merely reset.
  Time::SetTimeScale(0.25f);
  Spawn();
  EXPECT_TRUE(ads->isShowingAdCountdown);
  for (std::string digit : {"3", "2", "1"}) {
    EXPECT_EQ(warning->_text->text, digit);
    EXPECT_FALSE(warning->_adIconImage->enabled());
    // Slightly more than a second, so that one step crosses exactly one digit change; the three
    // steps add up to 3.06 s.
    engine.StepSeconds(1.02);
  }
  engine.StepFrames(2);
  EXPECT_EQ(primary->shown, 1);
  EXPECT_FALSE(IconShown());
  EXPECT_EQ(ads->spawnedObjects, 0);
  EXPECT_TRUE(ads->cooldown);

  Time::SetTimeScale(0.0f);  // the ad froze the game
  primary->open.onClosed();
  // The scale from before the ad comes back, not the zero in force when the ad closed.
  EXPECT_EQ(Time::timeScale(), 0.25f);
}

// The upper end of the range is exclusive: {10, 20} gives 10 to 19. Equal ends are allowed and
// give that one value.
TEST_F(AdvertisementManagerTest, TargetsAreDrawnFromTheirRange) {
  Start();
  struct Case {
    std::array<int32_t, 2> range;
    int low, high;
  } cases[] = {{{10, 20}, 10, 19}, {{15, 15}, 15, 15}};
  for (const Case& c : cases) {
    ads->spawnTargetValues = c.range;
    std::set<int> seen;
    // With ten equally likely values, the chance that 300 draws miss a given one is 0.9 to the
    // power 300, about 2 in 10^14, so the checks on both ends are dependable.
    for (int i = 0; i < 300; ++i) {
      AdvertisementManager::RandomizeTarget();
      seen.insert(ads->spawnedTarget);
    }
    EXPECT_EQ(*seen.begin(), c.low);
    EXPECT_EQ(*seen.rbegin(), c.high);
  }
}

TEST_F(AdvertisementManagerTest, WithoutAnAdEverySpawnPastTheTargetAsksAgain) {
  primary->loadsSucceed = false;
  Start();
  LogCapture log;
  // The count starts at 14, so the two spawns bring it to 15 and 16, both at or past the target.
  ads->spawnedObjects = ads->spawnedTarget - 1;
  // Taken after Start, so the failed load from startup is left out of the difference.
  int loadsBefore = primary->loadCalls;
  Spawn();
  Spawn();
  EXPECT_FALSE(ads->isShowingAdCountdown);
  EXPECT_FALSE(IconShown());
  // The expected text stops before the retry value, which keeps the test independent of it.
  EXPECT_TRUE(log.Contains("Advertisement: target reached, no ad ready (started=True, loading=False, retry="));
  EXPECT_EQ(ads->spawnedObjects, 16) << "the count goes on";
  EXPECT_EQ(primary->loadCalls - loadsBefore, 2);
  primary->loadsSucceed = true;
  // The first of these spawns still finds no ad, but its request now succeeds; the second finds
  // the ad ready and starts the countdown.
  Spawn();
  Spawn();
  EXPECT_TRUE(ads->isShowingAdCountdown);
}

// adRetryDelay holds the wait after the one now running, because it is doubled, up to 120, as a
// retry is scheduled. It therefore reads 30 while the first wait of 15 s runs.
TEST_F(AdvertisementManagerTest, FailedLoadsRetryWithAGrowingDelay) {
  primary->loadsSucceed = false;
  Start();
  std::vector<float> delays;
  for (int i = 0; i < 5; ++i) {
    engine.StepFrames(2);
    delays.push_back(ads->adRetryDelay);
    // The step is longer than the running wait but too short for the one after it, so it crosses
    // one retry. Failures fall near 15, 45, 105, 225 and 345 s, while the steps end near 30, 90,
    // 210, 330 and 450 s.
    engine.StepSeconds(ads->adRetryDelay + 0.1);
  }
  EXPECT_EQ(delays, (std::vector<float>{30, 60, 120, 120, 120})) << "the waits ran 15, 30, 60, 120, 120";
  primary->loadsSucceed = true;
  // Longer than the 120 s limit, so the pending retry comes due. Its success puts the delay back
  // to 15.
  engine.StepSeconds(121);
  EXPECT_EQ(ads->adRetryDelay, 15);
}

TEST_F(AdvertisementManagerTest, TheCooldownLeavesTheCountOneShortOfTheTarget) {
  Start();
  // This affects the next draw. The target already drawn stays in force for the first ad, and 5
  // applies to the one after it.
  ads->spawnTargetValues = {5, 5};
  ads->spawnedObjects = ads->spawnedTarget - 1;
  Spawn();
  engine.StepSeconds(3.1);
  ASSERT_TRUE(ads->cooldown);
  // Eight spawns would pass the new target of 5. The count is held at 4, so the first spawn after
  // the cooldown brings the next countdown instead of an ad appearing the moment the cooldown
  // ends.
  for (int i = 0; i < 8; ++i) Spawn();
  EXPECT_FALSE(ads->isShowingAdCountdown) << "no countdown during the cooldown";
  primary->open.onClosed();
  engine.StepSeconds(ads->cooldownTime + 0.5);
  EXPECT_FALSE(ads->cooldown);
  EXPECT_EQ(ads->spawnedObjects, 4);
  Spawn();
  EXPECT_TRUE(ads->isShowingAdCountdown);
}

// Builds the manager without an indicator, so this also shows that the countdown and the ad work
// when there is no warning UI to draw on.
TEST_F(AdvertisementManagerTest, TheFallbackServiceStandsInForTheFirst) {
  auto fallback = std::make_shared<FakeAds>();
  ads = GameObject::Create("Advertisements")->AddComponent<AdvertisementManager>();
  ads->fallbackAdvertising = fallback;
  // Set before the first frames, so that the first service has no ad ready and the choice falls to
  // the fallback.
  primary->loadsSucceed = false;
  engine.StepFrames(2);
  // The consent was settled before the fallback was set: initialise it now.
  fallback->Initialize(nullptr);
  ads->LoadFallbackAd();
  ASSERT_TRUE(ads->isFallbackAdReady);
  ads->spawnedObjects = ads->spawnedTarget;
  AdvertisementManager::CheckTarget();
  ASSERT_TRUE(ads->isShowingAdCountdown);
  engine.StepSeconds(3.1);
  EXPECT_EQ(fallback->shown, 1);
  EXPECT_EQ(primary->shown, 0);
  EXPECT_TRUE(ads->cooldown) << "the same cooldown follows";
}

TEST_F(AdvertisementManagerTest, AdsWaitForTheConsentFlowAtMostFifteenSeconds) {
  GDPRManager::ConsentFlowFinished = false;
  Start();
  engine.StepSeconds(5);
  EXPECT_EQ(primary->initializeCalls, 0);
  // This flag is already true during the wait, whereas adsStarted tells that the service was
  // really started.
  EXPECT_TRUE(ads->isAdInitialized);
  // Brings the total to 15.5 s, just past the limit, with the consent flow still unfinished.
  engine.StepSeconds(10.5);
  EXPECT_EQ(primary->initializeCalls, 1);
  EXPECT_TRUE(ads->adsStarted);

  Ref<AdvertisementManager> later = GameObject::Create("Second")->AddComponent<AdvertisementManager>();
  engine.StepFrames(1);
  // The Ref turns empty because the second manager destroyed itself on finding an Instance.
  EXPECT_FALSE(later);
  EXPECT_EQ(AdvertisementManager::Instance, ads);
}

TEST_F(AdvertisementManagerTest, OfflineNothingIsAskedFor) {
  // Replaces the reachability set in SetUp, and comes before Start so that the manager is offline
  // from its first frame.
  Network::SetReachabilityOverride(NetworkReachability::NotReachable);
  Start();
  ads->spawnedObjects = ads->spawnedTarget;
  AdvertisementManager::CheckTarget();
  EXPECT_FALSE(ads->isAdInitialized);
  EXPECT_FALSE(IconShown());
  EXPECT_FALSE(ads->isShowingAdCountdown);
  EXPECT_EQ(primary->initializeCalls, 0);
}

// Each answer the consent stand-in can give takes its own way through the flow, and every
// way ends the flow, so the advertisements start long before their fifteen-second limit.
TEST_F(AdvertisementManagerTest, EveryConsentAnswerFinishesTheFlowAndTheAdsStart) {
  // One row is one path through the consent flow. formsShown is the number of forms the player
  // should see, and an empty logged means that no error mentioning consent may appear.
  struct Case {
    const char* name;
    std::string updateError;
    bool formAvailable;
    std::string loadError;
    ConsentStatus answer;
    std::string showError;
    int formsShown;
    std::string logged;
  } cases[] = {
      {"update error", "offline", true, "", ConsentStatus::Required, "", 0, "Consent Info Update Error: offline"},
      {"no form", "", false, "", ConsentStatus::Required, "", 0, ""},
      {"load error", "", true, "bad form", ConsentStatus::Required, "", 0, "Consent Form Load Error: bad form"},
      {"consent required", "", true, "", ConsentStatus::Required, "", 1, ""},
      {"required, shown badly", "", true, "", ConsentStatus::Required, "closed", 1, "Consent Form Show Error: closed"},
      {"not required", "", true, "", ConsentStatus::NotRequired, "", 0, ""},
      {"already obtained", "", true, "", ConsentStatus::Obtained, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh service per case starts its counters at zero. It takes the place of the fixture's,
    // so primary must not be used in this test.
    auto* service = new FakeAds();
    Platform::SetAdvertising(std::unique_ptr<IAdvertising>(service));
    auto* consent = new LocalConsent();
    consent->updateError = c.updateError;
    consent->formAvailable = c.formAvailable;
    consent->loadError = c.loadError;
    consent->answer = c.answer;
    consent->showError = c.showError;
    Platform::SetConsent(std::unique_ptr<IConsent>(consent));
    GDPRManager::ConsentFlowFinished = false;
    LogCapture log;

    Ref<GameObject> menu = GameObject::Create("Consent");
    auto* flow = menu->AddComponent<GDPRManager>();
    Ref<AdvertisementManager> manager = GameObject::Create("Advertisements")->AddComponent<AdvertisementManager>();
    bool sawFormOpen = false;
    // Single frames are needed to catch the moment when a form is open and the flow still
    // unfinished. The limit of ten lets a stuck flow fail in the checks below rather than hang the
    // test.
    for (int frame = 0; frame < 10 && !GDPRManager::ConsentFlowFinished; ++frame) {
      engine.StepFrames(1);
      sawFormOpen |= consent->formsShown() > 0 && !GDPRManager::ConsentFlowFinished;
    }
    EXPECT_EQ(sawFormOpen, c.formsShown > 0) << "a shown form holds the flow until it is dismissed";
    engine.StepSeconds(1);

    EXPECT_TRUE(GDPRManager::ConsentFlowFinished);
    EXPECT_EQ(consent->formsShown(), c.formsShown);
    // A form is kept when the update and the load both succeeded, even if it was not shown: "not
    // required" keeps one, "bad form" does not.
    EXPECT_EQ(flow->consentForm != nullptr, c.formAvailable && c.loadError.empty() && c.updateError.empty());
    if (c.logged.empty()) EXPECT_FALSE(log.Contains(LogLevel::Error, "Consent"));
    else EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
    EXPECT_EQ(service->initializeCalls, 1) << "the advertisements do not wait out their limit";
    // Both objects go before the next case, as a surviving manager would make the next one destroy
    // itself as a duplicate.
    GameObject::DestroyImmediate(menu.get());
    if (manager) GameObject::DestroyImmediate(manager->gameObject());
  }
}

}  // namespace
}  // namespace game
