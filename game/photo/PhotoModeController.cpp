/*
 * Runs a photo mode visit as a state machine: StandBy, Framing, Capturing, Review and back. Enter
 * builds the rig, camera controller, focus and effects, then freezes the game; LateUpdate drives
 * the handler of the current state, and Teardown undoes it all. Capture starts an accumulator that
 * receives one rendered frame per tick, after which the result can be reviewed, saved and shared.
 * The photo parameters live in plain fields that outlast a visit; setters clamp them and push them
 * to the effects or the rig when those exist.
 */
#include "game/photo/PhotoModeController.h"

#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/platform/IDeviceInfo.h"
#include "engine/platform/Platform.h"
#include "engine/ui/InputField.h"
#include "game/core/AudioManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/TimeManager.h"
#include "game/photo/HideInPhotoMode.h"
#include "game/photo/PhotoModeAccumulator.h"
#include "game/photo/PhotoModeCameraController.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModeFocus.h"
#include "game/photo/PhotoModeInputRouter.h"
#include "game/photo/PhotoModePlatform.h"
#include "game/photo/PhotoModePostFx.h"
#include "game/photo/PhotoModePresetRepository.h"
#include "game/photo/PhotoModeQualityBoost.h"
#include "game/photo/PhotoModeRig.h"
#include "game/photo/PhotoModeShaderLibrary.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace M = PhotoModeMath;
using engine::Vec2;
using engine::Vec3;

namespace {
// The comma expression registers the handler while this constant is initialised. A static event
// would otherwise keep its subscribers across a runtime reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { PhotoModeController::OnAnyPhotoCaptured.Clear(); }, true);

// Photo mode spends at most 1/30 s of budget on each simulated exposure frame.
constexpr float kSimulatedFrameBudget = 1.0f / 30.0f;
constexpr int kMinimumLongestSide = 320;

// The tolerance scales with the values: at size 5, differences below about 0.000005 count as
// equal. The tiny floor lets two zeros compare equal despite the strict comparison.
bool ApproximatelyEqual(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}
}  // namespace

PhotoModeController::PhotoModeController() = default;

// A copy is a new photo mode with the same settings; nothing of an open visit is copied.
PhotoModeController::PhotoModeController(const PhotoModeController& other)
    : engine::Behaviour(other),
      _config(other._config),
      _accumulateShader(other._accumulateShader),
      _displayShader(other._displayShader),
      _viewfinderShader(other._viewfinderShader),
      _gameplayCamera(other._gameplayCamera),
      _inputRouter(other._inputRouter),
      _alsoHideWhileOpen(other._alsoHideWhileOpen),
      _inputBlockerSortingOrder(other._inputBlockerSortingOrder),
      _toggleKey(other._toggleKey),
      _captureKey(other._captureKey),
      _shutterSound(other._shutterSound),
      _zoomTickSound(other._zoomTickSound),
      _zoomTickInterval(other._zoomTickInterval),
      _effectsPitchParameter(other._effectsPitchParameter) {}

// Defaulted here, where the types held by the unique_ptr members are complete, as destroying them
// requires.
PhotoModeController::~PhotoModeController() = default;

void PhotoModeController::Reflect(engine::ComponentType& t) {
  t.Op("Enter", &PhotoModeController::Enter)
      .Op("Exit", &PhotoModeController::Exit)
      .Op("Capture", &PhotoModeController::Capture)
      .Op("BackToFraming", &PhotoModeController::BackToFraming)
      .Op("SavePhoto", &PhotoModeController::SavePhoto)
      .Op("SharePhoto", &PhotoModeController::SharePhoto)
      .Op("ReleaseFocus", &PhotoModeController::ReleaseFocus)
      .Op("ResetGrade", &PhotoModeController::ResetGrade);
}

// ---- lifecycle ----

void PhotoModeController::Awake() {
  // Enter seeds again in case the config was assigned later; a flag turns the second call into a
  // no-op.
  SeedFromConfig();
  if (!_accumulateShader) _accumulateShader = PhotoModeShaderLibrary::Find(PhotoModeShaderLibrary::Accumulate);
  if (!_displayShader) _displayShader = PhotoModeShaderLibrary::Find(PhotoModeShaderLibrary::Display);
  if (!_viewfinderShader) _viewfinderShader = PhotoModeShaderLibrary::Find(PhotoModeShaderLibrary::Viewfinder);
}

void PhotoModeController::OnEnable() {
  PhotoModeInputRouter* router = _inputRouter.get();
  if (!router) return;
  // The router subscribed to is remembered apart from the assigned one, so OnDisable removes the
  // handlers from the same object even if the assignment changes meanwhile.
  _subscribedRouter = router;
  _tapId = router->OnFocusTap += [this](Vec2 p) { FocusAt(p); };
  _holdId = router->OnFocusHold += [this](Vec2 p) { ToggleFocusLock(p); };
}

void PhotoModeController::OnDisable() {
  if (PhotoModeInputRouter* router = _subscribedRouter.get()) {
    router->OnFocusTap.Remove(_tapId);
    router->OnFocusHold.Remove(_holdId);
  }
  _subscribedRouter = nullptr;
}

// Destroying the component during a visit must still give the game back its time scale, camera
// control and interface.
void PhotoModeController::OnDestroy() {
  if (_state != PhotoModeState::StandBy) Teardown();
}

void PhotoModeController::SetState(PhotoModeState state) {
  if (state == _state) return;
  // Stored before the event is raised, so that listeners asking for the state get the new one.
  _state = state;
  OnStateChanged(state);
}

void PhotoModeController::Update() {
  using engine::Input;
  // Letters typed into a search or a name are text, not a shutter.
  if (engine::InputField::AnyFocused()) return;
  if (_toggleKey != engine::KeyCode::None && Input::GetKeyDown(_toggleKey)) {
    // The toggle key closes photo mode only while framing and not saving; during an exposure or a
    // review it does nothing.
    if (_state == PhotoModeState::Framing && !_saving) Teardown();
    else if (_state == PhotoModeState::StandBy) Enter();
    // Returns even when the key had no effect, so that one key bound to both actions cannot open
    // photo mode and take a photo in the same press.
    return;
  }
  if (_state == PhotoModeState::Framing && _captureKey != engine::KeyCode::None && Input::GetKeyDown(_captureKey)) Capture();
}

// Does the per-frame work of the current state. Without a rig no handler could go on, so a visit
// that lost it is closed and the game restored.
void PhotoModeController::LateUpdate() {
  if (_state == PhotoModeState::StandBy) return;
  if (!_rig) {
    engine::Log::Warning("[PhotoMode] Session was lost (domain reload) - returning to gameplay.");
    Teardown();
    return;
  }
  switch (_state) {
    case PhotoModeState::Framing: FramingTick(); break;
    case PhotoModeState::Capturing: CapturingTick(); break;
    case PhotoModeState::Review: ReviewTick(); break;
    case PhotoModeState::StandBy: break;
  }
}

// ---- entering and leaving ----

void PhotoModeController::Enter() {
  // Opens photo mode from StandBy. What can fail, namely config, camera and rig, comes first; the
  // game is locked, frozen and hidden only once the rig stands, so an early return leaves it
  // running.
  if (_state != PhotoModeState::StandBy) return;
  if (!_config) {
    engine::Log::Error("[PhotoMode] No config assigned - cannot enter photo mode.");
    return;
  }
  engine::Camera* gameplayCamera = _gameplayCamera.get();
  // The assigned camera wins, then the one the movement script uses, then the engine's main
  // camera.
  if (!gameplayCamera) gameplayCamera = CameraMovement::mainCamera.get();
  if (!gameplayCamera) gameplayCamera = engine::Camera::main();
  if (!gameplayCamera) {
    engine::Log::Error("[PhotoMode] No gameplay camera found - cannot enter photo mode.");
    return;
  }
  SeedFromConfig();
  engine::IDeviceInfo& device = engine::Platform::DeviceInfo();
  PhotoModeQualityTier tier = M::ResolveDeviceTier(device.systemMemorySize(), device.graphicsMemorySize(),
                                                   device.processorCount(), PhotoModePlatform::IsMobile());
  // The profile is kept in a member because the quality boost, the rig and the effects are all
  // handed a pointer to it. It has to be resolved before any of them is built.
  _tier = _config->ResolveProfile(tier, device.systemMemorySize());
  // Needs the profile, whose default pixel scale is used when no preset can be loaded.
  LoadPresetOnce();
  // A scale of 0 or less means none was chosen yet. The clamp below also catches a saved scale
  // that is too large for this device's profile.
  if (_pixelScale <= 0) _pixelScale = _tier->defaultPixelScale;
  _pixelScale = std::clamp(_pixelScale, 1, std::max(1, _tier->maxPlayerPixelScale));
  engine::Vec2 screen = engine::ScreenInfo::size();
  // Until the interface reports where its viewfinder is, the photo is taken to fill the screen.
  // Each side is at least 1 so the mapping never starts out empty.
  _viewfinderScreenRect = {0, 0, std::max(1.0f, screen.x), std::max(1.0f, screen.y)};
  _viewfinderUvRect = {0, 0, 1, 1};
  _qualityBoost = std::make_unique<PhotoModeQualityBoost>(&*_tier);
  auto* root = engine::GameObject::Create("[PhotoModeRig]", transform());
  _rigRoot = root;
  // BuildRig has already logged the error and torn everything down when it returns false.
  if (!BuildRig(gameplayCamera)) return;
  _focus = std::make_unique<PhotoModeFocus>(_config.get());
  _focusChangedId = _focus->OnFocusChanged += [this] { OnFocusChanged(); };
  if (PhotoModeInputRouter* router = _inputRouter.get()) router->SetHoldDuration(_config->focusHoldSeconds);
  _cameraController = std::make_unique<PhotoModeCameraController>(_rig->CameraTransform(), _config.get(), _rig->BaseOrthographicSize());
  Vec3 start = gameplayCamera->transform()->position();
  _cameraController->Anchor = {start.x, start.y};
  _cameraController->Bounds = PanBounds();
  _cameraController->PixelHeight = _rig->PreviewSize().y;
  _rig->SetOrthographicSize(_rig->BaseOrthographicSize());
  // Read back from the rig after setting it, so that target and actual size agree and the first
  // tick has nothing to damp.
  _cameraController->SetZoomTarget(_rig->OrthographicSize());
  // Starting with a full timer makes the first zoom tick sound at once.
  _zoomTickTimer = _zoomTickInterval;
  _cameraController->Teleport({start.x, start.y});
  _cameraController->SetRoll(0);
  _rig->TakeOverFromGameplayCamera();
  _rig->Camera()->SetEnabled(true);
  _gameplayLock.Acquire(transform(), _inputBlockerSortingOrder);
  // The time service is disabled before FreezeWorld records and zeroes the time scale, so it is no
  // longer updating while the world stands still.
  SuspendGameplayCameraControl();
  FreezeWorld();
  HideInPhotoMode::SetAllHidden(true, false);
  _hudBlanker.Hide(transform(), _alsoHideWhileOpen);
  if (PhotoModeInputRouter* router = _inputRouter.get()) {
    router->ResetState();
    router->Enabled = true;
  }
  // Must be known before the parameters are applied: with a single planned frame, shutter speed
  // and framing are held at their defaults.
  _plannedFrames = M::ResolveAccumulationFrames(_tier->accumulationFrames, _tier->maxCaptureSeconds, kSimulatedFrameBudget);
  // Reads the scene's own grade from the effects object, so it can only run once the rig is built.
  SeedGradeFromScene();
  _rig->SetReviewIsolation(false);
  _postFx->SetPhase(PhotoModeState::Framing);
  ApplyAllParameters();
  PhotoModeViewfinderMapping mapping = ViewfinderMapping();
  // Ticked with no elapsed time just to place the focus point, which the stylize settings sent
  // next include.
  _focus->Tick(_rig->Camera(), 0, mapping);
  ApplyStylizeSettings();
  // The state changes before the texture is announced, so a listener to the texture event already
  // finds photo mode in Framing.
  SetState(PhotoModeState::Framing);
  OnDisplayTextureChanged(_rig->CaptureTarget());
}

// The constructors report failure by throwing. Whatever was built by then, including the root
// object, is removed by Teardown, and the caller only has to stop.
bool PhotoModeController::BuildRig(engine::Camera* gameplayCamera) {
  try {
    engine::Vec2Int size = ResolvePhotoSize();
    _rig = std::make_unique<PhotoModeRig>(_rigRoot.get(), gameplayCamera, _config.get(), &*_tier, size, _displayShader,
                                          _viewfinderShader);
    _postFx = std::make_unique<PhotoModePostFx>(_rigRoot.get(), _config.get(), &*_tier, _rig->CameraTransform(),
                                                _rig->VolumeLayerMask());
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PhotoMode] Failed to build the capture rig: ") + e.what());
    Teardown();
    return false;
  }
}

// Works out the photo size from the screen, the pixel scale and the memory budget. It also stores
// whether the plan allows high precision, which Capture reads later, so calling it is more than a
// query.
engine::Vec2Int PhotoModeController::ResolvePhotoSize() {
  // A limit of 0 stands for no limit.
  int maxDimension = _tier ? _tier->maxPhotoDimension : 0;
  engine::Vec2Int requested =
      M::ResolvePixelArtSize(engine::ScreenInfo::width(), engine::ScreenInfo::height(), _pixelScale, maxDimension);
  PhotoModeCapturePlan plan = M::ResolveCapturePlan(requested, _tier ? _tier->highPrecisionAccumulation : true,
                                                    PhotoModeAccumulator::RequiresDoubleBuffer(),
                                                    _tier ? _tier->captureMemoryBudgetMb : 96, kMinimumLongestSide);
  _highPrecision = plan.HighPrecision;
  if (plan.WasReduced) {
    char text[160];
    std::snprintf(text, sizeof text, "[PhotoMode] Photo stepped down to %dx%d (%.1f MB) to fit the tier budget.", plan.Size.x,
                  plan.Size.y, static_cast<double>(plan.EstimatedMegabytes()));
    engine::Log::Info(text);
  }
  return plan.Size;
}

// Bounds from (-10, -5) to (30, 15) give a rectangle at (-10, -5) of size 40 by 20. Without a
// movement script, or with bounds that span no area, the result is empty, which the camera
// controller takes as no bounds.
engine::Rect PhotoModeController::PanBounds() const {
  CameraMovement* movement = CameraMovement::Instance;
  if (!movement) return {};
  Vec2 lo = movement->movementMinBounds, hi = movement->movementMaxBounds;
  if (hi.x > lo.x && hi.y > lo.y) return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return {};
}

// Closes photo mode only from Framing. From Review the player has to go back to framing first, and
// a running save blocks it.
void PhotoModeController::Exit() {
  if (_state == PhotoModeState::Framing && !_saving) Teardown();
}

// Closes a visit from any state, also one whose rig was only partly built: the restore steps do
// nothing unless their saved values are pending, and each owned object may be absent.
void PhotoModeController::Teardown() {
  RestoreWorld();
  RestoreGameplayCameraControl();
  _gameplayLock.Release();
  HideInPhotoMode::SetAllHidden(false, true);
  _hudBlanker.Show();
  if (PhotoModeInputRouter* router = _inputRouter.get()) {
    router->Enabled = false;
    router->ResetState();
  }
  _accumulator.reset();
  _qualityBoost.reset();
  if (_postFx) _postFx->SetPhase(PhotoModeState::StandBy);
  // The effects were built on the rig's camera transform, so they go before the rig.
  _postFx.reset();
  _rig.reset();
  _cameraController.reset();
  // Unsubscribed before the focus object is dropped, since the handler captures this controller.
  if (_focus) _focus->OnFocusChanged.Remove(_focusChangedId);
  _focus.reset();
  if (engine::GameObject* root = _rigRoot.get()) engine::Object::Destroy(root);
  _rigRoot = nullptr;
  // Works without the rig, because the preset is made from the parameter fields, the config and
  // the profile alone.
  SavePreset();
  OnDisplayTextureChanged(nullptr);
  // Comes last, so listeners to the state event find the game fully restored. After a failed rig
  // build the state never left StandBy and no state event is raised.
  SetState(PhotoModeState::StandBy);
}

// ---- the world and the game around photo mode ----

void PhotoModeController::SuspendGameplayCameraControl() {
  // Stops the scripts that would move the camera or drive time, and records how each was set. It
  // must be paired with RestoreGameplayCameraControl: a second call in between would record the
  // blocked values as the ones to restore.
  engine::Behaviour* controller = CameraMovement::Instance;
  if (!controller) {
    engine::Camera* camera = _gameplayCamera ? _gameplayCamera.get() : CameraMovement::mainCamera.get();
    if (camera) controller = camera->GetComponent<CameraMovement>();
  }
  _cameraMovement = controller;
  // A controller that was already disabled must stay disabled after the visit, so its own setting
  // is saved rather than assumed.
  savedControllerEnabled_ = controller && controller->enabled();
  if (controller) controller->SetEnabled(false);
  savedMovementBlocked_ = CameraMovement::isMovementBlocked;
  CameraMovement::isMovementBlocked = true;
  TimeManager* time = TimeManager::Instance;
  _timeService = time;
  _timeServiceWasEnabled = time && time->enabled();
  if (time) time->SetEnabled(false);
  engine::Camera* camera = _gameplayCamera ? _gameplayCamera.get() : CameraMovement::mainCamera.get();
  if (!camera && controller) camera = controller->GetComponent<engine::Camera>();
  waterCamera_ = camera ? camera->gameObject()->GetComponentInChildren<WaterCamera>(true) : nullptr;
  // When the camera has no water camera beneath it, the one under the movement script's object is
  // used.
  if (!waterCamera_ && controller) waterCamera_ = controller->gameObject()->GetComponentInChildren<WaterCamera>(true);
  suspended_ = true;
}

// Puts back the recorded values once; the flag makes further calls, such as a Teardown after a
// failed entry, harmless. Objects destroyed in the meantime are skipped.
void PhotoModeController::RestoreGameplayCameraControl() {
  if (!suspended_) return;
  suspended_ = false;
  if (engine::Behaviour* controller = _cameraMovement.get()) controller->SetEnabled(savedControllerEnabled_);
  _cameraMovement = nullptr;
  CameraMovement::isMovementBlocked = savedMovementBlocked_;
  if (TimeManager* time = _timeService.get()) time->SetEnabled(_timeServiceWasEnabled);
  _timeService = nullptr;
  if (WaterCamera* water = waterCamera_.get()) water->CorrectSize();
  waterCamera_ = nullptr;
}

// The guard keeps a second call from recording the frozen scale of 0, which RestoreWorld would
// then put back for good.
void PhotoModeController::FreezeWorld() {
  if (_timeOverridden) return;
  _recordedTimeScale = engine::Time::timeScale();
  _recordedFixedDeltaTime = engine::Time::fixedDeltaTime();
  _recordedCaptureFramerate = engine::Time::captureFramerate();
  _timeOverridden = true;
  engine::Time::SetTimeScale(0);
  SilenceAudio();
}

void PhotoModeController::RestoreWorld() {
  if (!_timeOverridden) return;
  engine::Time::SetTimeScale(_recordedTimeScale);
  engine::Time::SetFixedDeltaTime(_recordedFixedDeltaTime);
  engine::Time::SetCaptureFramerate(_recordedCaptureFramerate);
  _timeOverridden = false;
  RestoreAudio();
}

void PhotoModeController::SilenceAudio() {
  if (_audioSilenced) return;
  GlobalVars* vars = GlobalVars::Instance();
  engine::AudioMixer* mixer = vars && vars->effectsMixerGroup ? vars->effectsMixerGroup->audioMixer() : nullptr;
  // Without a mixer nothing is marked as silenced, so RestoreAudio has nothing to undo.
  if (!mixer) return;
  _effectsMixer = mixer;
  // If the mixer does not know the parameter, 1 is recorded as the pitch to return to.
  if (!mixer->GetFloat(_effectsPitchParameter, _recordedPitch)) _recordedPitch = 1.0f;
  mixer->SetFloat(_effectsPitchParameter, 0);
  _audioSilenced = true;
}

void PhotoModeController::RestoreAudio() {
  if (!_audioSilenced) return;
  _audioSilenced = false;
  // The mixer belongs to the audio engine, which outlives every scene.
  if (_effectsMixer) _effectsMixer->SetFloat(_effectsPitchParameter, _recordedPitch);
  _effectsMixer = nullptr;
}

void PhotoModeController::PlayOneShot(const engine::AudioClip::Ptr& clip) {
  AudioManager* audio = AudioManager::instance;
  // A missing clip, audio manager or source just means no sound.
  if (!clip || !audio || !audio->audioSource) return;
  audio->audioSource->PlayOneShot(clip);
}

// ---- framing ----

void PhotoModeController::FramingTick() {
  if (!_rig || !_cameraController) return;
  // Real time, because the world's time scale is 0 while framing.
  float dt = engine::Time::unscaledDeltaTime();
  PhotoModeCameraInput input;
  if (PhotoModeInputRouter* router = _inputRouter.get()) input = router->Sample(dt, _config->rollKeySpeed);
  float current = _rig->OrthographicSize();
  float next = _cameraController->TickZoom(current, input.ZoomDelta, dt);
  bool zoomed = false;
  if (!ApproximatelyEqual(current, next)) {
    _rig->SetOrthographicSize(next);
    // Read back from the rig, so that panning and the next steps use the size really in effect.
    current = _rig->OrthographicSize();
    zoomed = true;
  }
  // The first tick of a zoom gesture sounds at once, then one every interval.
  if (std::fabs(input.ZoomDelta) > 1e-4f && zoomed) {
    // With an interval of 0.05 s and frames of 0.02 s, the full timer reaches 0.07 and sounds,
    // leaving 0.02. The next frame makes 0.04 and stays silent, the third 0.06 and sounds again.
    _zoomTickTimer += dt;
    if (_zoomTickTimer >= _zoomTickInterval) {
      _zoomTickTimer -= _zoomTickInterval;
      PlayOneShot(_zoomTickSound);
    }
  } else {
    // Refilled whenever the gesture pauses or the zoom no longer changes, so holding a pinch at
    // the limit is silent and the next real change sounds at once.
    _zoomTickTimer = _zoomTickInterval;
  }
  // Panning comes after zooming, because the pan distance depends on the size just set.
  _cameraController->Tick(input, dt, current);
  _rig->SyncGameplayCameraPose();
  if (WaterCamera* water = waterCamera_.get()) water->CorrectSize();
  if (_focus) {
    _focus->Tick(_rig->Camera(), dt, ViewfinderMapping());
    // Only the focus point is sent on each frame; the full set of stylize settings goes out when a
    // parameter changes.
    _rig->SetStylizeFocus(_focus->FocusUv);
  }
}

// Called for a tap from the router. Taps outside Framing are ignored, so the focus cannot move
// during an exposure or a review.
void PhotoModeController::FocusAt(Vec2 screenPoint) {
  if (_state != PhotoModeState::Framing || !_rig || !_focus) return;
  _focus->FocusAt(_rig->Camera(), screenPoint, ViewfinderMapping());
  ApplyStylizeSettings();
}

void PhotoModeController::ToggleFocusLock(Vec2 screenPoint) {
  if (_state != PhotoModeState::Framing || !_rig || !_focus) return;
  _focus->ToggleLock(_rig->Camera(), screenPoint, ViewfinderMapping());
  ApplyStylizeSettings();
}

void PhotoModeController::ReleaseFocus() {
  if (_focus) _focus->ReleaseToContinuous();
}

// Nearly empty rectangles are refused and the previous mapping stays. The texture rectangle is
// tested by absolute size, so a negative width or height, meaning a flipped picture, is accepted.
void PhotoModeController::SetViewfinderMapping(engine::Rect screenRect, engine::Rect uvRect) {
  if (screenRect.width <= 0.01f || screenRect.height <= 0.01f) return;
  if (std::fabs(uvRect.width) <= 1e-5f || std::fabs(uvRect.height) <= 1e-5f) return;
  _viewfinderScreenRect = screenRect;
  _viewfinderUvRect = uvRect;
}

// Built anew on each call, so a changed lens distortion or screen size counts for the very next
// focus request.
PhotoModeViewfinderMapping PhotoModeController::ViewfinderMapping() const {
  return {_viewfinderScreenRect, _viewfinderUvRect, _lensDistortion, engine::ScreenInfo::size()};
}

// ---- exposure, review and saving ----

void PhotoModeController::Capture() {
  if (_state != PhotoModeState::Framing || !_rig) return;
  // Forgets the previous photo, so that SharePhoto cannot send an older file in place of the new
  // one.
  _lastSavedPath.clear();
  PlayOneShot(_shutterSound);
  // Worked out again for each shot, since a failed allocation on an earlier one may have left it
  // at 1.
  _plannedFrames = _tier ? M::ResolveAccumulationFrames(_tier->accumulationFrames, _tier->maxCaptureSeconds, kSimulatedFrameBudget) : 1;
  if (_qualityBoost) _qualityBoost->BeginCapture();
  // An old exposure is freed before the new one is allocated, so the two never need memory at the
  // same time.
  _accumulator.reset();
  try {
    _accumulator = std::make_unique<PhotoModeAccumulator>(_accumulateShader, _rig->CaptureSize(), _highPrecision);
  } catch (const std::exception& first) {
    engine::Log::Warning(std::string("[PhotoMode] Capture allocation stepped down: ") + first.what());
    // The second attempt asks for low precision and settles for one frame. If that fails too, the
    // quality boost is undone and photo mode simply stays in Framing.
    _plannedFrames = 1;
    try {
      _accumulator = std::make_unique<PhotoModeAccumulator>(_accumulateShader, _rig->CaptureSize(), false);
    } catch (const std::exception& second) {
      engine::Log::Error(std::string("[PhotoMode] Capture allocation failed: ") + second.what());
      if (_qualityBoost) _qualityBoost->EndCapture();
      return;
    }
  }
  _accumulator->Begin(_plannedFrames, _trailsAmount);
  // Recorded before game time starts to move, so that the offsets are those the player framed.
  CacheFramingOffsets();
  // CapturingTick renders each frame itself, so the camera must not also render on its own.
  _rig->Camera()->SetEnabled(false);
  _postFx->SetPhase(PhotoModeState::Capturing);
  // Shifting the samples only helps when several frames are averaged.
  _jitterThisExposure = _tier && _tier->jitterSupersampling && _plannedFrames > 1;
  if (_jitterThisExposure) {
    _rig->BeginJitteredExposure();
    // With enough jittered frames their average already smooths the edges, so the antialiasing
    // pass is switched off for the shot.
    if (_plannedFrames >= _tier->jitterReplacesPostAaAt)
      _rig->SetAntialiasing(PhotoAntialiasingMode::None, _tier->captureAntialiasingQuality);
  }
  // A single frame is taken with time still at 0, so the photo shows exactly the frozen moment.
  // Several frames need the world to move between them.
  if (_plannedFrames > 1) {
    // Each rendered frame then advances game time by exactly 1/rate: the frames together
    // span the shutter time.
    engine::Time::SetTimeScale(1);
    // Eight frames over a shutter time of a quarter second call for 32 frames per second of game
    // time.
    int rate = M::CaptureFramerate(_plannedFrames, M::Seconds(_shutterSpeed));
    engine::Time::SetCaptureFramerate(rate);
    // The physics step is made no longer than one frame, so that bodies move in each of them. At
    // rate 100 a step of 0.02 becomes 0.01; at rate 32 it stays 0.02.
    engine::Time::SetFixedDeltaTime(std::min(_recordedFixedDeltaTime, 1.0f / static_cast<float>(std::max(1, rate))));
  }
  SetState(PhotoModeState::Capturing);
  OnCaptureProgress(0);
}

// Remembers how the camera stands to the subject, for FollowSubject to reapply on each exposure
// frame. With no subject nothing is stored, and FollowSubject leaves the camera alone as well.
void PhotoModeController::CacheFramingOffsets() {
  engine::Transform* marker = _focus ? _focus->Subject() : nullptr;
  engine::Transform* camera = _rig->CameraTransform();
  if (!marker || !camera) return;
  Vec3 c = camera->position(), m = marker->position();
  // A camera at (5, 3) and a subject at (2, 1) give an offset of (3, 2).
  if (_framing == PhotoFraming::FollowSubject) _followOffset = {c.x - m.x, c.y - m.y};
  if (_framing == PhotoFraming::AttachedToSubject) {
    // Kept in the subject's own space, so the camera also follows its turning.
    _attachLocalPosition = marker->InverseTransformPoint(c);
    _attachLocalRotation = engine::Quaternion::Inverse(marker->rotation()) * camera->rotation();
  }
}

// Moves the camera with the subject during the exposure. In follow mode only the position goes
// along, in attached mode the rotation too, and on a tripod the camera stays put while the subject
// may blur.
void PhotoModeController::FollowSubject() {
  engine::Transform* marker = _focus ? _focus->Subject() : nullptr;
  engine::Transform* camera = _rig->CameraTransform();
  if (!marker || !camera || _framing == PhotoFraming::Tripod) return;
  Vec3 m = marker->position();
  if (_framing == PhotoFraming::FollowSubject) {
    camera->SetPosition({m.x + _followOffset.x, m.y + _followOffset.y, PhotoModeCameraController::CameraDepth});
    return;
  }
  Vec3 p = marker->TransformPoint(_attachLocalPosition);
  // The depth is always the fixed camera depth, whatever z the subject's transform yields.
  camera->SetPositionAndRotation({p.x, p.y, PhotoModeCameraController::CameraDepth}, marker->rotation() * _attachLocalRotation);
}

// Takes one frame of the exposure per tick, so the game advances between frames. The camera is
// placed and jittered before rendering, and the frame is added only afterwards.
void PhotoModeController::CapturingTick() {
  if (_rig && _accumulator) {
    FollowSubject();
    _rig->SyncGameplayCameraPose();
    // The number of frames already added serves as the sample index, giving each frame its own
    // shift.
    if (_jitterThisExposure) _rig->SetSampleJitter(_accumulator->AccumulatedFrames());
    _rig->RenderFrame();
    _accumulator->Accumulate(_rig->CaptureTarget().get());
    OnCaptureProgress(std::clamp(static_cast<float>(_accumulator->AccumulatedFrames()) /
                                     static_cast<float>(std::max(1, _accumulator->TotalFrames())),
                                 0.0f, 1.0f));
    // The tick that adds the last frame goes straight on to finish. A lost rig or accumulator also
    // ends the exposure instead of waiting for frames that cannot come.
    if (_accumulator->AccumulatedFrames() < _accumulator->TotalFrames()) return;
  }
  FinishCapture();
}

void PhotoModeController::FinishCapture() {
  // Back to a standstill, not to the game's own time scale: photo mode is still open, and only
  // RestoreWorld returns the recorded scale.
  engine::Time::SetTimeScale(0);
  engine::Time::SetCaptureFramerate(_recordedCaptureFramerate);
  engine::Time::SetFixedDeltaTime(_recordedFixedDeltaTime);
  if (_rig) {
    _rig->EndJitteredExposure();
    // Capture may have switched antialiasing off for a jittered shot; the profile's mode is set
    // again.
    if (_jitterThisExposure && _tier) _rig->SetAntialiasing(_tier->captureAntialiasing, _tier->captureAntialiasingQuality);
    if (_rig->Camera()) _rig->Camera()->SetEnabled(true);
  }
  _jitterThisExposure = false;
  if (_qualityBoost) _qualityBoost->EndCapture();
  // Framing goes on from wherever subject-following left the camera.
  if (_cameraController) _cameraController->SyncFromTransform();
  if (_rig) {
    // Raised before the camera is isolated for review, while it still stands where the last frame
    // was taken.
    OnAnyPhotoCaptured(_rig->Camera());
    _rig->SetReviewIsolation(true);
  }
  if (_postFx) _postFx->SetPhase(PhotoModeState::Review);
  SetState(PhotoModeState::Review);
  ApplyStylizeSettings();
  // Saved with each photo, so the settings survive even if the game ends before photo mode is
  // closed.
  SavePreset();
  OnCaptureProgress(1);
  // Draws the exposure now instead of leaving the first review frame to the next tick.
  ReviewTick();
}

// Redraws the exposure on each frame of the review. The counterweight depends on how many of the
// planned frames were added.
void PhotoModeController::ReviewTick() {
  if (_rig && _accumulator) _rig->DrawExposure(_accumulator->Result(), _accumulator->PreviewCounterweight());
}

// Discards the exposure and returns to framing. Refused while saving, because the save request
// reads the rig's capture target.
void PhotoModeController::BackToFraming() {
  if (_state != PhotoModeState::Review || _saving) return;
  if (_rig) _rig->SetReviewIsolation(false);
  _accumulator.reset();
  if (_postFx) _postFx->SetPhase(PhotoModeState::Framing);
  SetState(PhotoModeState::Framing);
  ApplyStylizeSettings();
}

void PhotoModeController::SavePhoto() {
  if (_state != PhotoModeState::Review || _saving || !_rig) return;
  // Set before the coroutine starts, so a second press is refused at once and SaveThenShareRoutine
  // has a flag to wait on.
  _saving = true;
  StartCoroutine(SaveRoutine());
}

engine::Routine PhotoModeController::SaveRoutine() {
  co_await engine::wait::NextFrame();
  // The rig may have been torn down during the frame just waited, so it is checked again; the flag
  // is cleared or later saves would be refused.
  if (!_rig || !_config) {
    _saving = false;
    co_return;
  }
  PhotoModeGallery::SaveRequest request;
  request.Source = _rig->CaptureTarget();
  request.Jpg = _config->saveAsJpg;
  request.JpgQuality = _config->jpgQuality;
  request.Album = _config->galleryAlbumName;
  request.FileNamePrefix = _config->fileNamePrefix;
  // A photo with a longest side of 480 pixels would need a factor of 4 to reach 1920; the config
  // also caps the factor.
  request.UpscaleFactor = M::ResolveExportUpscale(_rig->CaptureSize(), _config->exportTargetLongestSide, _config->maxExportUpscale);
  request.Watermark = _config->watermark;
  request.WatermarkOpacity = _config->watermarkOpacity;
  request.WatermarkRelativeHeight = _config->watermarkRelativeHeight;
  request.WatermarkMarginFraction = _config->watermarkMarginFraction;
  request.OutputMaterial = _rig->SharedViewfinderMaterial();
  // From here on this callback is what clears the saving flag, and until it runs Exit,
  // BackToFraming and SavePhoto all refuse. The flag and the path are set before the event, so a
  // listener can share the photo right away.
  auto finished = [this](PhotoModeGallery::SaveResult result) {
    _saving = false;
    if (result.Success) _lastSavedPath = result.SharePath;
    else engine::Log::Warning("[PhotoMode] Save failed: " + result.Error);
    OnPhotoSaved(result);
  };
  // Named, not a temporary of the await: the nested routine must outlive its suspensions.
  engine::Routine save = PhotoModeGallery::Save(std::move(request), finished);
  co_await save;
}

void PhotoModeController::SharePhoto() {
  if (_state != PhotoModeState::Review || _saving || !_config) return;
  // A photo already saved is shared from its file, without saving a second copy.
  if (!_lastSavedPath.empty()) {
    OnPhotoShared(PhotoModeGallery::Share(_lastSavedPath, _config->galleryAlbumName, ""));
    return;
  }
  StartCoroutine(SaveThenShareRoutine());
}

engine::Routine PhotoModeController::SaveThenShareRoutine() {
  // Sets the saving flag before it returns, so the wait below cannot end before the save has
  // begun.
  SavePhoto();
  auto saved = [this] { return !_saving; };
  co_await engine::wait::Until(saved);
  // A failed save leaves the path empty, and listeners are then told false without any attempt to
  // share.
  if (_config) OnPhotoShared(!_lastSavedPath.empty() && PhotoModeGallery::Share(_lastSavedPath, _config->galleryAlbumName, ""));
}

// ---- properties for the interface ----

std::shared_ptr<engine::RenderTexture> PhotoModeController::DisplayTexture() const {
  // This and the getters below also answer in StandBy, when the objects behind them do not exist,
  // with a null, empty or neutral value.
  return _rig ? _rig->CaptureTarget() : nullptr;
}
std::shared_ptr<engine::Material> PhotoModeController::ViewfinderMaterial() const {
  return _rig ? _rig->SharedViewfinderMaterial() : nullptr;
}
engine::Vec2Int PhotoModeController::PhotoSize() const { return _rig ? _rig->PreviewSize() : engine::Vec2Int{}; }
PhotoModeFocusState PhotoModeController::FocusState() const {
  return _focus ? _focus->State : PhotoModeFocusState::Continuous;
}
Vec2 PhotoModeController::FocusScreenPoint() const {
  return _focus ? _focus->ScreenPoint : _viewfinderScreenRect.center();
}
std::string PhotoModeController::QualityBoostSummary() const {
  return _qualityBoost ? _qualityBoost->AppliedSummary() : "none";
}

// ---- photo parameters ----

float PhotoModeController::Gated01(float value, bool supported) const {
  // An effect the device lacks is held at 0, whatever value is asked for.
  return supported ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Runs its body once, and only when a config exists, so choices the player made are not
// overwritten on later visits. Without a config the flag stays unset and a later call can still
// seed.
void PhotoModeController::SeedFromConfig() {
  if (_stateSeeded || !_config) return;
  _stateSeeded = true;
  _aperture = _config->defaultAperture;
  _shutterSpeed = _config->defaultShutterSpeed;
  _framing = _config->defaultFraming;
  _scanlineAmount = 0;
  _sharpenAmount = _config->defaultSharpen;
}

PhotoModeSceneGrade PhotoModeController::SceneGrade() const { return _postFx ? _postFx->Baseline() : PhotoModeSceneGrade{}; }

// Starts the sliders from the grade of the scene, once for this component. Each value is cut to
// its slider's range, so a scene tint of 55 starts at 40 with the default config.
void PhotoModeController::SeedGradeFromScene() {
  if (_gradeSeeded || !_postFx || !_config) return;
  _gradeSeeded = true;
  PhotoModeSceneGrade g = SceneGrade();
  const PhotoModeConfigSO& c = *_config;
  _temperature = std::clamp(g.temperature, -c.temperatureRange, c.temperatureRange);
  _tint = std::clamp(g.tint, -c.tintRange, c.tintRange);
  _lensDistortion = std::clamp(g.lensDistortion, -c.maxLensDistortion, c.maxLensDistortion);
  _chromaticAberration = std::clamp(g.chromaticAberration, 0.0f, 1.0f);
  RestoreSceneGrade();
  OnGradeChanged();
}

// Resets just the five values a filter also sets. White balance, lens distortion and chromatic
// aberration are left as they are, so changing filters does not disturb them.
void PhotoModeController::RestoreSceneGrade() {
  if (!_config) return;
  PhotoModeSceneGrade g = SceneGrade();
  const PhotoModeConfigSO& c = *_config;
  _saturation = std::clamp(g.saturation, -c.saturationRange, c.saturationRange);
  _contrast = std::clamp(g.contrast, -c.contrastRange, c.contrastRange);
  _vignette = std::clamp(g.vignette, 0.0f, 1.0f);
  _grain = std::clamp(g.grain, 0.0f, 1.0f);
  _glow = std::clamp(g.glow, 0.0f, c.glowRange);
}

void PhotoModeController::SeedGradeFromFilter() {
  const PhotoFilterDefinition* filter = _config && _filterIndex > 0 ? _config->GetFilter(_filterIndex) : nullptr;
  if (!filter) {
    // Index 0 means no filter: the map's own grade.
    RestoreSceneGrade();
    return;
  }
  const PhotoModeConfigSO& c = *_config;
  _saturation = std::clamp(filter->saturation, -c.saturationRange, c.saturationRange);
  _contrast = std::clamp(filter->contrast, -c.contrastRange, c.contrastRange);
  _vignette = std::clamp(filter->vignetteIntensity, 0.0f, 1.0f);
  _grain = std::clamp(filter->filmGrainIntensity, 0.0f, 1.0f);
  // The filter's boost is added to the scene's own glow, while the four values above replace it. A
  // scene glow of 2 with a boost of 3 gives 5.
  _glow = std::clamp(filter->bloomBoost + SceneGrade().glow, 0.0f, c.glowRange);
}

// Brings the fields into line with what the device's profile supports, so that the sliders, the
// picture and the saved preset agree. It changes the fields themselves, not just the values sent
// on.
void PhotoModeController::NormalizeUnsupportedEffects() {
  if (!_config) return;
  if (_tier && !_tier->depthSimulation) _aperture = _config->defaultAperture;
  // With one planned frame nothing moves during the exposure, so shutter speed and framing could
  // not show and return to their defaults.
  if (_plannedFrames <= 1) {
    _shutterSpeed = _config->defaultShutterSpeed;
    _framing = _config->defaultFraming;
  }
  if (!_tier) return;
  _vignette = Gated01(_vignette, SupportsVignette());
  _grain = Gated01(_grain, SupportsFilmGrain());
  // Glow and lens distortion are not 0 to 1 values, so they are only zeroed here, not clamped.
  if (!SupportsBloom()) _glow = 0;
  if (!SupportsLensDistortion()) _lensDistortion = 0;
  _chromaticAberration = Gated01(_chromaticAberration, SupportsChromaticAberration());
  _paletteAmount = Gated01(_paletteAmount, SupportsPalette());
  _outlineAmount = Gated01(_outlineAmount, SupportsOutline());
  _scanlineAmount = Gated01(_scanlineAmount, SupportsScanlines());
  _streakAmount = Gated01(_streakAmount, SupportsStreak());
  _halftoneAmount = Gated01(_halftoneAmount, SupportsHalftone());
  _glitchAmount = Gated01(_glitchAmount, SupportsGlitch());
  _sharpenAmount = Gated01(_sharpenAmount, SupportsSharpen());
}

void PhotoModeController::ApplyAllParameters() {
  if (!_postFx) return;
  // Comes first, so that the calls below send values already limited to what is supported.
  NormalizeUnsupportedEffects();
  ApplyWhiteBalance();
  _postFx->SetLensDistortion(_lensDistortion);
  _postFx->SetChromaticAberration(_chromaticAberration);
  ApplyFilter();
  ApplyPhysicalExposure();
  ApplyStylizeSettings();
}

void PhotoModeController::ApplyWhiteBalance() {
  if (_postFx) _postFx->SetWhiteBalance(_temperature, _tint);
}

void PhotoModeController::ApplyFilter() {
  if (!_postFx || !_config) return;
  // The filter goes first and the fields after it, so adjustments made since the filter was chosen
  // win over its own grade.
  _postFx->ApplyFilter(_config->GetFilter(_filterIndex));
  _postFx->SetColorGrade(_saturation, _contrast);
  _postFx->SetVignette(_vignette);
  _postFx->SetGrain(_grain);
  _postFx->SetGlow(_glow);
}

void PhotoModeController::ApplyPhysicalExposure() {
  if (!_postFx) return;
  float stops = _exposure;
  // When linked, an exposure of 1 with a compensation of -0.5 ends up as 0.5.
  if (_config && _config->linkExposureToPhysicalSettings) stops += M::PhysicalExposureCompensation(_aperture, _shutterSpeed);
  _postFx->SetExposure(stops);
}

// Builds the full set of stylize settings from the fields and sends it in one piece, so any setter
// can call it after changing a single field. Support is checked again here, because not all
// callers normalise the fields first.
void PhotoModeController::ApplyStylizeSettings() {
  if (!_rig || !_config) return;
  PhotoModeStylizeSettings s;
  s.PaletteAmount = SupportsPalette() ? _paletteAmount : 0;
  s.DitherAmount = _ditherAmount;
  s.GlitchAmount = SupportsGlitch() ? _glitchAmount : 0;
  s.GlitchBandPixels = _config->defaultGlitchBandPixels;
  s.GlitchSeed = 17;
  s.OutlineAmount = SupportsOutline() ? _outlineAmount : 0;
  s.ScanlineAmount = SupportsScanlines() ? _scanlineAmount : 0;
  s.ScanlinePeriod = _config->scanlinePeriodPixels;
  s.StreakAmount = SupportsStreak() ? _streakAmount : 0;
  s.HalftoneAmount = SupportsHalftone() ? _halftoneAmount : 0;
  s.SharpenAmount = SupportsSharpen() ? _sharpenAmount : 0;
  s.DepthAmount = SupportsDepthSimulation() ? M::DepthSimulationStrength(_aperture) : 0;
  // Without a focus object the centre of the picture is taken.
  s.DepthFocus = _focus ? _focus->FocusUv : Vec2{0.5f, 0.5f};
  engine::Vec2Int size = _rig->PreviewSize();
  s.ReferenceSize = {static_cast<float>(size.x), static_cast<float>(size.y)};
  s.OutlineColor = _config->outlineColor;
  s.PaletteColors = _config->GetPalette(_paletteIndex).colors;
  _rig->SetStylizeSettings(std::move(s));
}

void PhotoModeController::SetPixelScale(int value) {
  int top = _tier ? std::max(1, _tier->maxPlayerPixelScale) : 8;
  value = std::clamp(value, 1, top);
  if (value == _pixelScale) return;
  _pixelScale = value;
  // Outside Framing only the number is kept, and the next call to ResolvePhotoSize picks it up.
  if (_state != PhotoModeState::Framing || !_rig) return;
  if (!_rig->SetPhotoSize(ResolvePhotoSize())) {
    engine::Log::Warning("[PhotoMode] Could not re-grid the photo at this pixel scale.");
    return;
  }
  // The camera snaps to a grid derived from this height, so it has to follow the new photo size.
  if (_cameraController) _cameraController->PixelHeight = _rig->PreviewSize().y;
  ApplyStylizeSettings();
  // The resized rig may hold a different texture, so the interface is told which one to show.
  OnDisplayTextureChanged(_rig->CaptureTarget());
}

void PhotoModeController::SetAperture(Aperture value) {
  // Without depth simulation the aperture stays at its default, the same rule
  // NormalizeUnsupportedEffects keeps.
  if (_tier && !_tier->depthSimulation && _config) value = _config->defaultAperture;
  _aperture = value;
  // The aperture counts twice: in the linked exposure and in the strength of the depth effect.
  ApplyPhysicalExposure();
  ApplyStylizeSettings();
}

void PhotoModeController::SetShutterSpeed(ShutterSpeed value) {
  if (_plannedFrames <= 1 && _config) value = _config->defaultShutterSpeed;
  _shutterSpeed = value;
  ApplyPhysicalExposure();
}

// Nothing is sent on here, because the framing is read when an exposure begins and while it runs.
void PhotoModeController::SetFraming(PhotoFraming value) {
  if (_plannedFrames <= 1 && _config) value = _config->defaultFraming;
  _framing = value;
}

float PhotoModeController::Zoom() const { return _rig ? _rig->Zoom() : 1.0f; }

// Applied at once, without damping.
void PhotoModeController::SetZoom(float value) {
  if (!_rig) return;
  _rig->SetOrthographicSize(M::OrthographicSizeFromZoom(_rig->BaseOrthographicSize(), value));
  // The damped zoom must not pull back to where it was.
  if (_cameraController) _cameraController->SetZoomTarget(_rig->OrthographicSize());
}

float PhotoModeController::Roll() const { return _cameraController ? _cameraController->Roll() : 0.0f; }

void PhotoModeController::SetRoll(float value) {
  if (_cameraController) _cameraController->SetRoll(value);
}

namespace {
// The range must not be negative, or the bounds given to std::clamp would be reversed. With a
// range of 60, a value of -75 becomes -60.
float Symmetric(float value, float range) { return std::clamp(value, -range, range); }
}  // namespace

void PhotoModeController::SetExposure(float value) {
  _exposure = Symmetric(value, _config ? _config->exposureRange : 3.0f);
  ApplyPhysicalExposure();
}

void PhotoModeController::SetTemperature(float value) {
  _temperature = Symmetric(value, _config ? _config->temperatureRange : 60.0f);
  ApplyWhiteBalance();
}

void PhotoModeController::SetTint(float value) {
  _tint = Symmetric(value, _config ? _config->tintRange : 40.0f);
  ApplyWhiteBalance();
}

void PhotoModeController::SetSaturation(float value) {
  _saturation = Symmetric(value, _config ? _config->saturationRange : 60.0f);
  // Saturation and contrast share one call, so the unchanged one is sent along.
  if (_postFx) _postFx->SetColorGrade(_saturation, _contrast);
}

void PhotoModeController::SetContrast(float value) {
  _contrast = Symmetric(value, _config ? _config->contrastRange : 40.0f);
  if (_postFx) _postFx->SetColorGrade(_saturation, _contrast);
}

void PhotoModeController::SetVignetteIntensity(float value) {
  _vignette = Gated01(value, SupportsVignette());
  if (_postFx) _postFx->SetVignette(_vignette);
}

void PhotoModeController::SetGrainIntensity(float value) {
  _grain = Gated01(value, SupportsFilmGrain());
  if (_postFx) _postFx->SetGrain(_grain);
}

void PhotoModeController::SetGlow(float value) {
  // Glow runs from 0 to the configured range, 12 by default, so Gated01 with its limit of 1 does
  // not fit.
  _glow = SupportsBloom() ? std::clamp(value, 0.0f, _config ? _config->glowRange : 12.0f) : 0.0f;
  if (_postFx) _postFx->SetGlow(_glow);
}

void PhotoModeController::SetLensDistortion(float value) {
  _lensDistortion = SupportsLensDistortion() ? Symmetric(value, _config ? _config->maxLensDistortion : 1.0f) : 0.0f;
  if (_postFx) _postFx->SetLensDistortion(_lensDistortion);
}

void PhotoModeController::SetChromaticAberration(float value) {
  _chromaticAberration = Gated01(value, SupportsChromaticAberration());
  if (_postFx) _postFx->SetChromaticAberration(_chromaticAberration);
}

// An unusable index becomes 0. If that palette has no colours either, GetPalette supplies a
// substitute.
void PhotoModeController::SetPaletteIndex(int value) {
  _paletteIndex = _config && _config->IsPaletteIndexValid(value) ? value : 0;
  ApplyStylizeSettings();
}

// Each use defines one setter that limits the value and sends the whole stylize set again. Dither
// passes true because it has no support check; a new amount also needs its line in
// ApplyStylizeSettings to have any effect.
#define PHOTO_STYLIZE_AMOUNT(Setter, field, supported) \
  void PhotoModeController::Setter(float value) {      \
    field = Gated01(value, supported);                 \
    ApplyStylizeSettings();                            \
  }
PHOTO_STYLIZE_AMOUNT(SetPaletteAmount, _paletteAmount, SupportsPalette())
PHOTO_STYLIZE_AMOUNT(SetDitherAmount, _ditherAmount, true)
PHOTO_STYLIZE_AMOUNT(SetGlitchAmount, _glitchAmount, SupportsGlitch())
PHOTO_STYLIZE_AMOUNT(SetOutlineAmount, _outlineAmount, SupportsOutline())
PHOTO_STYLIZE_AMOUNT(SetScanlineAmount, _scanlineAmount, SupportsScanlines())
PHOTO_STYLIZE_AMOUNT(SetStreakAmount, _streakAmount, SupportsStreak())
PHOTO_STYLIZE_AMOUNT(SetHalftoneAmount, _halftoneAmount, SupportsHalftone())
PHOTO_STYLIZE_AMOUNT(SetSharpenAmount, _sharpenAmount, SupportsSharpen())
#undef PHOTO_STYLIZE_AMOUNT

// Read when the next exposure begins.
void PhotoModeController::SetTrailsAmount(float value) { _trailsAmount = std::clamp(value, 0.0f, 1.0f); }

void PhotoModeController::SetFilterIndex(int value) {
  if (!_config) return;
  // With no filters defined the upper bound is 0, so the index stays at 0.
  value = std::clamp(value, 0, std::max(0, _config->FilterCount() - 1));
  // Choosing the current filter again sends it once more but keeps the player's changes to the
  // grade. Only a new choice loads the filter's own values.
  if (value == _filterIndex) {
    ApplyFilter();
    return;
  }
  _filterIndex = value;
  SeedGradeFromFilter();
  ApplyFilter();
  OnGradeChanged();
}

// Returns the parameters to the scene's grade and the config's defaults, then sends and saves
// them. The fields are set first, because SetPixelScale may already send the stylize settings, and
// it should find the reset values there.
void PhotoModeController::ResetGrade() {
  if (!_config) return;
  const PhotoModeConfigSO& c = *_config;
  _exposure = 0;
  _filterIndex = 0;
  PhotoModeSceneGrade g = SceneGrade();
  _temperature = std::clamp(g.temperature, -c.temperatureRange, c.temperatureRange);
  _tint = std::clamp(g.tint, -c.tintRange, c.tintRange);
  _lensDistortion = std::clamp(g.lensDistortion, -c.maxLensDistortion, c.maxLensDistortion);
  _chromaticAberration = std::clamp(g.chromaticAberration, 0.0f, 1.0f);
  _paletteIndex = 0;
  _paletteAmount = _ditherAmount = _glitchAmount = _outlineAmount = _scanlineAmount = _streakAmount = _trailsAmount =
      _halftoneAmount = 0;
  _aperture = c.defaultAperture;
  _shutterSpeed = c.defaultShutterSpeed;
  _framing = c.defaultFraming;
  _sharpenAmount = c.defaultSharpen;
  RestoreSceneGrade();
  if (_tier) SetPixelScale(_tier->defaultPixelScale);
  ApplyAllParameters();
  SavePreset();
  OnGradeChanged();
}

// ---- the preset ----

void PhotoModeController::LoadPresetOnce() {
  if (_presetLoaded) return;
  // Marked before trying, so a missing or unreadable preset is not looked for again on each visit.
  _presetLoaded = true;
  std::optional<PhotoModePresetData> data;
  if (PhotoModePresetRepository::TryLoad(data) && data) ApplyPreset(*data);
  else _pixelScale = _tier ? _tier->defaultPixelScale : 1;
}

// Takes a copy because Sanitize changes it. Only the fields are filled; Enter sends them to the
// effects later, once those exist.
void PhotoModeController::ApplyPreset(PhotoModePresetData d) {
  if (!_config) return;
  d.Sanitize(_config.get());
  _exposure = d.exposure;
  _temperature = d.temperature;
  _tint = d.tint;
  _aperture = d.aperture;
  _shutterSpeed = d.shutterSpeed;
  _framing = d.framing;
  _filterIndex = d.filterIndex;
  _saturation = d.saturation;
  _contrast = d.contrast;
  _vignette = d.vignette;
  _grain = d.grain;
  _glow = d.glow;
  _lensDistortion = d.lensDistortion;
  _chromaticAberration = d.chromaticAberration;
  _pixelScale = d.pixelScale;
  _paletteIndex = d.paletteIndex;
  _paletteAmount = d.paletteAmount;
  _ditherAmount = d.ditherAmount;
  _glitchAmount = d.glitchAmount;
  _outlineAmount = d.outlineAmount;
  _scanlineAmount = d.scanlineAmount;
  _streakAmount = d.streakAmount;
  _trailsAmount = d.trailsAmount;
  _halftoneAmount = d.halftoneAmount;
  _sharpenAmount = d.sharpenAmount;
}

// Collects the fields into a preset, limited first by the device's profile and then by the config.
// A new parameter has to be added both here and in ApplyPreset to survive a restart.
void PhotoModeController::SavePreset() {
  if (!_config) return;
  NormalizeUnsupportedEffects();
  PhotoModePresetData d;
  d.exposure = _exposure;
  d.temperature = _temperature;
  d.tint = _tint;
  d.aperture = _aperture;
  d.shutterSpeed = _shutterSpeed;
  d.framing = _framing;
  d.filterIndex = _filterIndex;
  d.saturation = _saturation;
  d.contrast = _contrast;
  d.vignette = _vignette;
  d.grain = _grain;
  d.glow = _glow;
  d.lensDistortion = _lensDistortion;
  d.chromaticAberration = _chromaticAberration;
  d.pixelScale = _pixelScale;
  d.paletteIndex = _paletteIndex;
  d.paletteAmount = _paletteAmount;
  d.ditherAmount = _ditherAmount;
  d.glitchAmount = _glitchAmount;
  d.outlineAmount = _outlineAmount;
  d.scanlineAmount = _scanlineAmount;
  d.streakAmount = _streakAmount;
  d.trailsAmount = _trailsAmount;
  d.halftoneAmount = _halftoneAmount;
  d.sharpenAmount = _sharpenAmount;
  d.Sanitize(_config.get());
  // The result is not looked at, so a failed write goes unnoticed here and photo mode carries on.
  PhotoModePresetRepository::TrySave(&d);
}

}  // namespace game
