/*
 * Tests the options panel: how it loads stored preferences into its controls, stores changes, and
 * passes them on to the camera, the mixer, slow motion and autosave. Preferences are set first and
 * MakePanel called after, because the panel reads them when it is activated. MakePanel builds the
 * controls in their scene states and Bind connects them to the handlers, so a stored value that
 * differs from the scene runs its handler as in the game. The results are read from static flags,
 * the preferences and the services themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Tonemapping.h"
#include "engine/render/VolumeProfile.h"
#include "game/core/Settings.h"
#include "game/core/TimeManager.h"
#include "game/scene/AutosaveManager.h"
#include "game/shell/MenuManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/DynamicToggleColor.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

// The options panel as a scene lays it out: its controls with their scene states, and
// the change events bound to the handlers the scene binds.
class SettingsTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // Each test starts as a first run; whatever should count as stored is written by the test
    // before it calls MakePanel.
    Prefs::DeleteAll();
    // A static flag outlives a test, so it is reset here and again in TearDown.
    GraphicsQualityManager::isPotato = false;
    camera->GetComponent<Camera>()->postProcessing = true;
    auto* autosave = GameObject::Create("Autosave");
    autosave->AddComponent<AutosaveManager>();
  }
  void TearDown() override { GraphicsQualityManager::isPotato = false; }

  Toggle* MakeToggle(const std::string& name, bool on) {
    auto* toggle = GameObject::Create(name, panelRoot->transform())->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
  }
  Slider* MakeSlider(const std::string& name, float min, float max, float value) {
    auto* slider = GameObject::Create(name, panelRoot->transform())->AddComponent<Slider>();
    // The range goes in before the value, so that the value is set against its final limits.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
    return slider;
  }

  // Scene states: gore on, everything else off; sliders at 1, 1, 50, 20 %, 5 min, 6 files.
  Settings* MakePanel(std::function<void(Settings&)> tune = {}) {
    // The panel stays inactive until every control is in place and bound. Its creation step runs
    // on activation and would otherwise find empty fields.
    panelRoot = GameObject::Create("Options");
    panelRoot->SetActive(false);
    auto* s = panelRoot->AddComponent<Settings>();
    // Index 4 has no toggle, which leaves 14, one for each entry of the table in Bind.
    for (int i = 0; i < 15; ++i)
      if (i != 4) s->toggles[i] = MakeToggle("Toggle " + std::to_string(i), i == Settings::kGore);
    s->physicalShellsToggle = MakeToggle("Shells", false);
    s->showStatsToggle = MakeToggle("Stats", false);
    s->defaultGraphicsModeToggle = MakeToggle("Default", true);
    s->performanceGraphicsModeToggle = MakeToggle("Performance", false);
    s->potatoModeToggle = MakeToggle("Potato", false);
    for (Toggle* t : {s->defaultGraphicsModeToggle.get(), s->performanceGraphicsModeToggle.get()}) {
      auto* look = t->gameObject()->AddComponent<DynamicToggleColor>();
      look->toggleSprite = t->gameObject()->AddComponent<Image>();
    }
    s->postProcessing = GameObject::Create("Post", panelRoot->transform());
    s->postProcessingSettingsGroup = GameObject::Create("PP Row", panelRoot->transform());
    s->acesSettingsGroup = GameObject::Create("ACES Row", panelRoot->transform());
    s->postProcessingVolume = GameObject::Create("Volume")->AddComponent<Volume>();
    s->postProcessingVolume->profile()->Add<Tonemapping>();
    s->effectSlider = MakeSlider("Effects", 0, 1, 1);
    s->ambientSlider = MakeSlider("Ambient", 0, 1, 1);
    s->zoomSensitivitySlider = MakeSlider("Zoom", 1, 100, 50);
    s->slowMoPercentageSlider = MakeSlider("SlowMo", 5, 90, 20);
    s->autosaveIntervalSlider = MakeSlider("Interval", 0, 30, 5);
    s->autosaveLimitSlider = MakeSlider("Limit", 0, 20, 6);
    s->rotationTypeDropdown = GameObject::Create("Rotation", panelRoot->transform())->AddComponent<Dropdown>();
    s->rotationTypeDropdown->options = {{"Relative"}, {"Absolute"}};
    s->audioMixer = &AudioEngine::mixer();
    s->shareLogButton = GameObject::Create("Share Log", panelRoot->transform());
    // Bound before activation, so that changes made while loading reach the handlers and are
    // counted; tune comes last and can override anything set above.
    Bind(*s);
    if (tune) tune(*s);
    panelRoot->SetActive(true);
    // One frame lets whatever the panel does in its first frame finish before a test looks.
    StepFrames(1);
    return s;
  }

  void Bind(Settings& s) {
    using Handler = void (Settings::*)(bool);
    const std::pair<int, Handler> bound[] = {
        {Settings::kGore, &Settings::UpdateGore},
        {Settings::kPostProcessing, &Settings::UpdatePP},
        {Settings::kTracerAmmoByDefault, &Settings::UpdateTracerAmmoByDefault},
        {Settings::kCameraShaking, &Settings::UpdateCameraShaking},
        {Settings::kEnabledAutoSave, &Settings::SetEnabledAutosave},
        {Settings::kAutoSaveOnExit, &Settings::SetAutoSaveOnExit},
        {Settings::kAutoSaveOnSwitching, &Settings::SetAutoSaveOnSwitching},
        {Settings::kAutoSaveIndicator, &Settings::SetAutosaveIndicator},
        {Settings::kSmoothModsLoading, &Settings::UpdateSmoothModsLoading},
        {Settings::kWireCamera, &Settings::UpdateWireCamera},
        {Settings::kClothingDamage, &Settings::UpdateClothingDamage},
        {Settings::kDisableCollisionAfterDeath, &Settings::UpdateBrellowsCollisionAfterDeath},
        {Settings::kExperimentalGore, &Settings::UpdateExperimentalGore},
        {Settings::kACESColorGrading, &Settings::UpdateACES},
    };
    Settings* p = &s;
    for (auto [index, handler] : bound)
      s.toggles[index]->onValueChanged.Add([p, handler = handler, index = index](bool v) {
        // The counter is looked up when the event fires, which is why it may be added after the
        // loop. It counts before the handler runs.
        ++p->gameObject()->GetComponent<Counter>()->calls[index];
        (p->*handler)(v);
      });
    s.gameObject()->AddComponent<Counter>();
    s.physicalShellsToggle->onValueChanged.Add([p](bool v) { p->UpdatePhysicalShells(v); });
    s.effectSlider->onValueChanged.Add([p](float v) { p->SetEffectsVoluve(v); });
    s.ambientSlider->onValueChanged.Add([p](float v) { p->SetAmbientVoluve(v); });
    s.zoomSensitivitySlider->onValueChanged.Add([p](float v) { p->SetZoomSensitivity(v); });
    s.slowMoPercentageSlider->onValueChanged.Add([p](float v) { p->SetSlowMoPercentage(v); });
    s.autosaveIntervalSlider->onValueChanged.Add([p](float v) { p->SetAutoSaveInterval(v); });
    s.autosaveLimitSlider->onValueChanged.Add([p](float v) { p->SetAutoSaveLimit(v); });
    s.rotationTypeDropdown->onValueChanged.Add([p](int) { p->SetRotationType(); });
  }

  // How often each toggle's scene-bound handler ran.
  struct Counter : Behaviour {
    static constexpr const char* kTypeName = "SettingsTest.Counter";
    // Indexing creates a missing entry as 0, so a handler that never ran reads as zero calls.
    std::map<int, int> calls;
  };
  int Calls(Settings* s, int index) { return s->GetComponent<Counter>()->calls[index]; }

  static float Db(const char* parameter) {
    float v = 0;
    AudioEngine::mixer().GetFloat(parameter, v);
    return v;
  }

  GameObject* panelRoot = nullptr;
};

// With nothing stored, the panel writes the scene's state under each key: 1 for gore, 0 for the
// others. The shells option is the exception, as it starts at 1 although its toggle is off in the
// scene. Sliders are applied without being stored, so slow motion is 20 while its key is missing.
TEST_F(SettingsTest, FirstRunWritesEveryOnOffKeyFromTheScene) {
  Settings* s = MakePanel();
  const char* keys[] = {"Gore", "PostProcessing", "TracerAmmoByDefault", "CameraShaking", "EnabledAutoSave",
                        "AutoSaveOnExit", "AutoSaveOnSwitching", "AutoSaveIndicator", "SmoothModsLoading",
                        "WireCamera", "ClothingDamage", "BrellowsDisableCollisionAfterDeath", "ExperimentalGore",
                        "isACESColorGrading", "ShowStats"};
  for (const char* key : keys) {
    ASSERT_TRUE(Prefs::HasKey(key)) << key;
    // The default of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(Prefs::GetInt(key, -1), std::string(key) == "Gore" ? 1 : 0) << key;
  }
  EXPECT_EQ(Prefs::GetInt("PhysicalShells", -1), 1);
  EXPECT_TRUE(Settings::isPhysicalShellsEnabled);
  EXPECT_TRUE(s->physicalShellsToggle->isOn());
  EXPECT_TRUE(Settings::isGoreEnabled);
  EXPECT_FALSE(Prefs::HasKey("SlowMoPercentage"));
  EXPECT_EQ(TimeManager::slowMotionValue, 20);
  EXPECT_EQ(Calls(s, Settings::kGore), 0) << "a stored state equal to the scene's runs no handler";
  EXPECT_FALSE(AutosaveManager::AutosaveEnabled);
  EXPECT_FALSE(s->shareLogButton->activeSelf()) << "not a test build";
}

// A handler runs only where the stored state differs from the scene's: gore is on there and stored
// as 0, camera shaking off and stored as 1, so each runs once. The wire camera has nothing stored
// and stays untouched.
TEST_F(SettingsTest, StoredStatesWinAndRunTheirHandlerOnce) {
  Prefs::SetInt("PhysicalShells", 0);
  Prefs::SetInt("Gore", 0);
  Prefs::SetInt("CameraShaking", 1);
  Prefs::SetInt("ShowStats", 1);
  std::vector<bool> stats;
  // Added before the panel exists, so that a notification sent during loading would be caught.
  auto id = Settings::OnStatsDisplayChanged.Add([&](bool v) { stats.push_back(v); });
  Settings* s = MakePanel();
  EXPECT_FALSE(Settings::isPhysicalShellsEnabled) << "a stored 0 beats the initial flag";
  EXPECT_FALSE(Settings::isGoreEnabled);
  EXPECT_TRUE(Settings::isCameraShakingEnabled);
  EXPECT_EQ(Calls(s, Settings::kGore), 1);
  EXPECT_EQ(Calls(s, Settings::kCameraShaking), 1);
  EXPECT_EQ(Calls(s, Settings::kWireCamera), 0);
  EXPECT_TRUE(Settings::isStatsDisplayEnabled);
  EXPECT_TRUE(s->showStatsToggle->isOn());
  EXPECT_TRUE(stats.empty()) << "its handler is bound after loading; the overlay reads the key itself";
  s->showStatsToggle->SetIsOn(false);
  EXPECT_EQ(stats, std::vector<bool>{false});
  EXPECT_EQ(Prefs::GetInt("ShowStats", -1), 0);
  // The event is static and the callback refers to a local vector, so it must be removed before
  // the test returns.
  Settings::OnStatsDisplayChanged.Remove(id);
}

// A half goes to the even neighbour: 0.5 to 0, 1.5 to 2 and 2.5 to 2, where rounding halves up
// would give 1, 2 and 3. The handlers are called directly, so the sliders' ranges play no part.
TEST_F(SettingsTest, IntegerOptionsRoundHalvesToEven) {
  Settings* s = MakePanel();
  struct Case {
    float value;
    int stored;
  };
  for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{7.6f, 8}}) {
    s->SetSlowMoPercentage(c.value);
    s->SetAutoSaveInterval(c.value);
    s->SetAutoSaveLimit(c.value);
    EXPECT_EQ(Prefs::GetInt("SlowMoPercentage", -1), c.stored) << c.value;
    EXPECT_EQ(TimeManager::slowMotionValue, c.stored);
    EXPECT_EQ(Prefs::GetInt("AutoSaveInterval", -1), c.stored);
    EXPECT_EQ(Prefs::GetInt("AutoSaveLimit", -1), c.stored);
  }
  // Zero is stored as it is, but the services apply a lower bound: 10 seconds between saves and at
  // least one file.
  s->SetAutoSaveInterval(0);
  EXPECT_EQ(AutosaveManager::Instance()->saveIntervalSeconds, 10) << "0 minutes still saves every 10 s";
  s->SetAutoSaveLimit(0);
  EXPECT_EQ(AutosaveManager::GetAutosaveLimit(), 1);
}

// Volumes from 0 to 1 reach the mixer as 20 * log10(v) decibels: 0.5 gives about -6.02 and 0 gives
// minus infinity. The effects volume drives the UI channel too. Minutes become seconds, so an
// interval of 2 arrives as 120.
TEST_F(SettingsTest, StoredSlidersReachTheMixerCameraAndServices) {
  Prefs::SetFloat("EffectsVolume", 0.5f);
  Prefs::SetFloat("AmbientVolume", 0.0f);
  Prefs::SetFloat("ZoomSensitivity", 71.0f);
  Prefs::SetInt("SlowMoPercentage", 35);
  Prefs::SetInt("AutoSaveInterval", 2);
  Prefs::SetInt("RotationType", 1);
  Settings* s = MakePanel();
  EXPECT_NEAR(Db("EffectsVolume"), 20 * std::log10(0.5f), 1e-4);
  EXPECT_NEAR(Db("UIVolume"), 20 * std::log10(0.5f), 1e-4);
  EXPECT_TRUE(std::isinf(Db("AmbientVolume")) && Db("AmbientVolume") < 0) << "silence";
  EXPECT_FLOAT_EQ(CameraMovement::Instance->touchZoomSpeed, 1.0f);
  EXPECT_EQ(TimeManager::slowMotionValue, 35);
  EXPECT_EQ(AutosaveManager::Instance()->saveIntervalSeconds, 120);
  EXPECT_EQ(AutosaveManager::GetAutosaveLimit(), 6) << "the scene's limit goes in when none is stored";
  EXPECT_EQ(s->rotationTypeDropdown->value(), 1);
  EXPECT_TRUE(Settings::isOldRotation);
}

// Performance mode overrides the effects without touching the stored choice: camera,
// post-processing object and tonemapping go off, while both option flags stay on. That is why
// switching back restores them with no further input.
TEST_F(SettingsTest, PerformanceModeHidesRowsAndTurnsEffectsOffKeepingThePlayersChoice) {
  Prefs::SetInt("PostProcessing", 1);
  Prefs::SetInt("isACESColorGrading", 1);
  Settings* s = MakePanel();
  auto* tonemapping = s->postProcessingVolume->profile()->Get<Tonemapping>();
  auto* cam = camera->GetComponent<Camera>();
  EXPECT_TRUE(cam->postProcessing);
  EXPECT_TRUE(tonemapping->active);
  EXPECT_EQ(tonemapping->mode.value, TonemappingMode::ACES);

  // Setting one mode toggle has to move the other two along: default goes off and potato goes on.
  s->performanceGraphicsModeToggle->SetIsOn(true);
  EXPECT_TRUE(Settings::isPotatoMode);
  EXPECT_FALSE(s->defaultGraphicsModeToggle->isOn());
  EXPECT_TRUE(s->potatoModeToggle->isOn());
  EXPECT_FALSE(s->postProcessingSettingsGroup->activeSelf());
  EXPECT_FALSE(s->acesSettingsGroup->activeSelf());
  EXPECT_FALSE(cam->postProcessing);
  EXPECT_FALSE(s->postProcessing->activeSelf());
  EXPECT_FALSE(tonemapping->active);
  EXPECT_TRUE(Settings::isPostProcessingEnabled && Settings::isACESColorGrading);
  // The colour of the mode switched off is checked too, since it must follow a change made by code
  // and not by a tap.
  auto* look = s->defaultGraphicsModeToggle->GetComponent<DynamicToggleColor>();
  EXPECT_EQ(look->toggleSprite->color, look->disabledColor);

  s->defaultGraphicsModeToggle->SetIsOn(true);
  EXPECT_FALSE(Settings::isPotatoMode);
  EXPECT_TRUE(cam->postProcessing);
  EXPECT_TRUE(tonemapping->active);
  EXPECT_TRUE(s->acesSettingsGroup->activeSelf());
  EXPECT_EQ(Prefs::GetInt("GraphicsMode", -1), 0);
}

TEST_F(SettingsTest, TesterBuildShowsTheShareLogButton) {
  // The flag is static and takes effect while the panel is built, so it is put back right after
  // MakePanel; the button keeps the state it was given.
  MenuManager::IsTesterBuild = true;
  Settings* s = MakePanel();
  MenuManager::IsTesterBuild = false;
  EXPECT_TRUE(s->shareLogButton->activeSelf());
}

}  // namespace
}  // namespace game
