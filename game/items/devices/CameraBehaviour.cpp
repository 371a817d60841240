#include "game/items/devices/CameraBehaviour.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace game {

namespace {
// Below this squared change the item counts as not resized, so the zoom is not redone
// every frame for rounding noise.
constexpr float kScaleChangeEpsilon = 1e-10f;
constexpr float kCameraDepth = -10;
constexpr int kDepthBufferBits = 24;
}  // namespace

void CameraBehaviour::Awake() {
  if (camera) startCameraSize = camera->orthographicSize;
  lastCameraScale = transform()->localScale();
  if (!cameraTransform && camera) cameraTransform = camera->transform();
  // Detached, the hidden camera keeps the world upright whatever the item's turn or size.
  if (cameraTransform) cameraTransform->SetParent(nullptr, true);
  renderTexture_ = std::make_shared<engine::RenderTexture>(textureWidth, textureHeight, kDepthBufferBits);
  if (camera) camera->targetTexture = renderTexture_;
  if (monitorMeshRenderer) {
    auto material = std::make_shared<engine::Material>(engine::Shader::spriteLit());
    material->SetMainTexture(renderTexture_);
    monitorMeshRenderer->SetSharedMaterial(std::move(material));
  }
}

void CameraBehaviour::Update() {
  if (!cameraTransform) return;
  engine::Vec3 at = transform()->position();
  cameraTransform->SetPosition({at.x, at.y, kCameraDepth});
  engine::Vec3 scale = transform()->localScale();
  engine::Vec3 d = scale - lastCameraScale;
  if (d.x * d.x + d.y * d.y + d.z * d.z < kScaleChangeEpsilon) return;
  lastCameraScale = scale;
  // A mirrored item films the same width as an unmirrored one.
  if (camera) camera->orthographicSize = (std::fabs(scale.x) + scale.y) / 2 * startCameraSize;
}

void CameraBehaviour::OnDestroy() {
  if (camera) camera->targetTexture.reset();
  if (cameraTransform) engine::Object::Destroy(cameraTransform->gameObject());
  if (monitorMeshRenderer) engine::Object::Destroy(monitorMeshRenderer->gameObject());
  if (monitor) engine::Object::Destroy(monitor.get());
  if (renderTexture_) renderTexture_->Release();
}

}  // namespace game
