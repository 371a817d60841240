#pragma once
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;
class Texture2D;

// Draws a closed outline as a filled shape and a band along its edge. It has two material
// slots: the fill draws with the first, the edge with the second; a missing slot or
// picture leaves its part undrawn. The fill texture repeats across the shape in local
// units; the edge sprite repeats along each side of the outline, one sprite per band
// length that keeps its proportions.
class SpriteShapeRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "SpriteShapeRenderer";
  static constexpr size_t kFillSlot = 0;
  static constexpr size_t kEdgeSlot = 1;
  // Edge sprites beyond this many on one side are not drawn: a huge outline must not
  // stall the frame.
  static constexpr int kMaxEdgeTilesPerSide = 1024;

  SpriteShapeRenderer();

  // The outline in local units, either winding; fewer than three distinct points draw nothing.
  std::vector<Vec2> points;
  std::shared_ptr<Texture2D> fillTexture;
  float fillPixelsPerUnit = 100.0f;
  std::shared_ptr<Sprite> edgeSprite;
  // Thickness of the edge band, centred on the outline, in local units.
  float edgeHeight = 0.1f;
  Color color = Color::white();

  Bounds bounds() const override;
  void Emit(RenderQueue& queue) override;

 protected:
  bool DrawsOncePerMaterial() const override { return false; }

 private:
  void EmitFill(RenderQueue& queue, float z);
  void EmitEdge(RenderQueue& queue, float z);
  // Convex pieces of the outline, remade only when the points change.
  const std::vector<std::vector<Vec2>>& Pieces();
  std::vector<Vec2> piecesOf_;
  std::vector<std::vector<Vec2>> pieces_;
};

}  // namespace engine
