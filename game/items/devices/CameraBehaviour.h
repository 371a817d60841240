#pragma once
#include <memory>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace game {

// A video camera item: a hidden camera of its own films the world around the item into a
// picture that its monitor shows. The hidden camera follows the item's position only, and
// zooms with the item's size.
class CameraBehaviour : public engine::Behaviour {
 public:
  int textureWidth = 512;
  int textureHeight = 512;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Transform> cameraTransform;
  engine::Ref<engine::Renderer> monitorMeshRenderer;
  engine::Ref<engine::GameObject> monitor;
  engine::Vec3 lastCameraScale;
  float startCameraSize = 0;

  // The picture the hidden camera draws into.
  const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return renderTexture_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::RenderTexture> renderTexture_;
};

}  // namespace game
