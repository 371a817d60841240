#pragma once
#include <memory>

#include "engine/object/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"

namespace game {

// Draws a queued exposure over one camera's picture, once, before its post effects:
// the review shows the accumulated photo, graded like a live frame.
class PhotoModeReviewPass : public engine::RenderPass {
 public:
  PhotoModeReviewPass() { event = engine::RenderPassEvent::AfterRendering; }

  void Queue(engine::Camera* camera, std::shared_ptr<engine::Texture> exposure, engine::Material* material) {
    camera_ = camera;
    exposure_ = std::move(exposure);
    material_ = material;
  }
  bool HasQueued() const { return exposure_ != nullptr; }
  void Execute(engine::CameraContext& ctx) override;

 private:
  engine::Ref<engine::Camera> camera_;
  std::shared_ptr<engine::Texture> exposure_;
  engine::Material* material_ = nullptr;
};

}  // namespace game
