/*
 * Holds the state of photo mode in one component: the current step in _state, the helper objects
 * as owned pointers, the photo parameters as plain fields, and the gameplay values recorded for a
 * later restore. Commands such as Enter, Capture and SavePhoto drive it from outside, and results
 * go out through the events. Interface code reads parameters through the getters and asks the
 * Supports methods which effects to offer. Freezing the world, silencing audio and suspending
 * camera control each have a matching restore, so a change to one half needs the same change in
 * the other.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Event.h"
#include "engine/base/Quaternion.h"
#include "engine/input/KeyCode.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/items/devices/PhotoCaptures.h"
#include "game/photo/PhotoModeCameraInput.h"
#include "game/photo/PhotoModeGallery.h"
#include "game/photo/PhotoModeGameplayLock.h"
#include "game/photo/PhotoModeHudBlanker.h"
#include "game/photo/PhotoModeTierProfile.h"
#include "game/photo/core/PhotoModeMath.h"
#include "game/tools/WaterCamera.h"

namespace engine {
class AudioMixer;
class Material;
}  // namespace engine

namespace game {

// The unique_ptr members hold these types while they are still incomplete, which compiles because
// the constructors and the destructor are only declared here. A destructor defaulted inside the
// class would have to delete incomplete types and would not build.
class PhotoModeAccumulator;
class PhotoModeCameraController;
class PhotoModeConfigSO;
class PhotoModeFocus;
class PhotoModeInputRouter;
class PhotoModePostFx;
class PhotoModeQualityBoost;
class PhotoModeRig;
class TimeManager;
// A declaration is enough for methods that take or return these structs by value; code that calls
// or defines such a method needs the full type.
struct PhotoModePresetData;
struct PhotoModeSceneGrade;

// Photo mode over the running sandbox: freezes the world, hides the interface, takes
// the camera from the player's camera controller, frames a shot with a free capture
// camera, exposes it over several simulated frames, shows it for review and saves or
// shares it. Leaving restores everything it changed, in a fixed order.
class PhotoModeController : public engine::Behaviour, public PhotoCaptures {
 public:
  static constexpr const char* kTypeName = "PhotoModeController";

  // A PhotoModeFocus built from this config keeps a bare pointer to it. Replacing the last shared
  // reference while that focus is alive would leave it reading freed memory.
  std::shared_ptr<PhotoModeConfigSO> _config;
  std::shared_ptr<engine::Shader> _accumulateShader, _displayShader, _viewfinderShader;
  engine::Ref<engine::Camera> _gameplayCamera;
  engine::Ref<PhotoModeInputRouter> _inputRouter;
  std::vector<engine::Ref<engine::GameObject>> _alsoHideWhileOpen;
  int _inputBlockerSortingOrder = 890;
  engine::KeyCode _toggleKey = engine::KeyCode::P;
  engine::KeyCode _captureKey = engine::KeyCode::Return;
  engine::AudioClip::Ptr _shutterSound, _zoomTickSound;
  float _zoomTickInterval = 0.15f;
  std::string _effectsPitchParameter = "EffectsPitch";

  engine::Event<PhotoModeState> OnStateChanged;
  // Listeners receive shared ownership, so one that stores the texture keeps it alive after the
  // controller has moved on to another.
  engine::Event<std::shared_ptr<engine::RenderTexture>> OnDisplayTextureChanged;
  engine::Event<float> OnCaptureProgress;
  // The result can describe a failure, so listeners must test its flag before using a path. A
  // denied gallery permission, for example, gives false and an error text together with the path
  // of the cached file.
  engine::Event<PhotoModeGallery::SaveResult> OnPhotoSaved;
  // After Share: whether the share sheet took the photo.
  engine::Event<bool> OnPhotoShared;
  engine::Event<> OnGradeChanged;
  engine::Event<> OnFocusChanged;

  PhotoModeController();
  // Has to be written by hand because the unique_ptr helpers make the implicit copy unavailable. A
  // new field must be considered there too, or a copy will start with that field's default.
  PhotoModeController(const PhotoModeController& other);
  ~PhotoModeController() override;

  static void Reflect(engine::ComponentType& t);

  void Enter();
  void Exit();
  void Capture();
  void BackToFraming();
  void SavePhoto();
  void SharePhoto();
  void FocusAt(engine::Vec2 screenPoint);
  void ToggleFocusLock(engine::Vec2 screenPoint);
  void ReleaseFocus();
  // PhotoModeFocus takes the mapping as an argument on each call and stores no copy, so a changed
  // layout reaches focus picking with the next call.
  void SetViewfinderMapping(engine::Rect screenRect, engine::Rect uvRect);

  // Switches the camera controller off and blocks camera movement, remembering both.
  void SuspendGameplayCameraControl();
  // Puts both back and brings the water camera in line with the gameplay camera.
  void RestoreGameplayCameraControl();

  PhotoModeState State() const { return _state; }
  bool IsActive() const { return _state != PhotoModeState::StandBy; }
  const PhotoModeConfigSO* Config() const { return _config.get(); }
  // Null until a tier is resolved. The pointer aims into the optional itself, so callers should
  // ask again rather than keep it across a reset.
  const PhotoModeTierProfile* Tier() const { return _tier ? &*_tier : nullptr; }
  std::shared_ptr<engine::RenderTexture> DisplayTexture() const;
  std::shared_ptr<engine::Material> ViewfinderMaterial() const;
  engine::Vec2Int PhotoSize() const;
  // Blur comes from combining several exposures, so one planned frame cannot show it: 1 gives
  // false, 2 or more gives true.
  bool MotionBlurAvailable() const { return _plannedFrames > 1; }
  PhotoModeFocusState FocusState() const;
  engine::Vec2 FocusScreenPoint() const;
  bool IsFocusLocked() const { return FocusState() == PhotoModeFocusState::Locked; }
  PhotoModeViewfinderMapping ViewfinderMapping() const;
  float EffectiveExposure() const { return _exposure; }
  std::string QualityBoostSummary() const;
  // Returns a reference to the live field, so a caller that needs this path after a later save
  // must copy it.
  const std::string& LastSavedPath() const { return _lastSavedPath; }
  bool IsSaving() const { return _saving; }
  int PlannedFrames() const { return _plannedFrames; }
  // These four hand out borrowed pointers: the controller keeps ownership, and each is null while
  // its helper does not exist.
  PhotoModeRig* Rig() const { return _rig.get(); }
  PhotoModePostFx* PostFx() const { return _postFx.get(); }
  PhotoModeFocus* Focus() const { return _focus.get(); }
  PhotoModeCameraController* CameraController() const { return _cameraController.get(); }

  // Effect support: true before a tier is resolved, else the tier's switch.
  bool SupportsBloom() const { return Gate(&PhotoModeTierProfile::bloom); }
  bool SupportsLensDistortion() const { return Gate(&PhotoModeTierProfile::lensDistortion); }
  bool SupportsChromaticAberration() const { return Gate(&PhotoModeTierProfile::chromaticAberration); }
  bool SupportsFilmGrain() const { return Gate(&PhotoModeTierProfile::filmGrain); }
  bool SupportsVignette() const { return Gate(&PhotoModeTierProfile::vignette); }
  bool SupportsPalette() const { return Gate(&PhotoModeTierProfile::palette); }
  bool SupportsOutline() const { return Gate(&PhotoModeTierProfile::outline); }
  bool SupportsScanlines() const { return Gate(&PhotoModeTierProfile::scanlines); }
  // The streak is built on bloom, so both switches must be on: a tier with bloom off and
  // bloomStreak on gives false. Before a tier is resolved both gates are open and the answer is
  // true.
  bool SupportsStreak() const { return SupportsBloom() && Gate(&PhotoModeTierProfile::bloomStreak); }
  bool SupportsHalftone() const { return Gate(&PhotoModeTierProfile::halftone); }
  bool SupportsGlitch() const { return Gate(&PhotoModeTierProfile::glitch); }
  bool SupportsSharpen() const { return Gate(&PhotoModeTierProfile::sharpen); }
  bool SupportsDepthSimulation() const { return Gate(&PhotoModeTierProfile::depthSimulation); }

  // The photo parameters: each setter clamps, gates by tier and pushes the value on.
  int PixelScale() const { return _pixelScale; }
  void SetPixelScale(int value);
  Aperture GetAperture() const { return _aperture; }
  void SetAperture(Aperture value);
  ShutterSpeed GetShutterSpeed() const { return _shutterSpeed; }
  void SetShutterSpeed(ShutterSpeed value);
  PhotoFraming Framing() const { return _framing; }
  void SetFraming(PhotoFraming value);
  // Zoom and roll have no field in this class, unlike the other parameters, so code that copies or
  // resets the fields below does not cover them.
  float Zoom() const;
  void SetZoom(float value);
  float Roll() const;
  void SetRoll(float value);
  float Exposure() const { return _exposure; }
  void SetExposure(float value);
  float Temperature() const { return _temperature; }
  void SetTemperature(float value);
  float Tint() const { return _tint; }
  void SetTint(float value);
  float Saturation() const { return _saturation; }
  void SetSaturation(float value);
  float Contrast() const { return _contrast; }
  void SetContrast(float value);
  float VignetteIntensity() const { return _vignette; }
  void SetVignetteIntensity(float value);
  float GrainIntensity() const { return _grain; }
  void SetGrainIntensity(float value);
  float Glow() const { return _glow; }
  void SetGlow(float value);
  float LensDistortion() const { return _lensDistortion; }
  void SetLensDistortion(float value);
  float ChromaticAberration() const { return _chromaticAberration; }
  void SetChromaticAberration(float value);
  int PaletteIndex() const { return _paletteIndex; }
  void SetPaletteIndex(int value);
  float PaletteAmount() const { return _paletteAmount; }
  void SetPaletteAmount(float value);
  float DitherAmount() const { return _ditherAmount; }
  void SetDitherAmount(float value);
  float GlitchAmount() const { return _glitchAmount; }
  void SetGlitchAmount(float value);
  float OutlineAmount() const { return _outlineAmount; }
  void SetOutlineAmount(float value);
  float ScanlineAmount() const { return _scanlineAmount; }
  void SetScanlineAmount(float value);
  float StreakAmount() const { return _streakAmount; }
  void SetStreakAmount(float value);
  float TrailsAmount() const { return _trailsAmount; }
  void SetTrailsAmount(float value);
  float HalftoneAmount() const { return _halftoneAmount; }
  void SetHalftoneAmount(float value);
  float SharpenAmount() const { return _sharpenAmount; }
  void SetSharpenAmount(float value);
  int FilterIndex() const { return _filterIndex; }
  void SetFilterIndex(int value);
  void ResetGrade();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // Takes a pointer to one of the profile's bool members, so one test serves all the Supports
  // methods. The empty check must come first, because reading through an empty optional is
  // undefined.
  bool Gate(bool PhotoModeTierProfile::*flag) const { return !_tier || (*_tier).*flag; }
  float Gated01(float value, bool supported) const;
  void SetState(PhotoModeState state);
  void Teardown();
  bool BuildRig(engine::Camera* gameplayCamera);
  engine::Vec2Int ResolvePhotoSize();
  engine::Rect PanBounds() const;
  void FreezeWorld();
  void RestoreWorld();
  void SilenceAudio();
  void RestoreAudio();
  void FramingTick();
  void CapturingTick();
  void ReviewTick();
  void FinishCapture();
  void CacheFramingOffsets();
  void FollowSubject();
  void PlayOneShot(const engine::AudioClip::Ptr& clip);
  // Saving is a routine because PhotoModeGallery::Save suspends while it waits for pixels and for
  // the gallery's answer. State used after such a wait may have changed in the meantime, for
  // instance when the player leaves photo mode.
  engine::Routine SaveRoutine();
  engine::Routine SaveThenShareRoutine();

  // Parameters (the rules live with the setters).
  void SeedFromConfig();
  void SeedGradeFromScene();
  void RestoreSceneGrade();
  void SeedGradeFromFilter();
  void NormalizeUnsupportedEffects();
  void ApplyAllParameters();
  void ApplyFilter();
  void ApplyPhysicalExposure();
  void ApplyWhiteBalance();
  void ApplyStylizeSettings();
  // Takes its own copy, so values can be adjusted while applying without changing the caller's
  // preset.
  void ApplyPreset(PhotoModePresetData data);
  void SavePreset();
  void LoadPresetOnce();
  PhotoModeSceneGrade SceneGrade() const;

  PhotoModeState _state = PhotoModeState::StandBy;
  // Members are destroyed in reverse order of declaration, so among these helpers _focus goes
  // first and _rig last. Reordering the fields changes that teardown order.
  std::unique_ptr<PhotoModeRig> _rig;
  std::unique_ptr<PhotoModePostFx> _postFx;
  std::unique_ptr<PhotoModeAccumulator> _accumulator;
  std::unique_ptr<PhotoModeCameraController> _cameraController;
  std::unique_ptr<PhotoModeQualityBoost> _qualityBoost;
  std::unique_ptr<PhotoModeFocus> _focus;
  engine::ListenerId _focusChangedId = 0;
  // Empty means not resolved yet, which Gate treats as everything supported. It therefore differs
  // from a resolved tier whose switches are all off.
  std::optional<PhotoModeTierProfile> _tier;
  PhotoModeHudBlanker _hudBlanker;
  PhotoModeGameplayLock _gameplayLock;
  engine::Ref<engine::GameObject> _rigRoot;
  // Both rectangles start as the same 0, 0, 1, 1, so there is a usable mapping before the
  // interface reports its real layout.
  engine::Rect _viewfinderScreenRect{0, 0, 1, 1};
  engine::Rect _viewfinderUvRect{0, 0, 1, 1};
  engine::Vec2 _followOffset;
  engine::Vec3 _attachLocalPosition;
  engine::Quaternion _attachLocalRotation;
  // World timing as it was before the freeze. The defaults describe normal speed with 50 fixed
  // steps a second (1 / 0.02). Recording again while the world is already frozen would save the
  // frozen values and lose the real ones, which is what the flag below lets the code tell apart.
  float _recordedTimeScale = 1.0f;
  float _recordedFixedDeltaTime = 0.02f;
  int _recordedCaptureFramerate = 0;
  bool _timeOverridden = false;
  // A borrowed pointer, unlike the helpers above: destroying the controller does not destroy the
  // mixer.
  engine::AudioMixer* _effectsMixer = nullptr;
  float _recordedPitch = 1.0f;
  bool _audioSilenced = false;
  // Gameplay camera control, taken while photo mode is open.
  bool suspended_ = false;
  engine::Ref<engine::Behaviour> _cameraMovement;
  bool savedControllerEnabled_ = true;
  bool savedMovementBlocked_ = false;
  engine::Ref<TimeManager> _timeService;
  bool _timeServiceWasEnabled = true;
  engine::Ref<WaterCamera> waterCamera_;
  // Starts at 1, so MotionBlurAvailable() is false until a longer exposure is planned.
  int _plannedFrames = 1;
  bool _highPrecision = true;
  bool _saving = false;
  bool _jitterThisExposure = false;
  std::string _lastSavedPath;
  // Starts equal to the default of _zoomTickInterval; keep the two in step when changing either.
  float _zoomTickTimer = 0.15f;
  bool _stateSeeded = false;
  bool _gradeSeeded = false;
  bool _presetLoaded = false;
  // Listener ids mean something only to the router that issued them. _inputRouter is public and
  // may be replaced, so the router that was subscribed to is remembered separately.
  engine::ListenerId _tapId = 0, _holdId = 0;
  engine::Ref<PhotoModeInputRouter> _subscribedRouter;

  Aperture _aperture{};
  ShutterSpeed _shutterSpeed{};
  PhotoFraming _framing{};
  float _exposure = 0, _temperature = 0, _tint = 0, _saturation = 0, _contrast = 0, _vignette = 0, _grain = 0, _glow = 0;
  float _lensDistortion = 0, _chromaticAberration = 0;
  // Starts at 1 rather than 0 like its neighbours, since a scale of 1 leaves the size unchanged
  // while 0 would leave no picture.
  int _pixelScale = 1;
  int _paletteIndex = 0;
  float _paletteAmount = 0, _ditherAmount = 0, _glitchAmount = 0, _outlineAmount = 0, _scanlineAmount = 0, _streakAmount = 0;
  float _trailsAmount = 0, _halftoneAmount = 0, _sharpenAmount = 0;
  int _filterIndex = 0;
};

}  // namespace game
