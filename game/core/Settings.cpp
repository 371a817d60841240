/*
 * Carries option values between the preference store, the panel's controls and the running game.
 * Awake loads the on/off options and the graphics mode, then subscribes the toggles handled in
 * code; Start loads the sliders. After that a changed control calls an Update or Set method, which
 * writes the key and updates a static flag or a service. The graphics mode takes a longer path:
 * the panel only asks GraphicsQualityManager to switch, and the manager's change event brings the
 * new mode back to the flag, controls and effects. The flags are static, so they are shared
 * between panels and outlive them.
 */
#include "game/core/Settings.h"

#include <cmath>
#include <limits>

#include "engine/base/Mathf.h"
#include "engine/io/Prefs.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/render/Tonemapping.h"
#include "engine/render/VolumeProfile.h"
#include "game/core/AudioManager.h"
#include "game/core/AutosaveSettings.h"
#include "game/core/BuildInfo.h"
#include "game/core/RuntimeTesterLogger.h"
#include "game/core/TimeManager.h"
#include "game/core/ViewCamera.h"
#include "game/core/ToggleLook.h"

namespace game {

using engine::Prefs;

namespace {
// Tests start each engine with the options a fresh run has.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  // The flags are inline statics and would otherwise carry over from one engine to the next. These
  // values repeat the initializers in the header, so a new flag needs an entry in both places.
  Settings::isGoreEnabled = Settings::isPostProcessingEnabled = Settings::isTracerAmmoByDefault = false;
  Settings::isOldRotation = Settings::isCameraShakingEnabled = Settings::isSmoothModsLoading = false;
  Settings::isWireCamera = Settings::isClothingDamage = Settings::isBrellowsDisableCollisionAfterDeath = false;
  Settings::isExperimentalGore = Settings::isACESColorGrading = Settings::isPotatoMode = false;
  Settings::isStatsDisplayEnabled = false;
  Settings::isPhysicalShellsEnabled = true;
}, true);

// Scene references may be unassigned, so a missing object is skipped.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

void Settings::Reflect(engine::ComponentType& t) {
  t.Op("PlayClickSound", &Settings::PlayClickSound);
  t.Op("ShareDebugLog", &Settings::ShareDebugLog);
  t.Op("SetRotationType", &Settings::SetRotationType);
  t.Op("UpdatePotatoMode", &Settings::UpdatePotatoMode);
}

void Settings::Awake() {
  // Loading comes before binding so that restoring the stats toggle does not run
  // UpdateStatsDisplay, which would write the key again and raise OnStatsDisplayChanged.
  LoadKeys();
  BindCodeToggles();
}

void Settings::Start() {
  Show(shareLogButton, BuildInfo::IsTesterBuild);
  LoadSliders();
}

void Settings::OnEnable() {
  // The lambda captures `this`, so the id is kept for OnDisable to remove it.
  subscriptions_.mode =
      GraphicsQualityManager::OnGraphicsModeChanged.Add([this](GraphicsMode mode) { HandleGraphicsModeChanged(mode); });
}

void Settings::OnDisable() {
  GraphicsQualityManager::OnGraphicsModeChanged.Remove(subscriptions_.mode);
  subscriptions_.mode = 0;
}

// The toggle handlers stay bound while the panel is disabled and are removed only here. They
// capture `this`, so they must not outlive the panel; a toggle may already be gone, hence the
// checks.
void Settings::OnDestroy() {
  if (defaultGraphicsModeToggle) defaultGraphicsModeToggle->onValueChanged.Remove(subscriptions_.defaultToggle);
  if (performanceGraphicsModeToggle) performanceGraphicsModeToggle->onValueChanged.Remove(subscriptions_.performanceToggle);
  if (showStatsToggle) showStatsToggle->onValueChanged.Remove(subscriptions_.statsToggle);
}

// A missing key takes the toggle's scene state and is written at once. Setting the toggle
// notifies only on a real change, so its scene-bound handler runs just for a stored state
// that differs from the scene's.
void Settings::LoadToggle(const std::string& key, engine::Toggle* toggle, bool& flag) {
  // With no toggle assigned, a missing key is stored as 0.
  if (!Prefs::HasKey(key)) Prefs::SetInt(key, toggle && toggle->isOn() ? 1 : 0);
  // Only a stored 1 counts as on. The flag is set before the toggle, so a handler that runs
  // already sees the new value.
  flag = Prefs::GetInt(key, 0) == 1;
  if (toggle) toggle->SetIsOn(flag);
}

void Settings::LoadKeys() {
  struct OnOff {
    const char* key;
    int index;
    bool* flag;
  };
  // The autosave switches land in the service below; these hold them meanwhile.
  bool enabled = false, onExit = false, onSwitching = false, indicator = false;
  // Each key must match the string its Update or Set method writes, or the choice is lost on the
  // next load. The index must match the toggle's place in the scene's array.
  const OnOff options[] = {
      {"Gore", kGore, &isGoreEnabled},
      {"PostProcessing", kPostProcessing, &isPostProcessingEnabled},
      {"TracerAmmoByDefault", kTracerAmmoByDefault, &isTracerAmmoByDefault},
      {"CameraShaking", kCameraShaking, &isCameraShakingEnabled},
      {"EnabledAutoSave", kEnabledAutoSave, &enabled},
      {"AutoSaveOnExit", kAutoSaveOnExit, &onExit},
      {"AutoSaveOnSwitching", kAutoSaveOnSwitching, &onSwitching},
      {"AutoSaveIndicator", kAutoSaveIndicator, &indicator},
      {"SmoothModsLoading", kSmoothModsLoading, &isSmoothModsLoading},
      {"WireCamera", kWireCamera, &isWireCamera},
      {"ClothingDamage", kClothingDamage, &isClothingDamage},
      {"BrellowsDisableCollisionAfterDeath", kDisableCollisionAfterDeath, &isBrellowsDisableCollisionAfterDeath},
      {"ExperimentalGore", kExperimentalGore, &isExperimentalGore},
      {"isACESColorGrading", kACESColorGrading, &isACESColorGrading},
  };
  for (const OnOff& o : options) LoadToggle(o.key, toggles[o.index].get(), *o.flag);
  LoadToggle("ShowStats", showStatsToggle.get(), isStatsDisplayEnabled);

  // Pushed explicitly because a toggle that already shows the stored state runs no handler.
  AutosaveSettings::SetAutosaveEnabled(enabled);
  AutosaveSettings::AutosaveOnExit = onExit;
  // The switching option is kept under its own key but controls the service's pause flag.
  AutosaveSettings::AutosaveOnPause = onSwitching;
  AutosaveSettings::ShowAutosaveIcon = indicator;

  // Writing 1 first makes a fresh install start with shells on, whatever the toggle's scene state
  // and even when no toggle is assigned.
  if (!Prefs::HasKey("PhysicalShells")) Prefs::SetInt("PhysicalShells", 1);
  LoadToggle("PhysicalShells", physicalShellsToggle.get(), isPhysicalShellsEnabled);

  // Without a key the dropdown and the flag stay as they are.
  if (Prefs::HasKey("RotationType")) {
    int index = Prefs::GetInt("RotationType", 0);
    if (rotationTypeDropdown) rotationTypeDropdown->SetValue(index);
    // Set directly, so the stored choice also works without a dropdown.
    isOldRotation = index == 1;
  }
  isPotatoMode = GraphicsQualityManager::IsPotato();
  // Must follow the loading above, because it applies the post-processing and tone-mapping flags
  // read there.
  ApplyGraphicsModeUi(GraphicsQualityManager::CurrentMode());
}

void Settings::BindCodeToggles() {
  if (defaultGraphicsModeToggle)
    subscriptions_.defaultToggle =
        defaultGraphicsModeToggle->onValueChanged.Add([this](bool v) { HandleDefaultGraphicsModeToggle(v); });
  if (performanceGraphicsModeToggle)
    subscriptions_.performanceToggle =
        performanceGraphicsModeToggle->onValueChanged.Add([this](bool v) { HandlePerformanceGraphicsModeToggle(v); });
  if (showStatsToggle) subscriptions_.statsToggle = showStatsToggle->onValueChanged.Add([this](bool v) { UpdateStatsDisplay(v); });
}

// Setting a slider runs its scene-bound handler when the value changes, which writes the
// key back and applies the value.
void Settings::LoadSliders() {
  // The pairs hold pointers to the Ref fields, so a stored volume reaches the mixer even when its
  // slider is unassigned.
  for (auto [key, slider] : {std::pair{"EffectsVolume", &effectSlider}, std::pair{"AmbientVolume", &ambientSlider}}) {
    if (!Prefs::HasKey(key)) continue;
    float value = Prefs::GetFloat(key, 1.0f);
    if (*slider) (*slider)->SetValue(value);
    // Called directly because a slider already at the stored value runs no handler. The key is
    // turned into a std::string to compare text, not pointers. Interface sounds have no slider of
    // their own here and follow the effects volume.
    if (std::string(key) == "EffectsVolume") SetVolume(key, value, {"EffectsVolume", "UIVolume"});
    else SetVolume(key, value, {"AmbientVolume"});
  }
  if (Prefs::HasKey("ZoomSensitivity") && zoomSensitivitySlider)
    zoomSensitivitySlider->SetValue(Prefs::GetFloat("ZoomSensitivity", 1.0f));
  if (Prefs::HasKey("SlowMoPercentage")) {
    if (slowMoPercentageSlider) slowMoPercentageSlider->SetValue(static_cast<float>(Prefs::GetInt("SlowMoPercentage", 0)));
  } else {
    // The default goes straight to TimeManager without writing a key, so it stays a default until
    // the player moves the slider.
    TimeManager::slowMotionValue = kDefaultSlowMoPercentage;
  }
  if (autosaveIntervalSlider) {
    if (Prefs::HasKey("AutoSaveInterval"))
      autosaveIntervalSlider->SetValue(static_cast<float>(Prefs::GetInt("AutoSaveInterval", 0)));
    // Reads the value back from the slider, so its scene value serves as the default when no key
    // is stored.
    AutosaveSettings::SetAutosaveInterval(autosaveIntervalSlider->value());
  }
  if (autosaveLimitSlider) {
    // Without a key the slider's scene value is applied but not saved.
    if (Prefs::HasKey("AutoSaveLimit")) autosaveLimitSlider->SetValue(static_cast<float>(Prefs::GetInt("AutoSaveLimit", 0)));
    else AutosaveSettings::SetAutosaveLimit(engine::Mathf::RoundToInt(autosaveLimitSlider->value()));
  }
}

// Takes the flag by reference so that it serves both this class's statics and those of
// AutosaveSettings. The 1 or 0 it writes is what LoadToggle reads back.
void Settings::SetFlag(bool& flag, const std::string& key, bool value) {
  flag = value;
  Prefs::SetInt(key, value ? 1 : 0);
}

void Settings::UpdateGore(bool value) { SetFlag(isGoreEnabled, "Gore", value); }

// Saves the player's choice as given; SetPostProcessing then decides whether the current graphics
// mode lets it take effect.
void Settings::UpdatePP(bool value) {
  SetFlag(isPostProcessingEnabled, "PostProcessing", value);
  SetPostProcessing(value);
}

void Settings::UpdateTracerAmmoByDefault(bool value) { SetFlag(isTracerAmmoByDefault, "TracerAmmoByDefault", value); }
void Settings::UpdateCameraShaking(bool value) { SetFlag(isCameraShakingEnabled, "CameraShaking", value); }

// The service takes this switch through a method, not a plain flag, so SetFlag cannot be used.
void Settings::SetEnabledAutosave(bool value) {
  AutosaveSettings::SetAutosaveEnabled(value);
  Prefs::SetInt("EnabledAutoSave", value ? 1 : 0);
}

void Settings::SetAutoSaveOnExit(bool value) { SetFlag(AutosaveSettings::AutosaveOnExit, "AutoSaveOnExit", value); }
void Settings::SetAutoSaveOnSwitching(bool value) {
  SetFlag(AutosaveSettings::AutosaveOnPause, "AutoSaveOnSwitching", value);
}
void Settings::SetAutosaveIndicator(bool value) {
  SetFlag(AutosaveSettings::ShowAutosaveIcon, "AutoSaveIndicator", value);
}
void Settings::UpdateSmoothModsLoading(bool value) { SetFlag(isSmoothModsLoading, "SmoothModsLoading", value); }
void Settings::UpdateWireCamera(bool value) { SetFlag(isWireCamera, "WireCamera", value); }
void Settings::UpdateClothingDamage(bool value) { SetFlag(isClothingDamage, "ClothingDamage", value); }
void Settings::UpdateBrellowsCollisionAfterDeath(bool value) {
  SetFlag(isBrellowsDisableCollisionAfterDeath, "BrellowsDisableCollisionAfterDeath", value);
}
void Settings::UpdateExperimentalGore(bool value) { SetFlag(isExperimentalGore, "ExperimentalGore", value); }

void Settings::UpdateACES(bool value) {
  isACESColorGrading = value;
  // The choice is saved either way but applied only in Default mode. Turned on in Performance, it
  // stores 1 and applies false; ApplyGraphicsModeUi applies it once the mode returns to Default.
  ApplyACESRuntime(value && GraphicsQualityManager::CurrentMode() == GraphicsMode::Default);
  Prefs::SetInt("isACESColorGrading", value ? 1 : 0);
}

void Settings::UpdateStatsDisplay(bool value) {
  SetFlag(isStatsDisplayEnabled, "ShowStats", value);
  // Raised after the flag is set, so a listener that reads the static sees the new value.
  OnStatsDisplayChanged.Invoke(value);
}

void Settings::UpdatePhysicalShells(bool value) { SetFlag(isPhysicalShellsEnabled, "PhysicalShells", value); }

float Settings::ToDecibels(float linear) {
  // Written as a negated comparison so that NaN, like zero and negative gains, also gives minus
  // infinity.
  if (!(linear > 0.0f)) return -std::numeric_limits<float>::infinity();
  // A gain of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
  return 20.0f * std::log10(linear);
}

void Settings::SetVolume(const std::string& key, float value, std::initializer_list<const char*> parameters) {
  // Saved before the mixer check, so the choice is kept even when no mixer is assigned.
  Prefs::SetFloat(key, value);
  if (!audioMixer) return;
  for (const char* parameter : parameters) audioMixer->SetFloat(parameter, ToDecibels(value));
}

void Settings::SetEffectsVoluve(float value) { SetVolume("EffectsVolume", value, {"EffectsVolume", "UIVolume"}); }
void Settings::SetAmbientVoluve(float value) { SetVolume("AmbientVolume", value, {"AmbientVolume"}); }

void Settings::SetZoomSensitivity(float value) {
  Prefs::SetFloat("ZoomSensitivity", value);
  // A slider value of 71 gives a speed of 1, and 35.5 gives 0.5. With no active camera only the
  // preference changes.
  if (ViewCamera::active) ViewCamera::active->touchZoomSpeed = value / kZoomSensitivityDivisor;
}

void Settings::SetSlowMoPercentage(float value) {
  // Stored as an integer because LoadSliders reads the key with GetInt; 19.7 is saved and applied
  // as 20.
  int percent = engine::Mathf::RoundToInt(value);
  Prefs::SetInt("SlowMoPercentage", percent);
  TimeManager::slowMotionValue = static_cast<float>(percent);
}

void Settings::SetAutoSaveInterval(float value) {
  // The store and the service get the same rounded number, so a reload gives the interval that was
  // in use.
  int minutes = engine::Mathf::RoundToInt(value);
  Prefs::SetInt("AutoSaveInterval", minutes);
  AutosaveSettings::SetAutosaveInterval(static_cast<float>(minutes));
}

void Settings::SetAutoSaveLimit(float value) {
  int count = engine::Mathf::RoundToInt(value);
  Prefs::SetInt("AutoSaveLimit", count);
  AutosaveSettings::SetAutosaveLimit(count);
}

void Settings::SetRotationType() {
  if (!rotationTypeDropdown) return;
  // The handler takes no argument, so the choice is read from the dropdown. Only index 1 selects
  // the old rotation.
  int index = rotationTypeDropdown->value();
  Prefs::SetInt("RotationType", index);
  isOldRotation = index == 1;
}

void Settings::HandleDefaultGraphicsModeToggle(bool value) {
  // Reacts only to being switched on. When the two mode toggles swap, the one going off is
  // ignored, so one click makes one request.
  if (value) UpdateGraphicsMode(false);
}

void Settings::HandlePerformanceGraphicsModeToggle(bool value) {
  if (value) UpdateGraphicsMode(true);
}

// A single toggle for both modes, so unlike the pair above it acts on off as well.
void Settings::UpdatePotatoMode(bool value) { UpdateGraphicsMode(value); }

void Settings::UpdateGraphicsMode(bool performance) {
  // Changes nothing in the panel itself: the flag and the controls follow when the manager's event
  // reaches HandleGraphicsModeChanged.
  GraphicsQualityManager::SetGraphicsMode(performance ? GraphicsMode::Performance : GraphicsMode::Default);
}

void Settings::HandleGraphicsModeChanged(GraphicsMode mode) {
  isPotatoMode = mode == GraphicsMode::Performance;
  ApplyGraphicsModeUi(mode);
}

void Settings::ShowControl(engine::Toggle* toggle, bool value) {
  if (!toggle) return;
  // Notifying here would run the mode handlers and request a mode change while one is still being
  // shown.
  toggle->SetIsOnWithoutNotify(value);
  // The look is recoloured by hand because the silent change above tells no listener.
  if (auto* look = toggle->GetComponent<ToggleLook>()) look->ChangeColor(value);
}

// The player's post-processing and tone-mapping choices stay as they are in Performance
// mode; only what is applied follows the mode, so switching back restores both.
void Settings::ApplyGraphicsModeUi(GraphicsMode mode) {
  bool performance = mode == GraphicsMode::Performance;
  isPotatoMode = performance;
  // The pair is set to opposite states, so exactly one of them shows as on.
  ShowControl(defaultGraphicsModeToggle.get(), !performance);
  ShowControl(performanceGraphicsModeToggle.get(), performance);
  ShowControl(potatoModeToggle.get(), performance);
  Show(postProcessingSettingsGroup, !performance);
  Show(acesSettingsGroup, !performance);
  // Passes the saved choice, not the mode. SetPostProcessing asks the manager for the current
  // mode, so the manager must already report the new one when it raises its event.
  SetPostProcessing(isPostProcessingEnabled);
  ApplyACESRuntime(!performance && isACESColorGrading);
}

void Settings::SetPostProcessing(bool value) {
  // The mode check sits here so that UpdatePP and ApplyGraphicsModeUi follow the same rule.
  bool enabled = value && GraphicsQualityManager::CurrentMode() == GraphicsMode::Default;
  Show(postProcessing, enabled);
  GraphicsQualityManager::SetPostProcessing(enabled);
}

void Settings::ApplyACESRuntime(bool value) {
  // A missing volume, profile or tone-mapping component ends the method with nothing changed.
  if (!postProcessingVolume) return;
  engine::VolumeProfile* profile = postProcessingVolume->profile();
  auto* tonemapping = profile ? profile->Get<engine::Tonemapping>() : nullptr;
  if (!tonemapping) return;
  tonemapping->active = value;
  tonemapping->mode.overrideState = value;
  // The mode is ACES even when switching off; `active` and `overrideState` decide whether it
  // counts.
  tonemapping->mode.value = engine::TonemappingMode::ACES;
}

void Settings::PlayClickSound() {
  if (AudioManager::instance) AudioManager::instance->PlayClickSound();
}

// Does nothing when no logger is recording, since SaveAndShareNow checks for an instance.
void Settings::ShareDebugLog() { RuntimeTesterLogger::SaveAndShareNow(); }

}  // namespace game
