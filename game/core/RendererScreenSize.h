#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"

namespace game {

// A surface that shows what a camera sees at full screen resolution: the camera draws
// into a screen-sized target that the renderer's own material shows.
class RendererScreenSize : public engine::Behaviour {
 public:
  std::shared_ptr<engine::RenderTexture> textureSource;
  std::shared_ptr<engine::Material> materialSource;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Renderer> meshRenderer;

  void Awake() override;
};

}  // namespace game
