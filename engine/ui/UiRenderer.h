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

// Draws the canvases as two passes of each camera: camera canvases with their camera's
// scene, so its post effects apply to them as to the world they lie in; overlay canvases
// over the finished picture of the last camera that draws to the screen, untouched by
// its effects. Graphics go in drawing order (see UiWalk), lower sorting orders first;
// masks clip with the scissor rectangle.
class UiRenderer : public RenderPass {
 public:
  enum class Canvases { OfCamera, Overlay };
  explicit UiRenderer(Canvases which);
  // Adds the two passes to the pipeline once.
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
  Canvases which_;
  SpriteBatcher batcher_;
};

}  // namespace engine
