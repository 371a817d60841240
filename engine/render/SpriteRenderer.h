#pragma once
#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

enum class SpriteDrawMode { Simple, Sliced, Tiled };

// Draws a sprite at its transform. Simple draws the sprite's own size; sliced and
// tiled draw `size` (local units), keeping the border unstretched, and tiled repeats
// the middle instead of stretching it.
class SpriteRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "SpriteRenderer";
  // Tiles beyond these are not drawn: a huge size must not stall the frame.
  static constexpr int kMaxTilesPerAxis = 1024;
  static constexpr size_t kMaxQuads = 65536;

  SpriteRenderer();

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1.0f, 1.0f};

  // The material new sprite renderers start with: the lit default sprite shader.
  static const std::shared_ptr<Material>& defaultMaterial();

  Bounds localBounds() const;
  Bounds bounds() const override;
  void Emit(RenderQueue& queue) override;
};

}  // namespace engine
