#pragma once
#include <array>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Volume.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/GraphicsQualityManager.h"

namespace game {

// The options panel of a game scene. Every option lives in the preference store under a
// plain key; on/off options are mirrored into the static flags the rest of the game reads
// at the moment of use, the others are pushed into the services they tune.
class Settings : public engine::Behaviour {
 public:
  using GraphicsMode = GraphicsQualityManager::GraphicsMode;

  // Indexes into `toggles`; slot 4 has no option.
  enum ToggleIndex : int {
    kGore = 0,
    kPostProcessing = 1,
    kTracerAmmoByDefault = 2,
    kCameraShaking = 3,
    kEnabledAutoSave = 5,
    kAutoSaveOnExit = 6,
    kAutoSaveOnSwitching = 7,
    kAutoSaveIndicator = 8,
    kSmoothModsLoading = 9,
    kWireCamera = 10,
    kClothingDamage = 11,
    kDisableCollisionAfterDeath = 12,
    kExperimentalGore = 13,
    kACESColorGrading = 14,
  };
  // Slow motion runs at this percentage until the player picks one.
  static constexpr int kDefaultSlowMoPercentage = 20;
  // The zoom slider's value over this is the camera's pinch speed.
  static constexpr float kZoomSensitivityDivisor = 71.0f;

  // Blood and gore effects.
  static inline bool isGoreEnabled = false;
  static inline bool isPostProcessingEnabled = false;
  // Every firearm draws tracers as if loaded with tracer ammunition.
  static inline bool isTracerAmmoByDefault = false;
  // Two-finger rotation follows the absolute angle of the finger line instead of turning
  // the object by as much as the line has turned.
  static inline bool isOldRotation = false;
  static inline bool isCameraShakingEnabled = false;
  // The inventory builds mod cells spread over frames.
  static inline bool isSmoothModsLoading = false;
  // The cable tool shows its magnifier camera.
  static inline bool isWireCamera = false;
  // Clothes can be torn.
  static inline bool isClothingDamage = false;
  // A dead body's parts move to the dead-body collision layer.
  static inline bool isBrellowsDisableCollisionAfterDeath = false;
  // With gore on, breaking objects that can fracture split into pieces.
  static inline bool isExperimentalGore = false;
  static inline bool isACESColorGrading = false;
  // Mirrors the graphics mode: on in Performance.
  static inline bool isPotatoMode = false;
  static inline bool isStatsDisplayEnabled = false;
  // Firearms eject physical shell objects.
  static inline bool isPhysicalShellsEnabled = true;

  // Raised with the new value whenever the stats option changes.
  static inline engine::Event<bool> OnStatsDisplayChanged;

  std::array<engine::Ref<engine::Toggle>, 15> toggles;
  engine::Ref<engine::Toggle> physicalShellsToggle;
  engine::Ref<engine::Toggle> showStatsToggle;
  engine::Ref<engine::Toggle> defaultGraphicsModeToggle;
  engine::Ref<engine::Toggle> performanceGraphicsModeToggle;
  engine::Ref<engine::Toggle> potatoModeToggle;
  engine::Ref<engine::GameObject> postProcessing;
  engine::Ref<engine::Volume> postProcessingVolume;
  engine::Ref<engine::GameObject> postProcessingSettingsGroup;
  engine::Ref<engine::GameObject> acesSettingsGroup;
  engine::Ref<engine::Slider> zoomSensitivitySlider;
  engine::Ref<engine::Slider> slowMoPercentageSlider;
  engine::Ref<engine::Slider> effectSlider;
  engine::Ref<engine::Slider> ambientSlider;
  engine::Ref<engine::Slider> autosaveIntervalSlider;
  engine::Ref<engine::Slider> autosaveLimitSlider;
  engine::Ref<engine::Dropdown> rotationTypeDropdown;
  engine::AudioMixer* audioMixer = nullptr;
  engine::Ref<engine::GameObject> shareLogButton;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateGore(bool value);
  void UpdatePP(bool value);
  void UpdateTracerAmmoByDefault(bool value);
  void UpdateCameraShaking(bool value);
  void SetEnabledAutosave(bool value);
  void SetAutoSaveOnExit(bool value);
  void SetAutoSaveOnSwitching(bool value);
  void SetAutosaveIndicator(bool value);
  void UpdateSmoothModsLoading(bool value);
  void UpdateWireCamera(bool value);
  void UpdateClothingDamage(bool value);
  void UpdateBrellowsCollisionAfterDeath(bool value);
  void UpdateExperimentalGore(bool value);
  void UpdateACES(bool value);
  void UpdateStatsDisplay(bool value);
  void UpdatePhysicalShells(bool value);

  void SetEffectsVoluve(float value);
  void SetAmbientVoluve(float value);
  void SetZoomSensitivity(float value);
  void SetSlowMoPercentage(float value);
  void SetAutoSaveInterval(float value);
  void SetAutoSaveLimit(float value);
  void SetRotationType();

  void HandleDefaultGraphicsModeToggle(bool value);
  void HandlePerformanceGraphicsModeToggle(bool value);
  void UpdatePotatoMode(bool value);
  void UpdateGraphicsMode(bool performance);
  void HandleGraphicsModeChanged(GraphicsMode mode);
  void ApplyGraphicsModeUi(GraphicsMode mode);
  void SetPostProcessing(bool value);
  void ApplyACESRuntime(bool value);

  void PlayClickSound();
  void ShareDebugLog();

  // A linear gain in decibels; 0 gives minus infinity, which the mixer takes as silence.
  static float ToDecibels(float linear);

 private:
  void LoadKeys();
  void LoadToggle(const std::string& key, engine::Toggle* toggle, bool& flag);
  void LoadSliders();
  void BindCodeToggles();
  static void SetFlag(bool& flag, const std::string& key, bool value);
  void SetVolume(const std::string& key, float value, std::initializer_list<const char*> parameters);
  static void ShowControl(engine::Toggle* toggle, bool value);

  // What this panel subscribed to; a copy starts with nothing subscribed.
  struct Subscriptions {
    engine::ListenerId mode = 0;
    engine::ListenerId defaultToggle = 0;
    engine::ListenerId performanceToggle = 0;
    engine::ListenerId statsToggle = 0;
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) {}
    Subscriptions& operator=(const Subscriptions&) { return *this; }
  };
  Subscriptions subscriptions_;
};

}  // namespace game
