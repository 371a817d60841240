#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteBatcher.h"

namespace engine {

class Canvas;
class Material;

// Draws the canvases as a pass after each camera's scene: camera canvases with their
// camera, overlay canvases over the last camera that draws to the screen. Graphics go
// in drawing order (see UiWalk), lower sorting orders first; masks clip with the
// scissor rectangle.
class UiRenderer : public RenderPass {
 public:
  // Adds the pass to the pipeline once.
  static void Install();
  static const std::shared_ptr<Material>& defaultMaterial();

  void Execute(CameraContext& ctx) override;

 private:
  struct Item {
    std::optional<Rect> clip;
    Material* material;
    std::shared_ptr<Texture> texture;
    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;
  };
  void Collect(Canvas* canvas, std::vector<Item>& items) const;
  void Draw(const std::vector<Item>& items, const PropertySheet& values, Rect viewport);
  SpriteBatcher batcher_;
};

}  // namespace engine
