#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Material;

// Draws the canvases as two passes of each camera: camera canvases with their camera's
// scene, so its post effects apply to them as to the world they lie in; overlay canvases
// over the finished picture of the last camera that draws to the screen, untouched by
// its effects. Graphics go in drawing order (see UiWalk), lower sorting orders first;
// masks clip with the scissor rectangle. A pass draws its graphics in a few calls (see
// UiBatcher) and, once its buffers have grown, allocates nothing.
class UiRenderer : public RenderPass {
 public:
  enum class Canvases { OfCamera, Overlay };
  explicit UiRenderer(Canvases which);
  // Adds the two passes to the pipeline once.
  static void Install();
  static const std::shared_ptr<Material>& defaultMaterial();

  void Execute(CameraContext& ctx) override;

 private:
  void Collect(Canvas* canvas);
  Canvases which_;
  UiPieces pieces_;
  std::vector<Canvas*> roots_;
  PropertySheet overlayValues_;
  UiBatcher batcher_;
};

}  // namespace engine
