#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

// A strip through a list of points, `width` wide, bent with mitred corners. Width and
// colour run along the line from 0 at the first point to 1 at the last, by length.
class LineRenderer : public Renderer {
 public:
  static constexpr const char* kTypeName = "LineRenderer";
  // A position list beyond this is a mistake, not a line.
  static constexpr int kMaxPositions = 1 << 16;
  // A corner never reaches further out than this many half widths, so a sharp turn
  // cannot throw a spike across the screen.
  static constexpr float kMiterLimit = 4.0f;

  LineRenderer();

  bool loop = false;
  bool useWorldSpace = true;
  AnimationCurve widthCurve = AnimationCurve::Constant(0, 1, 1);
  float widthMultiplier = 1.0f;
  Gradient colorGradient;
  // Stretch maps the texture textureScale.x times over the whole line; Tile repeats it
  // every world unit along the line, scaled by textureScale.x.
  LineTextureMode textureMode = LineTextureMode::Stretch;
  Vec2 textureScale{1.0f, 1.0f};

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  Vec3 GetPosition(int index) const;
  void SetPosition(int index, Vec3 position);
  void SetPositions(std::span<const Vec3> positions);
  const std::vector<Vec3>& positions() const { return positions_; }

  // The width curve's ends times the multiplier; setting one makes the curve a straight
  // line between the two.
  float startWidth() const { return widthCurve.Evaluate(0.0f) * widthMultiplier; }
  float endWidth() const { return widthCurve.Evaluate(1.0f) * widthMultiplier; }
  void SetStartWidth(float width);
  void SetEndWidth(float width);
  // The gradient's first and last colour (alpha included); setting one rewrites the
  // gradient as a blend between the two.
  Color startColor() const { return colorGradient.Evaluate(0.0f); }
  Color endColor() const { return colorGradient.Evaluate(1.0f); }
  void SetStartColor(Color c);
  void SetEndColor(Color c);

  // Lines and particles draw unlit by default.
  static const std::shared_ptr<Material>& defaultMaterial();

  // The drawn points in world space, NaN points left out.
  std::vector<Vec3> WorldPoints() const;
  Bounds bounds() const override;
  void Emit(RenderQueue& queue) override;

 private:
  void SetWidths(float start, float end);
  std::vector<Vec3> positions_;
};

// Appends a strip along `points` to `queue`: shared by lines and particle trails.
// Width and colour are read at each point's share of the length (0..1).
struct StripStyle {
  const AnimationCurve* width = nullptr;
  float widthMultiplier = 1.0f;
  const Gradient* color = nullptr;
  Color tint = Color::white();
  bool tile = false;
  float tileScale = 1.0f;
};
void EmitStrip(RenderQueue& queue, const DrawKey& key, std::span<const Vec3> points, bool loop,
               const StripStyle& style);

}  // namespace engine
