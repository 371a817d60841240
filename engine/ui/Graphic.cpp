/*
 * Turns a coloured component into quads and answers whether a screen point hits it. Drawing goes
 * from PopulatePieces, which picks the mesh for the main texture, into the virtual PopulateMesh,
 * so a subclass can replace the triangles or the whole set of pieces. Both hit tests check the
 * rectangle first and then share the mask and shape tests.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipping.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

std::shared_ptr<Texture> Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

Color Graphic::finalColor(float groupAlpha) const {
  Color c = color * tint;
  // The group fades alpha alone: a product alpha of 0.5 in a group at 0.5 draws at 0.25.
  c.a *= groupAlpha;
  return c;
}

void Graphic::PopulateMesh(UiMesh& mesh, float groupAlpha) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, finalColor(groupAlpha));
}

void Graphic::PopulatePieces(UiPieces& pieces, float groupAlpha) const {
  PopulateMesh(pieces.For(mainTexture()), groupAlpha);
}

bool Graphic::Raycast(Vec2 screen, const Camera* camera) const {
  RectTransform* rt = rectTransform();
  if (!rt || !RectTransform::RectangleContainsScreenPoint(rt, screen, camera)) return false;
  return PassesMasksAndShape(screen, camera);
}

bool Graphic::RaycastPlaced(Vec2 screen, Vec3 world, const Camera* camera, const Affine2& localToWorld,
                            const Rect& rect) const {
  if (!RectTransform::PlacedRectangleContains(localToWorld, rect, world)) return false;
  return PassesMasksAndShape(screen, camera);
}

bool Graphic::PassesMasksAndShape(Vec2 screen, const Camera* camera) const {
  if (!Clipping::PassesMasks(gameObject(), screen, camera)) return false;
  return IsRaycastLocationValid(screen, camera);
}

void Graphic::Awake() {
  // Drawing and Raycast do nothing without a rectangle, so one is added when the object has none.
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

}  // namespace engine
