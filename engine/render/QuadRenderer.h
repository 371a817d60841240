#pragma once
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws one rectangle of `size` (local units) centred on its transform, showing its
// material's main texture over the whole rectangle. Unlike a sprite it needs no
// readable picture, so a camera's render target can be shown in the world.
class QuadRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "QuadRenderer";

  Vec2 size{1.0f, 1.0f};
  Color color = Color::white();

  Bounds bounds() const override;
  void Emit(RenderQueue& queue) override;
};

}  // namespace engine
