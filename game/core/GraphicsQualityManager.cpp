/*
 * Chooses, stores and applies the graphics mode. Initialise settles the mode from the stored
 * preferences or from device detection, and Apply then pushes it to the engine settings and raises
 * the events. Player choices go through SetGraphicsMode and are stored; overrides go through
 * SetModeOverride and ClearModeOverride and are not. All state is static, with isPotato as the
 * applied mode and potatoBeforeOverride as the mode to return to.
 */
#include "game/core/GraphicsQualityManager.h"

#include "engine/io/Prefs.h"
#include "engine/object/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"

namespace game {

namespace {
// Below these a device counts as weak; 0 means the device does not say.
constexpr int kLowMemoryMiB = 3072;
// The test is strictly below, so four processors count as weak and five do not.
constexpr int kLowProcessorCount = 5;
constexpr int kLowGraphicsMemoryMiB = 1024;
constexpr int kPotatoQualityLevel = 0;
constexpr int kDefaultQualityLevel = 1;
constexpr const char* kSortingLayerTexture = "_CameraSortingLayerTexture";
engine::ListenerId gSceneListener = 0;

bool Potato(GraphicsQualityManager::GraphicsMode mode) { return mode == GraphicsQualityManager::GraphicsMode::Performance; }
GraphicsQualityManager::GraphicsMode ModeOf(bool potato) {
  return potato ? GraphicsQualityManager::GraphicsMode::Performance : GraphicsQualityManager::GraphicsMode::Default;
}
}  // namespace

int GraphicsQualityManager::CameraSortingLayerTextureId() {
  // Looked up on the first call and kept for the later ones.
  static const int id = engine::Shader::PropertyToID(kSortingLayerTexture);
  return id;
}

void GraphicsQualityManager::Initialise() {
  if (initialised) return;
  initialised = true;
  GraphicsMode mode = engine::Prefs::HasKey(kGraphicsModeKey) ? ReadPersistedGraphicsMode()
                                                              : ResolveInitialGraphicsMode(IsLowEndDevice());
  // Read after the mode is resolved, because the first run on a weak device stores 0 under this
  // key.
  postProcessingEnabled = engine::Prefs::GetInt(kPostProcessingKey, 1) == 1;
  // A newly loaded scene can bring another main camera, which needs the setting applied again.
  gSceneListener = engine::SceneManager::sceneLoaded().Add([](engine::Scene) { ApplyPostProcessingToMainCamera(); });
  // Nothing to persist here: the resolving calls above have already stored the mode.
  Apply(Potato(mode), false, true);
}

// The engine draws with OpenGL ES 3 everywhere, so on Android the API test always holds.
bool GraphicsQualityManager::IsLowEndDevice() {
  const engine::IDeviceInfo& device = engine::Platform::DeviceInfo();
  int memory = device.systemMemorySize();
  if (memory > 0 && memory < kLowMemoryMiB) return true;
  int processors = device.processorCount();
  if (processors > 0 && processors < kLowProcessorCount) return true;
  if (device.platform() == "Android") return true;
  int graphicsMemory = device.graphicsMemorySize();
  return graphicsMemory > 0 && graphicsMemory < kLowGraphicsMemoryMiB;
}

// Only a stored 1 means Performance; other values read as Default. A missing or different version
// rewrites all the mode keys, so the next read finds them current.
GraphicsQualityManager::GraphicsMode GraphicsQualityManager::ReadPersistedGraphicsMode() {
  int stored = engine::Prefs::GetInt(kGraphicsModeKey, 0);
  if (engine::Prefs::GetInt(kGraphicsModeVersionKey, 0) != kGraphicsModeVersion) PersistGraphicsMode(ModeOf(stored == 1));
  return ModeOf(stored == 1);
}

// Sources in order of precedence: the mode key, then an already resolved potato flag, then the
// device. Either of the last two is persisted under the mode key, so later starts take the first
// path.
GraphicsQualityManager::GraphicsMode GraphicsQualityManager::ResolveInitialGraphicsMode(bool isLowEndDevice) {
  if (engine::Prefs::HasKey(kGraphicsModeKey)) return ReadPersistedGraphicsMode();
  bool potato = engine::Prefs::HasKey(kPotatoModeResolvedKey) ? engine::Prefs::GetInt(kPotatoModeKey, 0) == 1
                                                              : ResolveInitialPotatoMode(isLowEndDevice);
  PersistGraphicsMode(ModeOf(potato));
  return ModeOf(potato);
}

bool GraphicsQualityManager::ResolveInitialPotatoMode(bool isLowEndDevice) {
  if (engine::Prefs::HasKey(kPotatoModeResolvedKey)) return engine::Prefs::GetInt(kPotatoModeKey, 0) == 1;
  engine::Prefs::SetInt(kPotatoModeKey, isLowEndDevice ? 1 : 0);
  engine::Prefs::SetInt(kPotatoModeResolvedKey, 1);
  if (!isLowEndDevice) return false;
  // Only a fresh weak-device result switches post-processing off; a flag resolved earlier returns
  // above and leaves the player's setting alone.
  engine::Prefs::SetInt(kPostProcessingKey, 0);
  return true;
}

// Writes the mode key and the potato keys together, so whichever is read gives the same answer.
void GraphicsQualityManager::PersistGraphicsMode(GraphicsMode mode) {
  int value = Potato(mode) ? 1 : 0;
  engine::Prefs::SetInt(kGraphicsModeKey, value);
  engine::Prefs::SetInt(kGraphicsModeVersionKey, kGraphicsModeVersion);
  engine::Prefs::SetInt(kPotatoModeKey, value);
  engine::Prefs::SetInt(kPotatoModeResolvedKey, 1);
}

void GraphicsQualityManager::Apply(bool potato, bool persist, bool notifyMode) {
  // Set first, because the post-processing step and CurrentMode() below both read it.
  isPotato = potato;
  engine::QualitySettings::SetQualityLevel(potato ? kPotatoQualityLevel : kDefaultQualityLevel, false);
  if (potato) engine::Shader::EnableKeyword(kPotatoKeyword);
  else engine::Shader::DisableKeyword(kPotatoKeyword);
  if (potato) BindCameraSortingLayerFallback();
  ApplyPostProcessingToMainCamera();
  engine::Light2D::disableShadows = potato;
  engine::Light2D::disableVolumetric = potato;
  engine::Graphics::SetTargetFrameRate(TargetFrameRate());
  if (persist) PersistGraphicsMode(CurrentMode());
  OnQualityChanged.Invoke(potato);
  if (notifyMode) OnGraphicsModeChanged.Invoke(CurrentMode());
}

void GraphicsQualityManager::SetGraphicsMode(GraphicsMode mode) {
  if (!modeOverridden) {
    Apply(Potato(mode), true, true);
    return;
  }
  // ClearModeOverride will return to this choice. For now it is stored and announced, while the
  // engine keeps the override's settings.
  potatoBeforeOverride = Potato(mode);
  PersistGraphicsMode(mode);
  OnGraphicsModeChanged.Invoke(mode);
}

void GraphicsQualityManager::SetModeOverride(GraphicsMode mode) {
  // Only the first override saves the player's mode; a nested one would save the earlier override
  // instead.
  if (!modeOverridden) {
    potatoBeforeOverride = isPotato;
    modeOverridden = true;
  }
  if (isPotato != Potato(mode)) Apply(Potato(mode), false, false);
}

// One call ends the override however many times it was set, since no depth is counted. If the
// player chose the overriding mode meanwhile, nothing needs applying.
void GraphicsQualityManager::ClearModeOverride() {
  if (!modeOverridden) return;
  modeOverridden = false;
  if (isPotato != potatoBeforeOverride) Apply(potatoBeforeOverride, false, false);
}

void GraphicsQualityManager::SetPostProcessing(bool enabled) {
  postProcessingEnabled = enabled;
  ApplyPostProcessingToMainCamera();
}

void GraphicsQualityManager::ApplyPostProcessingToMainCamera() {
  // Performance mode masks the player's wish without changing it, so post-processing returns with
  // Default.
  if (engine::Camera* camera = engine::Camera::main()) camera->postProcessing = !isPotato && postProcessingEnabled;
}

void GraphicsQualityManager::BindCameraSortingLayerFallback() {
  // Made once and reused by later applies. If creation fails, nothing is bound and the next
  // Performance apply tries again.
  if (!sortingLayerFallback) {
    auto made = engine::Texture2D::Create(1, 1);
    if (!made) return;
    sortingLayerFallback = *made;
    sortingLayerFallback->name = kFallbackName;
    sortingLayerFallback->SetWrapMode(engine::TextureWrapMode::Clamp);
    sortingLayerFallback->SetFilterMode(engine::FilterMode::Point);
    sortingLayerFallback->SetPixel(0, 0, engine::Color::clear());
    (void)sortingLayerFallback->Apply(false, true);
  }
  engine::Shader::SetGlobalTexture(CameraSortingLayerTextureId(), sortingLayerFallback);
}

void GraphicsQualityManager::ResetForTests() {
  // Without this the next Initialise would add a second listener. Stored preferences, event
  // subscribers and the fallback texture are not reset.
  if (initialised) engine::SceneManager::sceneLoaded().Remove(gSceneListener);
  isPotato = false;
  initialised = false;
  postProcessingEnabled = true;
  modeOverridden = false;
  potatoBeforeOverride = false;
}

}  // namespace game
