/*
 * Works out a rectangle's four world corners from its transform, as a box for culling and as a
 * textured quad for the render queue.
 */
#include "engine/render/QuadRenderer.h"

#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"

namespace engine {

Bounds QuadRenderer::bounds() const {
  const Transform* t = transform();
  Affine2 m = t->localToWorld();
  float z = t->position().z;
  Vec2 h = size * 0.5f;
  Vec2 first = m.Apply({-h.x, -h.y});
  // Starts from a real corner so the origin is not drawn into the box. All four corners count
  // because of rotation: a 2x2 quad turned by 45 degrees needs a box about 2.83 wide.
  Bounds b(Vec3{first.x, first.y, z}, {});
  for (Vec2 corner : {Vec2{h.x, -h.y}, Vec2{-h.x, h.y}, Vec2{h.x, h.y}}) {
    Vec2 p = m.Apply(corner);
    b.Encapsulate(Vec3{p.x, p.y, z});
  }
  return b;
}

void QuadRenderer::Emit(RenderQueue& queue) {
  Material* material = currentMaterial().get();
  if (!material) return;
  const Transform* t = transform();
  Affine2 m = t->localToWorld();
  float z = t->position().z;
  DrawKey key = MakeKey(z);
  key.texture = material->mainTexture().get();
  Vec2 h = size * 0.5f;
  auto corner = [&](float x, float y, float u, float v) {
    Vec2 w = m.Apply({x, y});
    return SpriteVertex{{w.x, w.y, z}, {u, v}, color};
  };
  // The order is the one AddQuad expects.
  SpriteVertex quad[4] = {corner(-h.x, h.y, 0, 1), corner(h.x, h.y, 1, 1), corner(-h.x, -h.y, 0, 0),
                          corner(h.x, -h.y, 1, 0)};
  queue.AddQuad(key, quad);
}

}  // namespace engine
