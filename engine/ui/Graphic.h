#pragma once
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Camera;
class Canvas;
class Material;
struct Affine2;
class RectTransform;
class Texture;

// Something a canvas draws: a colour, an optional material and the triangles it fills
// in its own rectangle. Graphics are what the event system hits: a raycast target is
// hit where its rectangle, every clipping mask above it and its own shape test agree.
class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // null: the canvas's default UI material
  // A control's state colour, multiplied into `color` (see Selectable).
  Color tint = Color::white();

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  virtual std::shared_ptr<Texture> mainTexture() const;
  // Fills `mesh` in local rectangle space with this graphic's colour times tint and
  // the given alpha (from canvas groups).
  virtual void PopulateMesh(UiMesh& mesh, float groupAlpha) const;
  // Everything to draw, added to `pieces`: by default the main texture with PopulateMesh.
  virtual void PopulatePieces(UiPieces& pieces, float groupAlpha) const;
  virtual void SetNativeSize() {}
  // Whether a screen point that lies in the rectangle is really on the graphic.
  virtual bool IsRaycastLocationValid(Vec2 screen, const Camera* camera) const { return true; }
  // Hit test without the raycastTarget switch: rectangle, masks and shape.
  bool Raycast(Vec2 screen, const Camera* camera) const;
  // The same test for a graphic whose rectangle and localToWorld the caller worked out,
  // with the screen point already in world space.
  bool RaycastPlaced(Vec2 screen, Vec3 world, const Camera* camera, const Affine2& localToWorld, const Rect& rect) const;

  Color finalColor(float groupAlpha) const;
  void Awake() override;

 private:
  bool PassesMasksAndShape(Vec2 screen, const Camera* camera) const;
};

}  // namespace engine
