/*
 * Turns a closed outline into batched geometry: the interior as convex meshes, then a run of
 * sprite quads along each side. Both parts move local points to world space on the CPU and give
 * each vertex the transform's z. They check their own material and picture, so either can draw
 * without the other. The convex pieces are kept between frames and remade when the points differ
 * from the copy they were made from.
 */
#include "engine/render/SpriteShapeRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

SpriteShapeRenderer::SpriteShapeRenderer() {
  SetSharedMaterials({SpriteRenderer::defaultMaterial(), SpriteRenderer::defaultMaterial()});
}

Bounds SpriteShapeRenderer::bounds() const {
  const Transform* t = transform();
  // The box starts at the first point, not at a default box, so the world origin is not pulled in.
  if (points.empty() || !t) return {};
  Affine2 m = t->localToWorld();
  float z = t->position().z;
  Vec2 first = m.Apply(points.front());
  Bounds b(Vec3{first.x, first.y, z}, {});
  for (Vec2 p : points) {
    Vec2 w = m.Apply(p);
    b.Encapsulate(Vec3{w.x, w.y, z});
  }
  // Half the band sticks out past the outline. The larger axis scale serves both axes: height 0.1
  // under scale (2, 3) pads by 0.15.
  float pad = std::fabs(edgeHeight) * 0.5f * std::max(std::fabs(t->lossyScale().x), std::fabs(t->lossyScale().y));
  if (std::isfinite(pad)) b.Expand(pad * 2);
  return b;
}

const std::vector<std::vector<Vec2>>& SpriteShapeRenderer::Pieces() {
  if (points != piecesOf_) {
    piecesOf_ = points;
    pieces_ = ConvexDecomposition::Decompose(points);
  }
  return pieces_;
}

void SpriteShapeRenderer::Emit(RenderQueue& queue) {
  if (points.size() < 3) return;
  float z = transform()->position().z;
  EmitFill(queue, z);
  EmitEdge(queue, z);
}

void SpriteShapeRenderer::EmitFill(RenderQueue& queue, float z) {
  DrawKey key = MakeKey(z, kFillSlot);
  if (!key.material || !fillTexture) return;
  key.texture = fillTexture.get();
  Affine2 m = transform()->localToWorld();
  float ppu = std::max(fillPixelsPerUnit, 1e-4f);
  // Local units to UV: at 100 pixels per unit a 200 pixel wide texture gives u = 0.5, one repeat
  // every 2 units. UVs pass 1, so repeating needs the texture's Repeat wrap mode.
  float u = ppu / std::max(fillTexture->width(), 1), v = ppu / std::max(fillTexture->height(), 1);
  std::vector<SpriteVertex> vertices;
  std::vector<uint32_t> indices;
  for (const std::vector<Vec2>& piece : Pieces()) {
    vertices.clear();
    indices.clear();
    for (Vec2 p : piece) {
      Vec2 w = m.Apply(p);
      vertices.push_back({{w.x, w.y, z}, {p.x * u, p.y * v}, color});
    }
    // A fan from vertex 0, valid only because the piece is convex: 4 points give (0, 1, 2) and (0,
    // 2, 3).
    for (uint32_t i = 1; i + 1 < piece.size(); ++i) indices.insert(indices.end(), {0, i, i + 1});
    queue.AddMesh(key, vertices, indices);
  }
}

void SpriteShapeRenderer::EmitEdge(RenderQueue& queue, float z) {
  DrawKey key = MakeKey(z, kEdgeSlot);
  if (!key.material || !edgeSprite || !edgeSprite->texture() || !(edgeHeight > 0)) return;
  key.texture = edgeSprite->texture().get();
  Affine2 m = transform()->localToWorld();
  Rect r = edgeSprite->rect();
  float texW = static_cast<float>(edgeSprite->texture()->width());
  float texH = static_cast<float>(edgeSprite->texture()->height());
  float tileLength = edgeHeight * r.width / std::max(r.height, 1e-4f);
  if (!(tileLength > 1e-5f) || !std::isfinite(tileLength)) return;
  float half = edgeHeight * 0.5f;
  for (size_t i = 0; i < points.size(); ++i) {
    Vec2 a = points[i], b = points[(i + 1) % points.size()];
    Vec2 d = b - a;
    float length = d.magnitude();
    // Repeated neighbouring points give a zero length, which the division below could not take.
    if (!(length > 1e-6f)) continue;
    Vec2 along = d / length, normal{-along.y, along.x};
    int tiles = 0;
    for (float s = 0; s < length && tiles < kMaxEdgeTilesPerSide; s += tileLength, ++tiles) {
      float e = std::min(s + tileLength, length);
      // The last tile is cut, not squeezed: with length 0.5 and tiles of 0.2 it spans 0.1 and
      // shows half the sprite's width.
      float u0 = r.x / texW, u1 = (r.x + r.width * (e - s) / tileLength) / texW;
      float v0 = r.y / texH, v1 = (r.y + r.height) / texH;
      auto corner = [&](float at, float side, float tu, float tv) {
        Vec2 w = m.Apply(a + along * at + normal * side);
        return SpriteVertex{{w.x, w.y, z}, {tu, tv}, color};
      };
      SpriteVertex quad[4] = {corner(s, half, u0, v1), corner(e, half, u1, v1), corner(s, -half, u0, v0),
                              corner(e, -half, u1, v0)};
      queue.AddQuad(key, quad);
    }
  }
}

}  // namespace engine
