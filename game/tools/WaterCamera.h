#pragma once
#include <memory>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace game {

// The second camera that draws the liquid layer into a texture the size of the screen,
// shown by a quad in front of the main camera. Both work only while some liquid is
// enabled; on low-end devices the texture has half the resolution.
class WaterCamera : public engine::Behaviour {
 public:
  struct TargetDescriptor {
    int width = 0;
    int height = 0;
    int depthBits = 24;
    engine::RenderTextureFormat format = engine::RenderTextureFormat::ARGB32;
  };

  static constexpr float kLowEndScale = 0.5f;
  static constexpr float kMovedSq = 1e-10f;

  engine::Ref<engine::Transform> mainCameraTransform;
  engine::Ref<engine::Transform> rendererTransform;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Camera> thisCamera;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Texture, quad and view size in line with the main camera; every zoom asks for it.
  void CorrectSize();
  void AllocateTarget();
  void ReleaseTarget();
  void OnQualityChanged(bool potato);
  static TargetDescriptor CreateRuntimeTargetDescriptor(TargetDescriptor descriptor, int width, int height);
  // The quad's shader: it merges the soft portions into one body of liquid.
  static std::shared_ptr<engine::Shader> ScreenShader();

  const std::shared_ptr<engine::RenderTexture>& runtimeTarget() const { return _runtimeTarget; }
  int targetWidth() const { return _targetWidth; }
  int targetHeight() const { return _targetHeight; }

 private:
  engine::Ref<engine::Transform> _transform;
  std::shared_ptr<engine::RenderTexture> _runtimeTarget;
  engine::Ref<engine::Renderer> _screenRenderer;
  int _targetWidth = 0;
  int _targetHeight = 0;
  engine::ListenerId qualityListener_ = 0;
};

}  // namespace game
