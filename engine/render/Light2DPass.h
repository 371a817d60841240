#pragma once
#include <memory>
#include <vector>

#include "engine/render/PropertySheet.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteBatcher.h"

namespace engine {

class Light2D;
class Material;
class RenderTexture;

// Before a camera draws its queue: sums the global lights into _AmbientLight and draws
// the point and freeform lights additively into the light buffer (_LightTexture).
class Light2DPass : public RenderPass {
 public:
  Light2DPass();
  // Adds the shared pass to the pipeline unless it is already there.
  static void Install();
  static const std::shared_ptr<Light2DPass>& instance();

  void Execute(CameraContext& ctx) override;

 private:
  void ResetGlobals();
  void AddPoint(const Light2D& light);
  void AddFreeform(const Light2D& light);
  bool EnsureBuffer(int width, int height);

  std::shared_ptr<Material> material_;
  std::shared_ptr<RenderTexture> buffer_;
  RenderQueue queue_;
  SpriteBatcher batcher_;
  std::vector<PropertySheet> params_;
  bool wroteGlobals_ = false;
};

}  // namespace engine
