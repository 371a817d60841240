/*
 * Renders the photo-mode world on demand into an off-screen target, while a second camera blanks
 * the screen. The gameplay camera supplies the starting pose and lens; its state is saved on
 * takeover, may follow the capture camera during the visit, and is put back on return. An exposure
 * is drawn in two steps: DrawExposure queues it on the review pass, and the next render of the
 * capture camera blits it. Jittered sampling runs as begin, one projection per sample, end.
 * Dispose undoes all of this and also runs from the destructor.
 */
#include "game/photo/PhotoModeRig.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModeReviewPass.h"
#include "game/photo/core/PhotoModeMath.h"

namespace game {

namespace M = PhotoModeMath;

namespace {
// Gives the index of the lowest set bit, so mask 12 (binary 1100) gives 2 and -1 gives 0. An empty
// mask also gives 0, which callers can't tell from layer 0.
int LowestLayer(int mask) {
  for (int i = 0; i < 32; ++i)
    if ((mask >> i) & 1) return i;
  return 0;
}
}  // namespace

// The explicit throws all come before the first camera object is built. A constructor that throws
// never reaches the destructor, so Dispose would not run to destroy objects already placed in the
// scene.
PhotoModeRig::PhotoModeRig(engine::GameObject* host, engine::Camera* gameplayCamera, const PhotoModeConfigSO* config,
                           const PhotoModeTierProfile* tier, engine::Vec2Int photoSize,
                           std::shared_ptr<engine::Shader> displayShader, std::shared_ptr<engine::Shader> viewfinderShader)
    : _config(config), _tier(tier ? *tier : PhotoModeTierProfile{}) {
  if (!config) throw std::invalid_argument("config");
  if (!gameplayCamera) gameplayCamera = engine::Camera::main();
  if (!gameplayCamera) throw std::runtime_error("[PhotoMode] No gameplay camera to start from.");
  _gameplayCamera = gameplayCamera;
  // Zoom is measured against this size, so it is kept above zero whatever the gameplay camera
  // holds.
  _baseOrthographicSize = std::max(0.05f, gameplayCamera->orthographicSize);
  _previewSize = {std::max(2, photoSize.x), std::max(2, photoSize.y)};
  _captureTarget = CreateCaptureTarget(_previewSize, "PhotoMode_Preview");
  if (!_captureTarget) throw std::runtime_error("[PhotoMode] Could not allocate the preview render target.");
  BuildCaptureCamera(host);
  BuildScreenClearCamera(host);
  // Without a display shader there is neither material nor pass, and then DrawExposure and
  // entering review isolation do nothing.
  if (displayShader) {
    _displayMaterial = std::make_shared<engine::Material>(std::move(displayShader));
    _displayMaterial->name = "PhotoMode_Display";
    _reviewPass = std::make_shared<PhotoModeReviewPass>();
    engine::RenderPipeline::AddPass(_reviewPass);
  }
  if (viewfinderShader) {
    _viewfinderMaterial = std::make_shared<engine::Material>(std::move(viewfinderShader));
    _viewfinderMaterial->name = "PhotoMode_Viewfinder";
  }
}

PhotoModeRig::~PhotoModeRig() { Dispose(); }

// Returns null if the texture can't be created, and callers must check for it. The half-float
// format keeps brightness above 1 for later steps; ARGB32 is the fallback where it isn't
// supported.
std::shared_ptr<engine::RenderTexture> PhotoModeRig::CreateCaptureTarget(engine::Vec2Int size, const char* name) {
  int w = std::max(2, size.x), h = std::max(2, size.y);
  auto format = engine::RenderTexture::SupportsFormat(engine::RenderTextureFormat::ARGBHalf) ? engine::RenderTextureFormat::ARGBHalf
                                                                                              : engine::RenderTextureFormat::ARGB32;
  auto target = std::make_shared<engine::RenderTexture>(w, h, 24, format);
  target->name = name;
  // Point filtering keeps pixel edges hard when the target is shown at another size.
  target->SetFilterMode(engine::FilterMode::Point);
  target->SetWrapMode(engine::TextureWrapMode::Clamp);
  if (!target->Create()) {
    target->Release();
    return nullptr;
  }
  return target;
}

// Copies the gameplay camera's view settings, then records the mask, clear flags and background as
// the framing state that SetReviewIsolation restores. Needs _captureTarget to exist already.
void PhotoModeRig::BuildCaptureCamera(engine::GameObject* host) {
  engine::Camera* gameplay = _gameplayCamera.get();
  auto* go = engine::GameObject::Create("PhotoModeCamera", host ? host->transform() : nullptr);
  engine::Vec3 p = gameplay->transform()->position();
  // Only x and y follow the gameplay camera; depth is fixed at -20.
  go->transform()->SetPositionAndRotation({p.x, p.y, -20}, gameplay->transform()->rotation());
  engine::Camera* c = go->AddComponent<engine::Camera>();
  // Kept disabled because RenderFrame calls Render() itself, once per wanted frame.
  c->SetEnabled(false);
  c->backgroundColor = gameplay->backgroundColor;
  c->clearFlags = gameplay->clearFlags;
  c->depth = gameplay->depth;
  c->nearClipPlane = gameplay->nearClipPlane;
  c->farClipPlane = gameplay->farClipPlane;
  c->rect = gameplay->rect;
  c->rendererIndex = gameplay->rendererIndex;
  c->postProcessing = true;
  c->targetTexture = _captureTarget;
  c->orthographicSize = _baseOrthographicSize;
  // Removes the excluded layers from what gameplay sees: 1111 with 0100 excluded leaves 1011.
  c->cullingMask = gameplay->cullingMask & ~_config->excludedFromPhoto;
  _antialiasing = _tier.captureAntialiasing;
  _antialiasingQuality = _tier.captureAntialiasingQuality;
  _captureCamera = c;
  // The photo-mode volume sits on the host, on a layer the capture camera's volumes see.
  if (host) host->SetLayer(LowestLayer(_volumeLayerMask));
  // Picked from the layers left after exclusion, so the review layer is one the capture camera
  // already draws, unless the mask is empty.
  _displayLayer = LowestLayer(c->cullingMask);
  _framingCullingMask = c->cullingMask;
  _framingClearFlags = c->clearFlags;
  _framingBackground = c->backgroundColor;
}

// An empty culling mask makes this camera draw no objects, just its black clear. Depth -100 puts
// it before cameras of higher depth, so it doesn't wipe their output.
void PhotoModeRig::BuildScreenClearCamera(engine::GameObject* host) {
  auto* go = engine::GameObject::Create("PhotoModeScreenClear", host ? host->transform() : nullptr);
  engine::Camera* c = go->AddComponent<engine::Camera>();
  c->clearFlags = engine::CameraClearFlags::SolidColor;
  c->backgroundColor = engine::Color::black();
  c->cullingMask = 0;
  c->depth = -100;
  c->orthographicSize = 1;
  c->nearClipPlane = 0.1f;
  c->farClipPlane = 1;
  c->postProcessing = false;
  _screenClearCamera = c;
}

engine::Vec2Int PhotoModeRig::CaptureSize() const {
  return _captureTarget ? engine::Vec2Int{_captureTarget->width(), _captureTarget->height()} : engine::Vec2Int{};
}

float PhotoModeRig::OrthographicSize() const {
  engine::Camera* c = _captureCamera.get();
  return c ? c->orthographicSize : _baseOrthographicSize;
}

// Limits the size to the configured zoom range. The two bounds are sorted because std::clamp
// requires the low one first, and zoom and size need not grow in the same direction.
void PhotoModeRig::SetOrthographicSize(float size) {
  engine::Camera* c = _captureCamera.get();
  if (!c) return;
  float smallest = M::OrthographicSizeFromZoom(_baseOrthographicSize, _config->maxZoom);
  float largest = M::OrthographicSizeFromZoom(_baseOrthographicSize, _config->minZoom);
  c->orthographicSize = std::clamp(size, std::min(smallest, largest), std::max(smallest, largest));
}

float PhotoModeRig::Zoom() const { return M::ZoomFromOrthographicSize(_baseOrthographicSize, OrthographicSize()); }

// Returns true without touching anything when the size already matches, in which case the name is
// not applied either. After a real resize the old texture has been released even if others share
// the pointer, so holders must fetch CaptureTarget() again.
bool PhotoModeRig::ResizeCaptureTarget(engine::Vec2Int size, const char* name) {
  if (_captureTarget && _captureTarget->width() == size.x && _captureTarget->height() == size.y) return true;
  // The replacement is made first, so a failed allocation leaves the current target in use. The
  // camera is then switched over before the old texture is released.
  auto replacement = CreateCaptureTarget(size, name);
  if (!replacement) return false;
  if (engine::Camera* c = _captureCamera.get()) c->targetTexture = replacement;
  if (_captureTarget) _captureTarget->Release();
  _captureTarget = std::move(replacement);
  return true;
}

bool PhotoModeRig::SetPhotoSize(engine::Vec2Int size) {
  // Applies the same minimum as CreateCaptureTarget, so the size comparison and _previewSize match
  // the real texture: 1x1 becomes 2x2.
  size = {std::max(2, size.x), std::max(2, size.y)};
  if (!ResizeCaptureTarget(size, "PhotoMode_Photo")) return false;
  _previewSize = size;
  return true;
}

// Saves everything SyncGameplayCameraPose may overwrite, then disables the camera. _tookOver marks
// the saved values as valid for the return.
void PhotoModeRig::TakeOverFromGameplayCamera() {
  engine::Camera* g = _gameplayCamera.get();
  if (!g) return;
  _gameplayCameraWasEnabled = g->enabled();
  _gameplayCameraPosition = g->transform()->position();
  _gameplayCameraRotation = g->transform()->rotation();
  _gameplayCameraOrthographicSize = g->orthographicSize;
  _tookOver = true;
  g->SetEnabled(false);
}

void PhotoModeRig::ReturnToGameplayCamera() {
  engine::Camera* g = _gameplayCamera.get();
  if (!g || !_tookOver) return;
  // Cleared so that a later call, such as the one in Dispose, doesn't restore an old pose over a
  // camera that gameplay has moved since.
  _tookOver = false;
  g->transform()->SetPositionAndRotation(_gameplayCameraPosition, _gameplayCameraRotation);
  g->orthographicSize = _gameplayCameraOrthographicSize;
  // Re-enabled last, once pose and size are back.
  g->SetEnabled(_gameplayCameraWasEnabled);
}

// Copies the capture pose onto the gameplay camera, so code reading that camera sees the photo
// view. The transform is written only after a real change: more than 0.00001 units of movement
// (squared, 1e-10) or roughly 0.16 degrees of turn. The size is copied on each call.
void PhotoModeRig::SyncGameplayCameraPose() {
  engine::Camera* g = _gameplayCamera.get();
  engine::Camera* c = _captureCamera.get();
  if (!MirrorGameplayCamera || !g || !c) return;
  engine::Transform* gt = g->transform();
  engine::Transform* ct = c->transform();
  bool samePlace = (gt->position() - ct->position()).sqrMagnitude() < 1e-10f;
  bool sameTurn = engine::Quaternion::Dot(gt->rotation(), ct->rotation()) > 0.999999f;
  if (!samePlace || !sameTurn) gt->SetPositionAndRotation(ct->position(), ct->rotation());
  g->orthographicSize = c->orthographicSize;
}

// Narrows the capture camera to the display layer on black, or brings back the framing state. With
// display layer 3 the mask becomes 1 << 3 = 8. Repeating the current state changes nothing.
void PhotoModeRig::SetReviewIsolation(bool isolated) {
  engine::Camera* c = _captureCamera.get();
  if (!c || isolated == _reviewIsolated) return;
  if (isolated) {
    if (!_displayMaterial) return;
    c->cullingMask = 1 << _displayLayer;
    c->clearFlags = engine::CameraClearFlags::SolidColor;
    c->backgroundColor = engine::Color::black();
    _reviewIsolated = true;
    return;
  }
  c->cullingMask = _framingCullingMask;
  c->clearFlags = _framingClearFlags;
  c->backgroundColor = _framingBackground;
  _reviewIsolated = false;
}

void PhotoModeRig::BeginJitteredExposure() {
  engine::Camera* c = _captureCamera.get();
  if (!c) return;
  // Reset before reading, so the stored base is the camera's own projection and not a leftover
  // override. The base is a snapshot: a size change made before the next begin doesn't reach the
  // samples.
  c->ResetProjectionMatrix();
  _baseProjection = c->projectionMatrix();
  _jitterActive = true;
}

void PhotoModeRig::SetSampleJitter(int sampleIndex) {
  engine::Camera* c = _captureCamera.get();
  if (!_jitterActive || !c || !_captureTarget) return;
  // Each sample offsets the stored base, not the previous matrix, so offsets don't add up. The
  // target's size is passed along because the offset is relative to its pixels.
  c->SetProjectionMatrix(M::ApplyJitter(_baseProjection, M::SampleJitter(sampleIndex), _captureTarget->width(),
                                        _captureTarget->height()));
}

void PhotoModeRig::EndJitteredExposure() {
  if (!_jitterActive) return;
  _jitterActive = false;
  if (engine::Camera* c = _captureCamera.get()) c->ResetProjectionMatrix();
}

void PhotoModeRig::SetAntialiasing(PhotoAntialiasingMode mode, PhotoAntialiasingQuality quality) {
  if (!_captureCamera) return;
  _antialiasing = mode;
  _antialiasingQuality = quality;
}

void PhotoModeRig::RenderFrame() {
  if (engine::Camera* c = _captureCamera.get()) c->Render();
}

// Queues without rendering, so RenderFrame must follow. A second call before that render replaces
// the first exposure. The multiplier scales the colour channels and leaves alpha at 1.
void PhotoModeRig::DrawExposure(std::shared_ptr<engine::Texture> exposure, float multiplier) {
  engine::Camera* c = _captureCamera.get();
  if (!_displayMaterial || !_reviewPass || !c || !exposure) return;
  _displayMaterial->SetMainTexture(exposure);
  _displayMaterial->SetColor("_Color", {multiplier, multiplier, multiplier, 1});
  _reviewPass->Queue(c, std::move(exposure), _displayMaterial.get());
}

// Updates the focus alone; the next SetStylizeSettings overwrites it with the focus in those
// settings.
void PhotoModeRig::SetStylizeFocus(engine::Vec2 sourceUv) {
  if (!_viewfinderMaterial) return;
  _viewfinderMaterial->SetVector("_DepthFocus", {std::clamp(sourceUv.x, 0.0f, 1.0f), std::clamp(sourceUv.y, 0.0f, 1.0f), 0, 0});
}

// Jitter and takeover are undone first, while the camera references still work. References and
// flags are cleared along the way, so a repeat call finds nothing left to do.
void PhotoModeRig::Dispose() {
  EndJitteredExposure();
  ReturnToGameplayCamera();
  if (engine::Camera* s = _screenClearCamera.get()) engine::Object::Destroy(s->gameObject());
  _screenClearCamera = nullptr;
  if (engine::Camera* c = _captureCamera.get()) {
    // Detached before the release below, so the camera doesn't keep a released texture as its
    // output.
    c->targetTexture.reset();
    engine::Object::Destroy(c->gameObject());
  }
  _captureCamera = nullptr;
  if (_captureTarget) _captureTarget->Release();
  _captureTarget.reset();
  // The pass holds a raw pointer to the display material, so it leaves the pipeline before that
  // material is dropped.
  if (_reviewPass) engine::RenderPipeline::RemovePass(_reviewPass);
  _reviewPass.reset();
  _displayMaterial.reset();
  _viewfinderMaterial.reset();
  _gameplayCamera = nullptr;
}

}  // namespace game
