/*
 * Keeps an off-screen camera, its render texture and the quad that shows it matched to the main
 * camera. Awake finds the quad's renderer before it allocates, because AllocateTarget also hands
 * the texture to that renderer's material. Quality changes go to AllocateTarget and zooms to
 * CorrectSize, which allocates too, while Update follows the main camera's position and switches
 * drawing by the count of active liquids.
 */
#include "game/tools/WaterCamera.h"

#include <cmath>

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/items/devices/LiquidBehaviour.h"

namespace engine {
const std::vector<EmbeddedShader>& ToolsShaders();
}

namespace game {

namespace {
// Under the default rounding mode halves go to the even neighbour: half of 1081 is 540.5 and gives
// 540, half of 1083 is 541.5 and gives 542.
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

std::shared_ptr<engine::Shader> WaterCamera::ScreenShader() {
  // The static makes registration happen once, on the first call and before the lookup that needs
  // it.
  static const bool registered = (engine::Shader::RegisterAll(engine::ToolsShaders()), true);
  (void)registered;
  return engine::Shader::Find("Brellow/LiquidScreen");
}

void WaterCamera::Awake() {
  _transform = transform();
  _screenRenderer = rendererTransform ? rendererTransform->GetComponent<engine::Renderer>() : nullptr;
  AllocateTarget();
  // The listener keeps a checked reference, so a quality change after this object is gone does
  // nothing.
  engine::Ref<WaterCamera> self = this;
  qualityListener_ = GraphicsQualityManager::OnQualityChanged += [self](bool potato) {
    if (self) self->OnQualityChanged(potato);
  };
  CorrectSize();
}

void WaterCamera::OnDestroy() {
  if (qualityListener_) GraphicsQualityManager::OnQualityChanged.Remove(qualityListener_);
  qualityListener_ = 0;
  ReleaseTarget();
}

void WaterCamera::OnQualityChanged(bool) { AllocateTarget(); }

WaterCamera::TargetDescriptor WaterCamera::CreateRuntimeTargetDescriptor(TargetDescriptor descriptor, int width,
                                                                        int height) {
  descriptor.width = width;
  descriptor.height = height;
  descriptor.depthBits = 0;
  descriptor.format = engine::RenderTextureFormat::ARGB32;
  return descriptor;
}

void WaterCamera::AllocateTarget() {
  float scale = GraphicsQualityManager::IsPotato() ? kLowEndScale : 1.0f;
  int width = RoundEven(scale * static_cast<float>(engine::ScreenInfo::width()));
  int height = RoundEven(scale * static_cast<float>(engine::ScreenInfo::height()));
  // CorrectSize comes here on every zoom, so an unchanged size must keep the texture.
  if (_runtimeTarget && _runtimeTarget->width() == width && _runtimeTarget->height() == height) return;
  ReleaseTarget();
  TargetDescriptor descriptor;
  if (thisCamera && thisCamera->targetTexture)
    descriptor = {thisCamera->targetTexture->width(), thisCamera->targetTexture->height(),
                  thisCamera->targetTexture->depthBits(), thisCamera->targetTexture->format()};
  descriptor = CreateRuntimeTargetDescriptor(descriptor, width, height);
  auto target = std::make_shared<engine::RenderTexture>(descriptor.width, descriptor.height, descriptor.depthBits,
                                                        descriptor.format);
  target->name = "Water Camera Screen (runtime)";
  // A failed one is dropped; the next zoom or quality change tries again.
  if (width <= 0 || height <= 0 || !target->Create()) {
    target->Release();
    return;
  }
  _runtimeTarget = target;
  _targetWidth = target->width();
  _targetHeight = target->height();
  if (thisCamera) thisCamera->targetTexture = _runtimeTarget;
  if (_screenRenderer && _screenRenderer->material()) _screenRenderer->material()->SetMainTexture(_runtimeTarget);
}

void WaterCamera::ReleaseTarget() {
  if (!_runtimeTarget) return;
  // Detached only when the camera still draws into this texture; one assigned from elsewhere
  // stays.
  if (thisCamera && thisCamera->targetTexture == _runtimeTarget) thisCamera->targetTexture.reset();
  _runtimeTarget->Release();
  _runtimeTarget.reset();
  _targetWidth = 0;
  _targetHeight = 0;
}

void WaterCamera::CorrectSize() {
  if (!isActiveAndEnabled()) return;
  AllocateTarget();
  if (!mainCamera) return;
  float o = mainCamera->orthographicSize;
  float aspect = static_cast<float>(engine::ScreenInfo::width()) / static_cast<float>(engine::ScreenInfo::height());
  // The orthographic size is half the view height: size 5 on a 1920 by 1080 screen gives a scale
  // of about 17.78 by 10.
  if (rendererTransform) rendererTransform->SetLocalScale({2.0f * o * aspect, 2.0f * o, 0.0f});
  if (thisCamera) thisCamera->orthographicSize = o;
}

// The quad shows from the frame after the camera starts drawing, never an empty texture.
void WaterCamera::Update() {
  bool liquid = LiquidBehaviour::ActiveCount > 0;
  // Read before the camera is switched below, so it tells whether the camera was already on.
  bool wasDrawing = thisCamera && thisCamera->enabled();
  if (_screenRenderer) _screenRenderer->SetEnabled(liquid && wasDrawing);
  if (thisCamera) thisCamera->SetEnabled(liquid);
  if (mainCameraTransform && _transform) {
    engine::Vec3 at = mainCameraTransform->position();
    // The limit is a squared distance, so moves shorter than 0.00001 units leave the transform
    // untouched.
    if ((_transform->position() - at).sqrMagnitude() >= kMovedSq) _transform->SetPosition(at);
  }
}

}  // namespace game
